// The Jet dialect: the tokens give the text back unchanged, the shape that
// keys the translation cache stands for every text of that shape, and a
// translated text is one statement to SQLite, whatever the input.
#include "data/jet_dialect.h"
#include "data/jet_error.h"
#include "data/sql_connection.h"
#include "data/sql_tokens.h"
#include "fuzz_check.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zelsap;
using zelsap::fuzz::check;

namespace {

// One real connection: its translation cache is what runs in production.
SqlConnection& connection()
{
    static std::shared_ptr<SqlConnection> open = [] {
        char folder[] = "/tmp/zelsap-fuzz-XXXXXX";
        OpenRequest request;
        request.path = std::string(::mkdtemp(folder)) + "/dialect.db";
        request.create = true;
        auto made = SqlConnection::open(request);
        made->runDirect("CREATE TABLE t (a INTEGER, b TEXT, c REAL, d DATE)");
        std::filesystem::remove_all(folder);
        return made;
    }();
    return *open;
}

void checkTokens(const std::string& text)
{
    SqlTokens tokens;
    const bool tokenized = fuzz::returnsOrRaises({jet_error::SqlSyntax}, [&] { tokens = tokenizeSql(text); });
    std::string shape;
    std::vector<Variant> literals;
    const bool shaped = fuzz::returnsOrRaises({jet_error::SqlSyntax}, [&] { literalShape(text, shape, literals); });
    check(tokenized == shaped, "the tokenizer and the shape scan disagree on whether the text is whole");
    if (!tokenized)
        return;
    check(joinTokens(tokens) == text, "the tokens do not give the text back");
    std::size_t literalTokens = 0;
    for (const SqlToken& token : tokens) {
        check(!token.text.empty(), "empty token");
        literalTokens += token.kind == SqlToken::Kind::Number || token.kind == SqlToken::Kind::String;
    }
    check(literalTokens == literals.size(), "the shape scan finds other literals than the tokenizer");
}

// Not a single statement: SQLite ends a statement at a semicolon before the
// end, or stops reading before the end (a NUL byte).
void checkSingleStatement(const std::string& sql, std::size_t parameters, bool markersInText)
{
    for (std::size_t i = sql.find(';'); i != std::string::npos; i = sql.find(';', i + 1))
        check(!sqlite3_complete(sql.substr(0, i + 1).c_str()) || sql.find_first_not_of(" \t\r\n;", i) == std::string::npos,
              "the translation holds a second statement: " + sql);
    check(sql.find('\0') == std::string::npos, "the translation holds a NUL byte");
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection().handle(), sql.c_str(), static_cast<int>(sql.size()), &statement, &tail) == SQLITE_OK) {
        check(std::string_view(tail).find_first_not_of(" \t\r\n") == std::string_view::npos,
              "SQLite reads less than the whole translation: " + sql);
        // Each lifted literal must reach SQLite as its own parameter.
        if (statement && !markersInText)
            check(sqlite3_bind_parameter_count(statement) == static_cast<int>(parameters),
                  "SQLite sees other parameters than the lifted literals: " + sql);
    }
    sqlite3_finalize(statement);
}

// Another text of the same shape: each literal replaced by another value.
std::string withOtherLiterals(const std::string& text)
{
    SqlTokens tokens;
    if (!fuzz::returnsOrRaises({jet_error::SqlSyntax}, [&] { tokens = tokenizeSql(text); }))
        return text;
    std::string out;
    for (const SqlToken& token : tokens) {
        if (token.kind == SqlToken::Kind::Number)
            out += token.text.find('.') == std::string::npos ? "7" : "2.5";
        else if (token.kind == SqlToken::Kind::String)
            out += token.text.front() + std::string("x") + token.text.front();
        else
            out += token.text;
    }
    return out;
}

struct Outcome {
    std::int32_t error = 0;
    TranslatedSql translated;
    bool operator==(const Outcome& o) const
    {
        return error == o.error && translated.sql == o.translated.sql && translated.parameters == o.translated.parameters &&
               translated.updatableTable == o.translated.updatableTable && translated.rowidSql == o.translated.rowidSql;
    }
};

template <typename Translate>
Outcome outcomeOf(Translate&& translate)
{
    Outcome out;
    try {
        out.translated = translate();
    } catch (const RuntimeError& error) {
        out.error = error.number();
    }
    return out;
}

// The connection keeps one translation per shape of text; for the text and
// a sibling of the same shape it must give what the dialect gives.
void checkCachedTranslation(const std::string& text)
{
    for (const std::string& jet : {text, withOtherLiterals(text)}) {
        const Outcome direct = outcomeOf([&] { return translateJetSql(jet); });
        const Outcome cached = outcomeOf([&] { return connection().translate(jet); });
        check(direct == cached, "the translation cache answers otherwise than the dialect: " + jet);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::textOf(data, size));
    checkTokens(text);
    checkCachedTranslation(text);
    TranslatedSql translated;
    if (!fuzz::returnsOrRaises({jet_error::SqlSyntax, jet_error::CharactersAfterEnd},
                               [&] { translated = translateJetSql(text); }))
        return 0;
    const bool markers = text.find_first_of("?:@$") != std::string::npos;
    checkSingleStatement(translated.sql, translated.parameters.size(), markers);
    if (!translated.rowidSql.empty())
        checkSingleStatement(translated.rowidSql, translated.parameters.size(), markers);
    return 0;
}
