/*
 * Turns one Jet SQL statement into SQLite text, or into Postgres text through renderForServer.
 * translateJetSql runs fixed steps over tokens: cut the terminator and check the parentheses,
 * rewrite a TRANSFORM into a SELECT with one CASE aggregate per pivot value, rewrite isnull()
 * calls, sort the statement by its verb, map the column types of CREATE TABLE, and move literals
 * into parameters. It then splits comment marks and, for a plain single-table SELECT, records what
 * an updatable recordset needs. The rewritten TRANSFORM is tokenized again, so all later steps see
 * an ordinary SELECT.
 */
#include "data/jet_dialect.h"

#include "data/jet_error.h"
#include "data/postgres/pg_dialect.h"
#include "data/sql_tokens.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace zelsap {

namespace {

using K = SqlToken::Kind;

bool isSpace(const SqlToken& t) { return t.kind == K::Space; }

// Cuts the text at its first semicolon; only blanks and semicolons may follow.
void stripTerminator(SqlTokens& tokens)
{
    // A semicolon inside a string literal is part of a String token, not a punctuation token, and
    // does not count. "SELECT 1;;" passes, and "SELECT 1; SELECT 2" fails.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isPunct(";"))
            continue;
        for (std::size_t j = i + 1; j < tokens.size(); ++j)
            if (!isSpace(tokens[j]) && !tokens[j].isPunct(";"))
                throw jetError(jet_error::CharactersAfterEnd);
        tokens.resize(i);
        break;
    }
    // Trimming the blanks at both ends lets translateJetSql read the verb from tokens[0].
    while (!tokens.empty() && isSpace(tokens.back()))
        tokens.pop_back();
    while (!tokens.empty() && isSpace(tokens.front()))
        tokens.erase(tokens.begin());
}

void checkParentheses(const SqlTokens& tokens)
{
    int depth = 0;
    for (const SqlToken& t : tokens) {
        // Stops at the first unmatched ")", so ") (" ends at depth -1 and fails instead of
        // balancing back to zero.
        depth += t.isPunct("(") ? 1 : t.isPunct(")") ? -1 : 0;
        if (depth < 0)
            break;
    }
    if (depth != 0)
        throw jetError(jet_error::SqlSyntax, {}, "Klammern ohne Gegenstück");
}

[[noreturn]] void malformed(const char* what) { throw jetError(jet_error::SqlSyntax, {}, what); }

// TRANSFORM agg(x) SELECT list FROM ... PIVOT expr IN (v1, v2, ...) becomes
// SELECT list, agg(CASE WHEN (expr) = v1 THEN (x) END) AS [v1], ... FROM ...
std::string rewriteTransform(const SqlTokens& tokens)
{
    const std::size_t select = findWordAtTop(tokens, "SELECT", 1);
    // SELECT is looked for after the TRANSFORM word, and PIVOT after SELECT.
    const std::size_t pivot = findWordAtTop(tokens, "PIVOT", select == std::string::npos ? 0 : select);
    if (select == std::string::npos || pivot == std::string::npos)
        malformed("TRANSFORM ohne SELECT oder PIVOT");
    const std::size_t function = nextSolid(tokens, 1);
    const std::size_t open = nextSolid(tokens, function + 1);
    // The aggregate is the first token after TRANSFORM. It must be a word followed by "(", and
    // both must come before SELECT.
    if (function >= select || tokens[function].kind != K::Word || open >= select || !tokens[open].isPunct("("))
        malformed("TRANSFORM ohne Aggregatfunktion");
    const std::size_t close = matchingParen(tokens, open);
    // The aggregated expression, as in "Sum(Betrag)" giving "Betrag", is used inside every CASE.
    const std::string inner = joinTokens(tokens, open + 1, close);

    const std::size_t in = findWordAtTop(tokens, "IN", pivot + 1);
    if (in == std::string::npos)
        malformed("PIVOT ohne IN-Liste wird nicht unterstützt");
    // The pivot expression is everything between PIVOT and IN.
    const std::string expression = joinTokens(tokens, pivot + 1, in);
    const std::size_t listOpen = nextSolid(tokens, in + 1);
    if (listOpen >= tokens.size() || !tokens[listOpen].isPunct("("))
        malformed("PIVOT ohne IN-Liste wird nicht unterstützt");
    const std::size_t listClose = matchingParen(tokens, listOpen);
    // Nothing may follow the closing parenthesis of the IN list.
    if (nextSolid(tokens, listClose + 1) != tokens.size())
        malformed("Text nach der PIVOT-Liste");

    std::string columns;
    // Each entry is an optional minus and then a number or a text. With "Sum(Betrag) … PIVOT Monat
    // IN (1, 'x')" the columns are "Sum(CASE WHEN (Monat) = 1 THEN (Betrag) END) AS [1]" and "… =
    // 'x' … AS [x]". A text gives the column its unquoted value as name.
    for (std::size_t i = listOpen + 1; i < listClose; ++i) {
        std::size_t start = nextSolid(tokens, i);
        std::string sign;
        if (start < listClose && tokens[start].isPunct("-")) {
            sign = "-";
            start = nextSolid(tokens, start + 1);
        }
        if (start >= listClose || (tokens[start].kind != K::Number && tokens[start].kind != K::String))
            malformed("PIVOT-Liste mit anderem als Zahlen oder Texten");
        const SqlToken& value = tokens[start];
        const std::string name = value.kind == K::String ? value.stringValue() : sign + value.text;
        const std::string literal = sign + value.text;
        columns += ", " + tokens[function].text + "(CASE WHEN (" + expression + ") = " + literal +
                   " THEN (" + inner + ") END) AS [" + name + "]";
        // Jumps to the token after the value, which must be the comma or the list's end; the
        // loop's ++i then steps past the comma.
        i = nextSolid(tokens, start + 1);
        if (i < listClose && !tokens[i].isPunct(","))
            malformed("PIVOT-Liste ohne Kommas");
    }
    // FROM must lie between SELECT and PIVOT.
    const std::size_t from = findWordAtTop(tokens, "FROM", select + 1, pivot);
    if (from == std::string::npos)
        malformed("TRANSFORM ohne FROM");
    // Keeps the select list, adds the pivot columns, and keeps the FROM part up to PIVOT; the
    // TRANSFORM head and the PIVOT clause are dropped.
    return joinTokens(tokens, select, from) + columns + " " + joinTokens(tokens, from, pivot);
}

