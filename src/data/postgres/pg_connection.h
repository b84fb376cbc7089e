#pragma once
// One connection to a PostgreSQL server (libpq) with the statements it has
// prepared and what it knows of the tables it edits. Internal to the data
// layer.
#include "values/runtime_error.h"
#include "data/connection.h"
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
    PgConnection(PGconn* conn, std::string name);
    PGconn* handle() const;

    PGconn* conn_ = nullptr;
    std::string name_;
    TranslationCache translations_{SqlDialect::Postgres};
    std::unordered_map<std::string, std::string> prepared_; // text + types -> statement name
    std::unordered_map<std::string, Table> tables_;
    bool collationMade_ = false;
};

} // namespace zelsap
