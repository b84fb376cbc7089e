#pragma once
// What the data layer needs of a database engine, whichever it is: the
// encrypted file (SqlConnection) or a PostgreSQL server (PgConnection).
// Internal to the data layer.
#include "data/jet_dialect.h"
#include "data/recordset.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zelsap {

class Connection {
public:
    virtual ~Connection() = default;

    virtual SqlDialect dialect() const = 0;
    virtual bool isOpen() const = 0;
    // The database as it may be shown: a path, or a server address without
    // any password.
    virtual const std::string& name() const = 0;
    virtual void close() = 0;
    // Whether a transaction is open: begun and neither committed, rolled
    // back, nor dropped by the engine after an error.
    virtual bool inTransaction() const = 0;

    // The dialect's translation of a Jet text, remembered.
    virtual const TranslatedSql& translate(std::string_view jetSql) = 0;
    // Runs a translated statement that returns no rows; the rows it changed.
    virtual std::int64_t execute(const TranslatedSql& sql) = 0;
    // Runs a recordset's query and reads its result whole.
    virtual void load(Recordset::State& state) = 0;
    // Writes the edit buffer of an updatable recordset into its table.
    virtual void write(Recordset::State& state) = 0;
    // Error 3031 when oldPassword is not the current one; 3356 unless the
    // database is open exclusively; a server keeps its own logins (3031).
    virtual void setPassword(const std::string& oldPassword, const std::string& newPassword) = 0;

    // Called once, before the first write through this connection.
    void waitBeforeWriting(std::function<void()> wait) { beforeWriting_ = std::move(wait); }
    void beforeWriting()
    {
        if (beforeWriting_)
            std::exchange(beforeWriting_, {})();
    }

private:
    std::function<void()> beforeWriting_;
};

} // namespace zelsap
