#include "data/postgres/pg_read_ahead.h"

#include "data/postgres/pg_dialect.h"

#include <algorithm>
#include <cstdlib>

namespace zelsap {

namespace {

struct Token {
    enum class Kind { Word, Quoted, Parameter, Literal, Punct } kind;
    std::size_t begin = 0, end = 0;
    int depth = 0;
    std::string text; // words folded, quoted names unquoted, punctuation as written
};

bool wordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The server text's tokens with their parenthesis depth; empty for a text
// whose quotes or parentheses do not close.
std::vector<Token> tokensOf(std::string_view sql)
{
    std::vector<Token> out;
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        Token t{Token::Kind::Punct, i, i + 1, depth, std::string(1, c)};
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            std::string inner;
            for (;; ++j) {
                if (j >= sql.size())
                    return {};
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        inner += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                inner += sql[j];
            }
            t = {c == '"' ? Token::Kind::Quoted : Token::Kind::Literal, i, j + 1, depth, inner};
        } else if (c == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            std::size_t j = i + 1;
            while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9')
                ++j;
            t = {Token::Kind::Parameter, i, j, depth, std::string(sql.substr(i + 1, j - i - 1))};
        } else if (wordChar(c)) {
            std::size_t j = i;
            while (j < sql.size() && wordChar(sql[j]))
                ++j;
            t = {Token::Kind::Word, i, j, depth, serverFoldedName(sql.substr(i, j - i))};
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0)
                return {};
            t.depth = depth;
        }
        i = t.end;
        out.push_back(std::move(t));
    }
    return depth == 0 ? out : std::vector<Token>{};
}

bool isWord(const Token& t, const char* word) { return t.kind == Token::Kind::Word && t.text == word; }

bool isName(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::Quoted; }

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
    if (tokens.empty() || !isWord(tokens[0], "select"))
        return {};
    // Anything that makes a result row more than a row of the joined
    // tables, or the result more than all such rows in order.
    static const char* const refused[] = {"distinct", "having", "limit", "offset", "union", "intersect",
                                          "except", "over", "window", "for", "fetch", "into"};
    std::size_t from = 0, where = 0, whereEnd = tokens.size(), group = 0, groupEnd = tokens.size();
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.depth != 0 || t.kind != Token::Kind::Word)
            continue;
        for (const char* word : refused)
            if (t.text == word)
                return {};
        if (t.text == "from" && !from)
            from = i;
        else if (t.text == "where" && from && !where)
            where = i;
        else if (t.text == "group" && where && !group)
            group = i;
        else if (t.text == "order" && where && groupEnd == tokens.size())
            groupEnd = i;
    }
    if (!from || !where)
        return {};
    whereEnd = group ? group : groupEnd;

    // The columns the select list shows as they are: name, table.name or *.
    std::vector<std::string> shown;
    bool star = false;
    for (std::size_t start = 1; start < from;) {
        std::size_t end = start;
        while (end < from && !(tokens[end].depth == 0 && tokens[end].text == ","))
            ++end;
        const std::size_t n = end - start;
        const Token& last = tokens[end - 1];
        if (n == 1 && last.text == "*" && last.kind == Token::Kind::Punct)
            star = true;
        else if (n == 1 && isName(last))
            shown.push_back(last.text);
        else if (n == 3 && isName(tokens[start]) && tokens[start + 1].text == "." && isName(last))
            shown.push_back(last.text);
        else if (n == 3 && isName(tokens[start]) && tokens[start + 1].text == "." && last.text == "*")
            star = true;
        start = end + 1;
    }

    // A grouped query read for all values of grouping columns gives the
    // rows each value's query gives: its groups are those values' groups.
    std::vector<std::string> grouping;
    if (group) {
        std::size_t start = group + 1;
        if (start >= groupEnd || !isWord(tokens[start], "by"))
            return {};
        for (++start; start < groupEnd;) {
            std::size_t end = start;
            while (end < groupEnd && !(tokens[end].depth == 0 && tokens[end].text == ","))
                ++end;
            const std::size_t n = end - start;
            if (n == 1 && isName(tokens[start]))
                grouping.push_back(tokens[start].text);
            else if (n == 3 && isName(tokens[start]) && tokens[start + 1].text == "." && isName(tokens[end - 1]))
                grouping.push_back(tokens[end - 1].text);
            start = end + 1;
        }
    }

    // How often each parameter is named: one named twice cannot be dropped
    // from one place only.
    std::vector<int> uses;
    for (const Token& t : tokens)
        if (t.kind == Token::Kind::Parameter) {
            const auto number = static_cast<std::size_t>(std::strtoul(t.text.c_str(), nullptr, 10));
            if (number == 0)
                return {};
            uses.resize(std::max(uses.size(), number));
            ++uses[number - 1];
        }

    ReadAheadShape shape;
    for (std::size_t start = where + 1; start < whereEnd;) {
        std::size_t end = start;
        bool between = false;
        for (; end < whereEnd; ++end) {
            const Token& t = tokens[end];
            if (t.depth != 0)
                continue;
            // Only conditions joined by AND: OR and NOT would bind their
            // neighbours. BETWEEN takes the AND after it.
            if (isWord(t, "or") || isWord(t, "not"))
                return {};
            if (isWord(t, "between"))
                between = true;
            else if (isWord(t, "and") && between)
                between = false;
            else if (isWord(t, "and"))
                break;
        }
        if (end - start == 3 && tokens[start + 1].text == "=" && tokens[start + 1].kind == Token::Kind::Punct) {
            const Token* name = nullptr;
            const Token* parameter = nullptr;
            if (isName(tokens[start]) && tokens[start + 2].kind == Token::Kind::Parameter) {
                name = &tokens[start];
                parameter = &tokens[start + 2];
            } else if (tokens[start].kind == Token::Kind::Parameter && isName(tokens[start + 2])) {
                parameter = &tokens[start];
                name = &tokens[start + 2];
            }
            if (name) {
                const auto index = static_cast<std::size_t>(std::strtoul(parameter->text.c_str(), nullptr, 10)) - 1;
                if (uses[index] == 1) {
                    const bool isShown =
                        (star || std::find(shown.begin(), shown.end(), name->text) != shown.end()) &&
                        (!group || std::find(grouping.begin(), grouping.end(), name->text) != grouping.end());
                    shape.conditions.push_back({index, name->text, isShown, tokens[start].begin, tokens[end - 1].end});
                }
            }
        }
        start = end + 1;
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