// isnull(x) -> ((x) IS NULL): SQLite reads isnull as an operator keyword.
SqlTokens rewriteIsnull(const SqlTokens& tokens, std::size_t from, std::size_t to)
{
    SqlTokens out;
    for (std::size_t i = from; i < to; ++i) {
        const std::size_t open = nextSolid(tokens, i + 1);
        // The argument is rewritten recursively, so isnull(isnull(x)) is fully converted. Blanks
        // between isnull and "(" are dropped.
        if (tokens[i].isWord("isnull") && open < to && tokens[open].isPunct("(")) {
            const std::size_t close = matchingParen(tokens, open);
            out.push_back({K::Punct, "(("});
            for (SqlToken& t : rewriteIsnull(tokens, open + 1, close))
                out.push_back(std::move(t));
            out.push_back({K::Punct, ") IS NULL)"});
            // Continues after the call's closing parenthesis; the loop's ++i steps past it.
            i = close;
            continue;
        }
        out.push_back(tokens[i]);
    }
    return out;
}

std::string columnType(const std::string& jetType, SqlDialect dialect)
{
    static const char* const integers[] = {"integer", "int", "long", "short", "smallint", "byte",
                                           "tinyint", "counter", "autoincrement", "yesno", "bit",
                                           "boolean", "logical", "integer1", "integer2", "integer4"};
    static const char* const reals[] = {"currency", "money", "double", "single", "float", "real",
                                        "numeric", "decimal", "number", "ieeesingle", "ieeedouble",
                                        "float4", "float8"};
    static const char* const texts[] = {"text", "char", "varchar", "string", "memo", "longtext",
                                        "longchar", "note", "alphanumeric", "character", "nchar",
                                        "nvarchar"};
    static const char* const dates[] = {"date", "datetime", "time", "timestamp"};
    // The type name is wrapped as a word token so that it is matched by the same isWord test as
    // keywords.
    const SqlToken word{K::Word, jetType};
    const bool server = dialect == SqlDialect::Postgres;
    for (const char* t : integers)
        if (word.isWord(t))
            return server ? "integer" : "INTEGER";
    // Money exact to four places on the server; SQLite has no such type.
    for (const char* t : reals)
        if (word.isWord(t))
            return server ? "numeric(19,4)" : "REAL";
    // Jet compares texts without regard to case (the collation is made
    // with the client schema).
    for (const char* t : texts)
        if (word.isWord(t))
            return server ? "text COLLATE jet_ci" : "TEXT";
    for (const char* t : dates)
        if (word.isWord(t))
            return server ? "date" : "DATE";
    // A type name that is in no list passes through unchanged.
    return jetType;
}

