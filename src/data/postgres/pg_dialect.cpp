/*
 * Rewrites a tokenized Jet statement in place into PostgreSQL text by running a fixed series of
 * passes from renderForServer. Each pass edits the token vector by renaming tokens or inserting
 * punctuation tokens that carry new text. The passes share no state besides the tokens and the
 * TranslatedSql, which only collects the DateValue parameter positions. Later passes rely on
 * earlier ones having run first, so their order matters.
 */
#include "data/postgres/pg_dialect.h"

#include <algorithm>
#include <vector>

namespace zelsap {

namespace {

using K = SqlToken::Kind;

// Returns the index of the nearest non-space token before `before`, or tokens.size() when there is
// none. Callers test for that value to mean "not found".
std::size_t previousSolid(const SqlTokens& tokens, std::size_t before)
{
    while (before > 0) {
        --before;
        if (tokens[before].kind != K::Space)
            return before;
    }
    return tokens.size();
}

bool isMark(const SqlToken& t) { return t.isPunct("?"); }

// The number of parameter marks before `at`.
std::size_t marksBefore(const SqlTokens& tokens, std::size_t at)
{
    std::size_t marks = 0;
    for (std::size_t i = 0; i < at; ++i)
        marks += isMark(tokens[i]) ? 1 : 0;
    return marks;
}

// Strips the brackets of each [name], folds it to lower case and double-quotes it, so [Order ID]
// becomes "order id".
void renderNames(SqlTokens& tokens)
{
    for (SqlToken& t : tokens)
        if (t.kind == K::Bracketed)
            t.text = serverQuotedName(serverFoldedName(std::string_view(t.text).substr(1, t.text.size() - 2)));
}

// Int( becomes floor(, and DateValue(x) becomes CAST(x AS date) by renaming the word and inserting
// " AS date" before the closing parenthesis. When x is a lone ?, its zero-based mark position is
// recorded. In "a = ? AND d = DateValue(?)" that position is 1.
void renderFunctions(SqlTokens& tokens, TranslatedSql& out)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::size_t open = nextSolid(tokens, i + 1);
        if (tokens[i].kind != K::Word || open >= tokens.size() || !tokens[open].isPunct("("))
            continue;
        if (tokens[i].isWord("Int")) {
            tokens[i].text = "floor";
        } else if (tokens[i].isWord("DateValue")) {
            const std::size_t close = matchingParen(tokens, open);
            const std::size_t inner = nextSolid(tokens, open + 1);
            if (inner < close && isMark(tokens[inner]) && nextSolid(tokens, inner + 1) == close)
                out.dateValueParameters.push_back(marksBefore(tokens, inner));
            tokens[i].text = "CAST";
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(close), {K::Punct, " AS date"});
        }
    }
}

// Appends ::numeric to the token just before each /, so a / b becomes a::numeric / b and (a+b)/c
// becomes (a+b)::numeric/c. The ++i steps past the inserted token.
void renderDivision(SqlTokens& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isPunct("/"))
            continue;
        const std::size_t operand = previousSolid(tokens, i);
        if (operand >= tokens.size())
            continue;
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(operand) + 1, {K::Punct, "::numeric"});
        ++i;
    }
}

// The end of the clause that starts at `from`: the closing parenthesis of
// its depth, or a word that starts another clause, or the end.
std::size_t clauseEnd(const SqlTokens& tokens, std::size_t from)
{
    // A ) that takes the depth below zero closes the parenthesis the clause sits in, so a
    // subquery's clause ends there.
    int depth = 0;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        depth += tokens[i].isPunct("(") ? 1 : tokens[i].isPunct(")") ? -1 : 0;
        if (depth < 0)
            return i;
        if (depth == 0)
            for (const char* word : {"ORDER", "HAVING", "LIMIT", "UNION", "PIVOT"})
                if (tokens[i].isWord(word))
                    return i;
    }
    return tokens.size();
}

// The start of each item of a comma list in [from, to) at its own depth.
std::vector<std::size_t> listItems(const SqlTokens& tokens, std::size_t from, std::size_t to)
{
    // The first item always starts at `from`, so the result is never empty. Commas nested in
    // parentheses do not split items.
    std::vector<std::size_t> starts{from};
    int depth = 0;
    for (std::size_t i = from; i < to; ++i) {
        depth += tokens[i].isPunct("(") ? 1 : tokens[i].isPunct(")") ? -1 : 0;
        if (depth == 0 && tokens[i].isPunct(","))
            starts.push_back(i + 1);
    }
    return starts;
}

