#include "data/postgres/pg_read_ahead.h"

#include "values/runtime_error.h"
#include "data/postgres/pg_dialect.h"
#include "data/sql_tokens.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zelsap {

namespace {

// A solid token of a server text (spaces left out), with its place and its
// parenthesis depth.
struct Token {
    enum class Kind { Word, Quoted, Parameter, Literal, Punct } kind;
    std::size_t begin = 0, end = 0;
    int depth = 0;
    std::string text; // words folded, quoted names unquoted, parameters their number, punctuation as written
};

bool isParameter(std::string_view word)
{
    return word.size() > 1 && word[0] == '$'
        && word.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// The server text's tokens as the SQL tokenizer reads them, with their
// parenthesis depth; empty for a text whose quotes or parentheses do not
// close. A double-quoted text is a name on the server.
std::vector<Token> tokensOf(std::string_view sql)
{
    SqlTokens read;
    try {
        read = tokenizeSql(sql);
    } catch (const RuntimeError&) {
        return {};
    }
    std::vector<Token> out;
    int depth = 0;
    std::size_t at = 0;
    for (const SqlToken& token : read) {
        Token t{Token::Kind::Punct, at, at + token.text.size(), depth, token.text};
        at = t.end;
        switch (token.kind) {
        case SqlToken::Kind::Space: continue;
        case SqlToken::Kind::String:
            t.kind = token.text.front() == '"' ? Token::Kind::Quoted : Token::Kind::Literal;
            t.text = token.stringValue();
            break;
        case SqlToken::Kind::Word:
            if (isParameter(token.text)) {
                t.kind = Token::Kind::Parameter;
                t.text = token.text.substr(1);
            } else {
                t.kind = Token::Kind::Word;
                t.text = serverFoldedName(token.text);
            }
            break;
        case SqlToken::Kind::Number:
        case SqlToken::Kind::Bracketed: t.kind = Token::Kind::Literal; break;
        case SqlToken::Kind::Punct:
            if (token.isPunct("(")) {
                ++depth;
            } else if (token.isPunct(")")) {
                if (--depth < 0)
                    return {};
                t.depth = depth;
            }
            break;
        }
        out.push_back(std::move(t));
    }
    return depth == 0 ? out : std::vector<Token>{};
}

bool isWord(const Token& t, const char* word) { return t.kind == Token::Kind::Word && t.text == word; }
bool isPunct(const Token& t, const char* punct) { return t.kind == Token::Kind::Punct && t.text == punct; }
bool isName(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::Quoted; }

std::size_t parameterIndex(const Token& t) { return static_cast<std::size_t>(std::strtoul(t.text.c_str(), nullptr, 10)); }

// A stretch of tokens, [begin, end).
struct Span {
    std::size_t begin = 0, end = 0;
    std::size_t size() const { return end - begin; }
};

// The items of the list in `span`, split at its top-level commas.
std::vector<Span> listItems(const std::vector<Token>& tokens, Span span)
{
    std::vector<Span> items;
    for (std::size_t start = span.begin; start < span.end;) {
        std::size_t end = start;
        while (end < span.end && !(tokens[end].depth == 0 && isPunct(tokens[end], ",")))
            ++end;
        items.push_back({start, end});
        start = end + 1;
    }
    return items;
}

// The column a list item names as it is (name or table.name), or all of
// them (* or table.*); neither for anything else.
struct PlainColumn {
    bool all = false;
    std::string name;
};

std::optional<PlainColumn> plainColumn(const std::vector<Token>& tokens, Span item)
{
    if (item.size() != 1
        && !(item.size() == 3 && isName(tokens[item.begin]) && isPunct(tokens[item.begin + 1], ".")))
        return std::nullopt;
    const Token& last = tokens[item.end - 1];
    if (isPunct(last, "*"))
        return PlainColumn{true, {}};
    if (isName(last))
        return PlainColumn{false, last.text};
    return std::nullopt;
}

// Where the clauses of a plain SELECT lie.
struct Clauses {
    Span select, where, groupBy; // groupBy empty when not grouped
    bool grouped = false;
};

// Anything that makes a result row more than a row of the joined tables,
// or the result more than all such rows in order.
constexpr const char* RefusedWords[] = {"distinct", "having", "limit", "offset", "union", "intersect",
                                        "except",   "over",   "window", "for",   "fetch", "into"};

std::optional<Clauses> clausesOf(const std::vector<Token>& tokens)
{
    if (tokens.empty() || !isWord(tokens[0], "select"))
        return std::nullopt;
    std::size_t from = 0, where = 0, group = 0, order = tokens.size();
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.depth != 0 || t.kind != Token::Kind::Word)
            continue;
        for (const char* word : RefusedWords)
            if (t.text == word)
                return std::nullopt;
        if (t.text == "from" && !from)
            from = i;
        else if (t.text == "where" && from && !where)
            where = i;
        else if (t.text == "group" && where && !group)
            group = i;
        else if (t.text == "order" && where && order == tokens.size())
            order = i;
    }
    if (!from || !where)
        return std::nullopt;
    Clauses clauses;
    clauses.select = {1, from};
    clauses.where = {where + 1, group ? group : order};
    if (group) {
        if (group + 1 >= order || !isWord(tokens[group + 1], "by"))
            return std::nullopt;
        clauses.grouped = true;
        clauses.groupBy = {group + 2, order};
    }
    return clauses;
}

