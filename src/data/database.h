#pragma once
// The database engine: opens and creates database files (SQLCipher, whose
// password is real encryption) or connects to a PostgreSQL server named by
// a connection address, and runs Jet SQL texts on either through the
// dialect layer. Every failure is a RuntimeError with the Jet error number
// (data/jet_error.h).
#include "data/recordset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zelsap {

class Connection;

// An open database. Copies share the connection; the file is closed when
// the last copy and the last recordset on it are closed.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&);
    Database& operator=(const Database&);
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;

    bool isOpen() const;
    // The path, or the server address (never with a password).
    const std::string& name() const;
    // True on a PostgreSQL server.
    bool onServer() const;

    // Whether a transaction is open on the connection (data/transaction.h).
    bool inTransaction() const;

    // Runs a DDL or DML statement (Jet SQL). Error 3376 for DROP TABLE of a
    // missing table, 3010 for CREATE TABLE of an existing one.
    void execute(std::string_view jetSql);
    // Rows changed by the last execute.
    std::int64_t recordsAffected() const;
    // Opens a recordset on a Jet SQL query; updatable when it reads one table.
    Recordset openRecordset(std::string_view jetSql);
    // The same into `rs`; when `rs` holds a query of the same text but for
    // its literals, it is run again with the new ones and keeps its fields.
    void openRecordsetInto(Recordset& rs, std::string_view jetSql);

    // Changes the database password (empty = none). The file is rewritten
    // into a new file beside it, which replaces the old one only when it is
    // complete, and reopened. Error 3031 when oldPassword is not the
    // current one; 3356 unless the database is open exclusively.
    void setPassword(const std::string& oldPassword, const std::string& newPassword);

    void close();

    // A connection of its own to the same database, read only: for a reader
    // on another thread, which must not share this one.
    Database openReader() const;
    // `wait` is called before the first write through this database's
    // connection (by any copy of it or recordset on it): a reader of the
    // same data elsewhere that must see them as they were is waited for.
    void waitBeforeWriting(std::function<void()> wait);

    explicit Database(std::shared_ptr<Connection> connection);
    const std::shared_ptr<Connection>& connection() const { return connection_; }

private:
    std::shared_ptr<Connection> connection_;
    std::int64_t recordsAffected_ = 0;
};

struct EngineOptions {
    // Page cache of each connection in KiB (PRAGMA cache_size = -value).
    // The export reads a client in key order, unit after unit, so a few
    // MiB hold its working set (the inner index pages and the current
    // unit's rows); a cache sized for the whole file would only make memory
    // grow with the client.
    std::int32_t cacheSizeKiB = 4096;
};

// The engine object of a component: created once and kept. Shared opens of
// the same file with the same password share one connection (and its
// prepared statements), so that many data sources cost one connection.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens a database. `connect` is a Jet connect text; its "pwd=" part
    // (any case, see passwordOfConnect) is the password, none when absent.
    // A server address (isServerAddress) connects to PostgreSQL instead:
    // the server's own login applies (PGPASSWORD, ~/.pgpass) and the
    // connect text, `exclusive` and the file errors do not; errors 3151
    // (server not reached, login refused: 3031) and 3024 (no such database).
    // Exclusive opens hold an exclusive lock on the file until closed; a
    // file opened exclusively elsewhere fails with 3045 (3356 when this open
    // is the exclusive one). Errors: 3024 file not found, 3044 directory not
    // found, 3031 wrong or missing password, 3343 not a database.
    Database openDatabase(const std::string& path, bool exclusive = false, bool readOnly = false,
                          const std::string& connect = {});

    // Creates a new empty database (error 3204 when the file exists, 3044
    // when its directory is missing). On a server, connects to the
    // database, which the server's administrator has made. `locale` is the Jet collating text; a
    // "pwd=" part in it encrypts the new database. `options` (Jet format
    // version) is accepted and has no effect: there is one file format.
    Database createDatabase(const std::string& path, const std::string& locale = {},
                            std::int32_t options = 0);

    const EngineOptions& options() const { return options_; }

private:
    struct Pool;
    EngineOptions options_;
    std::unique_ptr<Pool> pool_;
};

// Whether a database name is a PostgreSQL connection address
// ("postgresql://user@host:port/dbname" or "postgres://...").
bool isServerAddress(std::string_view name);

// A wait for a database server ends at once, as a failure that stops the
// run, once `interrupted` says so (Ctrl-C of a batch run). For the process.
void stopServerWaitsWhen(std::function<bool()> interrupted);
// Where warnings of a server connection go (a connection in plain text off
// this machine); standard error unless set.
void setServerWarnings(std::function<void(const std::string&)> sink);

// The "pwd=" part of a Jet connect text; empty when there is none. It runs
// to the end of the text, less one closing ";", so that a key may hold any
// byte: callers put it last (connectWithKey, or prefix + "pwd=" + key + ";").
std::string passwordOfConnect(std::string_view connect);

// The connect text that opens a database with `key`: ";pwd=" + key + ";".
std::string connectWithKey(const std::string& key);

// A client file that opens neither with `key` nor (a client that has no key
// yet) without one is no database of ours: throws the error of the try with
// the key. A server address is left alone: connecting to it says as much.
void mustOpenAsClient(Engine& engine, const std::string& name, const std::string& key);

} // namespace zelsap
