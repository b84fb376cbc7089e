#pragma once
// One connection to a PostgreSQL server (libpq) with the statements it has
// prepared and what it knows of the tables it edits. Internal to the data
// layer.
#include "values/runtime_error.h"
#include "data/connection.h"
#include "data/postgres/pg_read_ahead.h"
#include "data/translation_cache.h"

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelsap {

struct PgResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

class PgConnection : public Connection {
public:
    // Connects to the server of a "postgresql://" address. A password in
    // the address is refused (it belongs in PGPASSWORD or ~/.pgpass, away
    // from command lines and messages). Errors 3151 (server not reached),
    // 3031 (login refused), 3024 (no such database).
    static std::shared_ptr<PgConnection> open(const std::string& address, bool readOnly);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    bool isOpen() const override { return conn_ != nullptr; }
    const std::string& name() const override { return name_; }
    void close() override;
    bool inTransaction() const override;

    const TranslatedSql& translate(std::string_view jetSql) override;
    std::int64_t execute(const TranslatedSql& sql) override;
    void load(Recordset::State& state) override;
    void write(Recordset::State& state) override;
    void setPassword(const std::string& oldPassword, const std::string& newPassword) override;

    // Runs a server text with its parameters, prepared once per connection
    // (per text and parameter types). `context` tells the dialect's
    // DateValue parameters and names the statement in errors.
    PgResult run(const std::string& sql, const std::vector<Variant>& parameters,
                 const TranslatedSql* context = nullptr);

    // What a recordset needs to know of a table it edits.
    struct Table {
        std::vector<std::string> columns; // by attribute number - 1
        std::vector<std::string> key;     // the primary key's columns, in order
    };
    const Table& table(const std::string& name);

    // The Jet error of a failed statement.
    RuntimeError errorOf(const PGresult* result, const TranslatedSql* context) const;

private:
    // Parameters as the server is sent them.
    struct Bound {
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<Oid> types;
        std::string signature; // a letter per parameter: its type, or n for Null
    };
    static Bound bind(const std::vector<Variant>& parameters, const TranslatedSql* context);

    // The rows of a query: the result of running it, or of a read of it
    // ahead for the values asked now (rows gives which of that result's
    // rows answer; all of them when `all`).
    struct Answer {
        const PGresult* result = nullptr;
        bool all = true;
        const std::vector<int>* rows = nullptr;
        PgResult own;
    };
    Answer query(const std::string& sql, const std::vector<Variant>& parameters, const TranslatedSql* context);

    PgConnection(PGconn* conn, std::string name);
    PGconn* handle() const;
    // Every wait for the server is bounded (ZELSAP_DB_SERVER_TIMEOUT) and
    // ends at once on Ctrl-C (stopServerWaitsWhen): the statement is then
    // cancelled, the connection closed and the error stops the run.
    void sent(int accepted);
    PgResult awaitResult();
    PgResult exec(const std::string& sql);
    [[noreturn]] void abandon(const std::string& why);
    PgResult run(const std::string& sql, const Bound& bound, const TranslatedSql* context);
    // A write anywhere in the process: reads ahead made before it are not
    // answered from.
    static void written();

    // What the connection knows of a query text it was asked for rows.
    struct Asked {
        ReadAheadShape shape;
        std::vector<std::string> lastTexts; // the parameters of the last ask
        std::string lastSignature;
        std::vector<std::size_t> varying;   // the parameters that changed from ask to ask
        std::string readText;               // the read of all their values
        std::vector<std::string> group;     // the other parameters' texts and signature of the read
        PgResult read;
        std::uint64_t readGeneration = 0;
        std::unordered_map<std::string, std::vector<int>> rowsByValues;
        std::size_t answered = 0;           // asks answered from the current read
        bool proven = false;                // a read ahead answered several asks before
        int wasted = 0;                     // reads in a row that answered one ask only
    };
    bool readAhead(Asked& asked, const std::string& sql, const Bound& bound, const TranslatedSql* context);
    static std::vector<std::size_t> varyingParameters(const Asked& asked, const Bound& bound);

    PGconn* conn_ = nullptr;
    std::string name_;
    TranslationCache translations_{SqlDialect::Postgres};
    std::unordered_map<std::string, std::string> prepared_; // text + types -> statement name
    std::unordered_map<std::string, Table> tables_;
    std::unordered_map<std::string, Asked> asked_;
    bool collationMade_ = false;
};

} // namespace zelsap