// Jet sorts Null first going up and last going down; the server the other way.
void renderNullOrder(SqlTokens& tokens)
{
    // "ORDER BY a, b DESC" becomes "ORDER BY a NULLS FIRST, b DESC NULLS LAST". Each marker goes
    // after the last solid token of its item.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::size_t by = nextSolid(tokens, i + 1);
        if (!tokens[i].isWord("ORDER") || by >= tokens.size() || !tokens[by].isWord("BY"))
            continue;
        const std::size_t end = clauseEnd(tokens, by + 1);
        std::vector<std::size_t> ends;
        for (const std::size_t start : listItems(tokens, by + 1, end))
            if (start > by + 1)
                ends.push_back(start - 1); // the comma
        ends.push_back(end);
        // Insertions run from the last item back to the first, so the positions still to be used
        // do not shift.
        for (auto at = ends.rbegin(); at != ends.rend(); ++at) {
            const std::size_t last = previousSolid(tokens, *at);
            const bool down = last < tokens.size() && tokens[last].isWord("DESC");
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                          {K::Punct, down ? " NULLS LAST" : " NULLS FIRST"});
        }
        i = by;
    }
}

// The bare name of a plain column reference (name or table.name) in
// [from, to); empty for anything else.
std::string columnName(const SqlTokens& tokens, std::size_t from, std::size_t to)
{
    // Only a lone name or a name.name counts; expressions, aliases and anything else give an empty
    // string.
    std::vector<std::size_t> solid;
    for (std::size_t i = from; i < to; ++i)
        if (tokens[i].kind != K::Space)
            solid.push_back(i);
    const auto isName = [&](std::size_t i) { return tokens[i].kind == K::Word || tokens[i].kind == K::Bracketed; };
    if (solid.size() == 1 && isName(solid[0]))
        return serverFoldedName(tokens[solid[0]].text);
    if (solid.size() == 3 && isName(solid[0]) && tokens[solid[1]].isPunct(".") && isName(solid[2]))
        return serverFoldedName(tokens[solid[2]].text);
    return {};
}

// Jet (and SQLite) let a grouped query show a column it does not group by,
// with the value of one of the group's rows; the server wants an aggregate.
void renderUngroupedColumns(SqlTokens& tokens)
{
    // Only applies to statements that begin with SELECT and have both FROM and GROUP at the top
    // level.
    if (tokens.empty() || !tokens[0].isWord("SELECT"))
        return;
    const std::size_t from = findWordAtTop(tokens, "FROM", 1);
    const std::size_t group = findWordAtTop(tokens, "GROUP", 1);
    if (from == std::string::npos || group == std::string::npos)
        return;
    const std::size_t by = nextSolid(tokens, group + 1);
    const std::size_t groupEnd = clauseEnd(tokens, by + 1);
    const std::vector<std::size_t> groupItems = listItems(tokens, by + 1, groupEnd);
    std::vector<std::string> grouped;
    for (std::size_t g = 0; g < groupItems.size(); ++g)
        grouped.push_back(columnName(tokens, groupItems[g], g + 1 < groupItems.size() ? groupItems[g + 1] - 1 : groupEnd));
    const std::vector<std::size_t> items = listItems(tokens, 1, from);
    // Items are walked backwards so the insertions leave earlier item starts valid. "SELECT a, b
    // FROM t GROUP BY a" becomes "SELECT a, MIN(b) AS "b" FROM t GROUP BY a". The ") AS" goes in
    // before "MIN(" because it sits later in the vector.
    for (std::size_t n = items.size(); n-- > 0;) {
        const std::size_t end = n + 1 < items.size() ? items[n + 1] - 1 : from;
        const std::string name = columnName(tokens, items[n], end);
        if (name.empty() || std::find(grouped.begin(), grouped.end(), name) != grouped.end())
            continue;
        const std::size_t first = nextSolid(tokens, items[n]);
        const std::size_t last = previousSolid(tokens, end);
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      {K::Punct, ") AS " + serverQuotedName(name)});
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(first), {K::Punct, "MIN("});
    }
}

// Numbers the ? marks $1, $2, … in text order.
void renderMarks(SqlTokens& tokens)
{
    std::size_t number = 0;
    for (SqlToken& t : tokens)
        if (isMark(t))
            t.text = "$" + std::to_string(++number);
}

} // namespace

// Folds only ASCII A–Z; all other bytes pass through unchanged.
std::string serverFoldedName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Doubles each embedded quote, so a"b becomes "a""b".
std::string serverQuotedName(std::string_view name)
{
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The marks are renumbered last because renderFunctions counts the ? tokens to find DateValue
// parameter positions.
void renderForServer(SqlTokens& tokens, TranslatedSql& out)
{
    renderUngroupedColumns(tokens);
    renderNames(tokens);
    renderNullOrder(tokens);
    renderFunctions(tokens, out);
    renderDivision(tokens);
    renderMarks(tokens);
}

} // namespace zelsap