// How often each parameter is named: one named twice cannot be dropped
// from one place only. None for a text naming $0.
std::optional<std::vector<int>> parameterUses(const std::vector<Token>& tokens)
{
    std::vector<int> uses;
    for (const Token& t : tokens) {
        if (t.kind != Token::Kind::Parameter)
            continue;
        const std::size_t number = parameterIndex(t);
        if (number == 0)
            return std::nullopt;
        uses.resize(std::max(uses.size(), number));
        ++uses[number - 1];
    }
    return uses;
}

// The conditions of the WHERE clause; none when they are joined by more
// than AND: OR and NOT would bind their neighbours. BETWEEN takes the AND
// after it.
std::optional<std::vector<Span>> andedConditions(const std::vector<Token>& tokens, Span where)
{
    std::vector<Span> conditions;
    for (std::size_t start = where.begin; start < where.end;) {
        std::size_t end = start;
        bool between = false;
        for (; end < where.end; ++end) {
            const Token& t = tokens[end];
            if (t.depth != 0)
                continue;
            if (isWord(t, "or") || isWord(t, "not"))
                return std::nullopt;
            if (isWord(t, "between"))
                between = true;
            else if (isWord(t, "and") && between)
                between = false;
            else if (isWord(t, "and"))
                break;
        }
        conditions.push_back({start, end});
        start = end + 1;
    }
    return conditions;
}

} // namespace

const ReadAheadShape::Condition* ReadAheadShape::condition(std::size_t parameter) const
{
    for (const Condition& c : conditions)
        if (c.parameter == parameter)
            return &c;
    return nullptr;
}

ReadAheadShape readAheadShape(std::string_view sql)
{
    const std::vector<Token> tokens = tokensOf(sql);
    const std::optional<Clauses> clauses = clausesOf(tokens);
    if (!clauses)
        return {};
    const std::optional<std::vector<int>> uses = parameterUses(tokens);
    const std::optional<std::vector<Span>> conditions = andedConditions(tokens, clauses->where);
    if (!uses || !conditions)
        return {};

    // The columns the select list shows as they are.
    std::vector<std::string> shown;
    bool star = false;
    for (const Span item : listItems(tokens, clauses->select))
        if (const auto column = plainColumn(tokens, item)) {
            star = star || column->all;
            if (!column->all)
                shown.push_back(column->name);
        }
    // A grouped query read for all values of grouping columns gives the
    // rows each value's query gives: its groups are those values' groups.
    std::vector<std::string> grouping;
    for (const Span item : listItems(tokens, clauses->groupBy))
        if (const auto column = plainColumn(tokens, item); column && !column->all)
            grouping.push_back(column->name);
    const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    ReadAheadShape shape;
    for (const Span condition : *conditions) {
        if (condition.size() != 3 || !isPunct(tokens[condition.begin + 1], "="))
            continue;
        const Token& left = tokens[condition.begin];
        const Token& right = tokens[condition.begin + 2];
        const bool nameFirst = isName(left) && right.kind == Token::Kind::Parameter;
        if (!nameFirst && !(left.kind == Token::Kind::Parameter && isName(right)))
            continue;
        const Token& name = nameFirst ? left : right;
        const std::size_t index = parameterIndex(nameFirst ? right : left) - 1;
        if ((*uses)[index] != 1)
            continue;
        const bool isShown = (star || contains(shown, name.text)) && (!clauses->grouped || contains(grouping, name.text));
        shape.conditions.push_back({index, name.text, isShown, left.begin, right.end});
    }
    return shape;
}

std::string readAheadText(std::string_view sql, const ReadAheadShape& shape, const std::vector<std::size_t>& varying)
{
    std::vector<const ReadAheadShape::Condition*> dropped;
    for (const std::size_t parameter : varying)
        dropped.push_back(shape.condition(parameter));
    std::sort(dropped.begin(), dropped.end(), [](const auto* a, const auto* b) { return a->begin > b->begin; });
    std::string out(sql);
    for (const auto* c : dropped)
        out.replace(c->begin, c->end - c->begin, "$" + std::to_string(c->parameter + 1) + " IS NOT NULL");
    return out;
}

} // namespace zelsap