// Jet type names of the column definitions to SQLite types; a size such as
// Text(20) is dropped (SQLite would ignore it anyway).
void mapColumnTypes(SqlTokens& tokens, SqlDialect dialect)
{
    // The first "(" opens the column list; a statement without one has nothing to map.
    const std::size_t open = [&] {
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].isPunct("("))
                return i;
        return tokens.size();
    }();
    if (open == tokens.size())
        return;
    const std::size_t close = matchingParen(tokens, open);
    SqlTokens out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(open) + 1);
    std::size_t i = open + 1;
    while (i < close) {
        std::size_t end = i;
        int depth = 0;
        // A definition ends at a comma outside nested parentheses, so "Decimal(19,4)" stays in one
        // definition.
        while (end < close && !(depth == 0 && tokens[end].isPunct(","))) {
            depth += tokens[end].isPunct("(") ? 1 : tokens[end].isPunct(")") ? -1 : 0;
            ++end;
        }
        const std::size_t name = nextSolid(tokens, i);
        const bool constraint = name < end && (tokens[name].isWord("CONSTRAINT") || tokens[name].isWord("PRIMARY") ||
                                               tokens[name].isWord("UNIQUE") || tokens[name].isWord("FOREIGN") ||
                                               tokens[name].isWord("CHECK"));
        const std::size_t type = nextSolid(tokens, name + 1);
        // Constraint clauses, and definitions with no word after the name, are copied unchanged.
        if (constraint || type >= end || tokens[type].kind != K::Word) {
            out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                       tokens.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                       tokens.begin() + static_cast<std::ptrdiff_t>(type));
            // Example: "Betrag Currency" becomes "Betrag REAL" for SQLite or "Betrag
            // numeric(19,4)" for Postgres, and "Name Text(20) NOT NULL" becomes "Name TEXT NOT
            // NULL".
            out.push_back({K::Word, columnType(tokens[type].text, dialect)});
            std::size_t rest = type + 1;
            const std::size_t size = nextSolid(tokens, rest);
            if (size < end && tokens[size].isPunct("("))
                rest = matchingParen(tokens, size) + 1;
            out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(rest),
                       tokens.begin() + static_cast<std::ptrdiff_t>(end));
        }
        // The commas between definitions are kept.
        if (end < close)
            out.push_back(tokens[end]);
        i = end + 1;
    }
    // The closing parenthesis and everything after it are copied unchanged.
    out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(close), tokens.end());
    tokens = std::move(out);
}

// Literal numbers and texts become parameters, except in ORDER BY and
// GROUP BY, where a number names a column.
void liftLiterals(SqlTokens& tokens, std::vector<Variant>& parameters)
{
    int depth = 0;
    // The depth at which an ORDER BY or GROUP BY began, or -1. Literals stay in place while it is
    // set, and it is cleared by HAVING, LIMIT or UNION at that depth or by a ")" that leaves that
    // depth.
    int keepDepth = -1;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SqlToken& t = tokens[i];
        if (t.isPunct("(")) {
            ++depth;
        } else if (t.isPunct(")")) {
            if (--depth < keepDepth)
                keepDepth = -1;
        } else if ((t.isWord("ORDER") || t.isWord("GROUP")) && nextSolid(tokens, i + 1) < tokens.size() &&
                   tokens[nextSolid(tokens, i + 1)].isWord("BY")) {
            // Example: "WHERE b = 5 ORDER BY 2" becomes "WHERE b = ? ORDER BY 2" with the
            // parameter 5. In "(SELECT … ORDER BY 1) AND c = 'x'" the ")" ends the kept span, so
            // 'x' is lifted.
            keepDepth = depth;
        } else if (depth == keepDepth && (t.isWord("HAVING") || t.isWord("LIMIT") || t.isWord("UNION"))) {
            keepDepth = -1;
        } else if (keepDepth < 0 && t.kind == K::Number) {
            parameters.push_back(numberLiteral(t.text));
            // Parameters are collected in text order, matching the order of the "?" marks.
            t = {K::Punct, "?"};
        } else if (keepDepth < 0 && t.kind == K::String) {
            parameters.emplace_back(t.stringValue());
            t = {K::Punct, "?"};
        }
    }
}

// SELECT list FROM table [WHERE ...] [ORDER BY ...] with a plain list.
void detectUpdatable(const SqlTokens& tokens, TranslatedSql& out)
{
    if (tokens.empty() || !tokens[0].isWord("SELECT"))
        return;
    const std::size_t from = findWordAtTop(tokens, "FROM", 1);
    if (from == std::string::npos)
        return;
    for (std::size_t i = 1; i < from; ++i) {
        const SqlToken& t = tokens[i];
        // Allows names, brackets, "*", commas and dots. Function calls, DISTINCT or TOP, and
        // lifted literals (now "?") all disqualify the query.
        const bool plain = t.kind == K::Space || t.kind == K::Bracketed ||
                           (t.kind == K::Word && !t.isWord("DISTINCT") && !t.isWord("TOP") && !t.isWord("ALL")) ||
                           t.isPunct("*") || t.isPunct(",") || t.isPunct(".");
        if (!plain)
            return;
    }
    const std::size_t table = nextSolid(tokens, from + 1);
    if (table >= tokens.size() || (tokens[table].kind != K::Word && tokens[table].kind != K::Bracketed))
        return;
    const std::size_t after = nextSolid(tokens, table + 1);
    // Only WHERE, ORDER or the end may follow the table, so "FROM t, u" and "FROM t AS x" are
    // rejected.
    if (after < tokens.size() && !tokens[after].isWord("WHERE") && !tokens[after].isWord("ORDER"))
        return;
    for (const char* word : {"JOIN", "GROUP", "UNION", "HAVING", "LIMIT"})
        if (findWordAtTop(tokens, word, after) != std::string::npos)
            return;
    std::string name = tokens[table].text;
    if (tokens[table].kind == K::Bracketed)
        name = name.substr(1, name.size() - 2);
    out.updatableTable = name;
    std::string list = joinTokens(tokens, 1, from);
    const auto first = list.find_first_not_of(" \t\r\n");
    const auto last = list.find_last_not_of(" \t\r\n");
    // The select list trimmed of blanks; a list of only blanks leaves it empty.
    out.selectList = first == std::string::npos ? std::string() : list.substr(first, last - first + 1);
    out.fromClause = joinTokens(tokens, from);
    // Example: "SELECT a, b FROM t WHERE x = ?" gives "SELECT a, b, rowid FROM t WHERE x = ?".
    out.rowidSql = "SELECT " + out.selectList + ", rowid " + out.fromClause;
}

// Jet has no comments: "a--1" is a minus minus one and "a/*b" no text at
// all, but SQLite would read a comment there and drop the rest of the text.
void separateCommentMarks(SqlTokens& tokens)
{
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if ((tokens[i - 1].isPunct("-") && tokens[i].isPunct("-")) || (tokens[i - 1].isPunct("/") && tokens[i].isPunct("*")))
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), {K::Space, " "});
}

} // namespace

TranslatedSql translateJetSql(std::string_view jetSql, SqlDialect dialect)
{
    TranslatedSql out;
    SqlTokens tokens = tokenizeSql(jetSql);
    // The terminator is cut before the parentheses are checked and before the empty check, so ";"
    // alone counts as an empty statement.
    stripTerminator(tokens);
    checkParentheses(tokens);
    if (tokens.empty())
        throw jetError(jet_error::SqlSyntax, {}, "leere Anweisung");

    const bool transform = tokens[0].isWord("TRANSFORM");
    // The rewritten text is tokenized again, so its pivot values are lifted as parameters like any
    // other literals.
    if (transform)
        tokens = tokenizeSql(rewriteTransform(tokens));
    // Runs before the verb is read, on every statement.
    tokens = rewriteIsnull(tokens, 0, tokens.size());

    const SqlToken verb = tokens[0];
    out.isQuery = verb.isWord("SELECT");
    const std::size_t second = nextSolid(tokens, 1);
    const bool onTable = second < tokens.size() && tokens[second].isWord("TABLE");
    out.isDropTable = verb.isWord("DROP") && onTable;
    out.isCreateTable = verb.isWord("CREATE") && onTable;
    // "DELETE * FROM t" loses its "*" and becomes "DELETE FROM t".
    if (verb.isWord("DELETE") && second < tokens.size() && tokens[second].isPunct("*"))
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(second));
    if (out.isCreateTable)
        mapColumnTypes(tokens, dialect);
    // CREATE and DROP keep their literals, so a value inside a column definition stays in the
    // text.
    if (out.isQuery || verb.isWord("INSERT") || verb.isWord("UPDATE") || verb.isWord("DELETE"))
        liftLiterals(tokens, out.parameters);
    // Runs after all rewriting, so marks next to a "?" from lifting are split as well.
    separateCommentMarks(tokens);
    if (dialect == SqlDialect::Postgres)
        renderForServer(tokens, out);
    // A TRANSFORM result is never treated as updatable.
    if (!transform)
        detectUpdatable(tokens, out);
    if (dialect == SqlDialect::Postgres)
        out.rowidSql.clear();
    out.sql = joinTokens(tokens);
    return out;
}

} // namespace zelsap
