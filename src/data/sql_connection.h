#pragma once
// One open SQLCipher connection with its prepared-statement cache and the
// file lock that makes "exclusive" mean something between processes.
// Internal to the data layer.
#include "values/runtime_error.h"
#include "values/variant.h"
#include "data/connection.h"
#include "data/jet_dialect.h"
#include "data/translation_cache.h"

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelsap {

struct OpenRequest {
    std::string path;
    std::string password;  // empty: no encryption
    bool exclusive = false;
    bool readOnly = false;
    bool create = false;   // the file must not exist yet
    // The file's own name is never followed as a link, and a file put in
    // its place while it is opened is refused (error 75): for files in a
    // folder others may write to (the work database).
    bool noLinks = false;
    std::int32_t cacheSizeKiB = 4096;
};

class Database;

// A failure after a file was replaced by its rewrite with a new key: the
// rewrite itself stands, the file opens with the new key only.
class AfterReplacementError : public RuntimeError {
public:
    explicit AfterReplacementError(const RuntimeError& error) : RuntimeError(error) {}
};

class SqlConnection : public Connection {
public:
    // Opens and checks the key at once (a wrong key shows only at the first
    // read). Jet errors 3024, 3044, 3031, 3343, 3045, 3356, 3204.
    static std::shared_ptr<SqlConnection> open(const OpenRequest& request);
    // Another connection to the same file and key, read only.
    std::shared_ptr<SqlConnection> openReader() const;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    bool isOpen() const override { return db_ != nullptr; }
    const std::string& name() const override { return request_.path; }
    sqlite3* handle() const;  // error 3420 when closed
    const OpenRequest& request() const { return request_; }
    void close() override;
    bool inTransaction() const override { return db_ && sqlite3_get_autocommit(db_) == 0; }

    const TranslatedSql& translate(std::string_view jetSql) override;
    std::int64_t execute(const TranslatedSql& sql) override;
    void load(Recordset::State& state) override;
    void write(Recordset::State& state) override;
    void setPassword(const std::string& oldPassword, const std::string& newPassword) override;

    // A prepared statement for the text, from the cache; parameters bound.
    // The statement is reset; callers step it and reset it again.
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<Variant>& parameters,
                          const TranslatedSql* context = nullptr);
    // Steps a statement to its end (rows are ignored); returns changes.
    std::int64_t run(sqlite3_stmt* statement, const TranslatedSql* context = nullptr);
    // Prepares, binds and runs a plain SQLite text (not cached).
    void runDirect(const std::string& sql, const std::vector<Variant>& parameters = {});

    // Only the file's owner may read or write it from now on (error 75 when
    // that cannot be set).
    void restrictToOwner();

    // True when SQLite's quick check finds the file whole. Never throws.
    bool isWhole() const;

    // The Jet error of a failed SQLite call on this connection.
    RuntimeError errorOf(int code, const TranslatedSql* context = nullptr) const;

    // Rewrites the file with another key into a scratch file beside it
    // (".NAME.zelsap-XXXXXX"), checks that every table holds the same rows,
    // syncs it and renames it over the file; on any failure up to the
    // rename the file stays as it was and the scratch file is removed, and
    // a failure after it is an AfterReplacementError. Scratch files of
    // rewrites that died are removed first. The connection is open again
    // afterwards.
    void rewriteWithPassword(const std::string& newPassword);
    // A long statement of this connection, and a rewrite before it replaces
    // the file, stop (as failed) once `cancelled` says so.
    void stopWhen(std::function<bool()> cancelled);

private:
    explicit SqlConnection(OpenRequest request);
    void openHandle();
    // Opens the handle, keys it with `key` (a passphrase or a raw key) and
    // reads the schema; returns that read's SQLite result.
    int openKeyed(const std::string& key);
    void clearCache();
    // Checks every page of an encrypted file before anything reads it, so
    // that a damaged page stops the caller at once, not half-way through
    // a run (error 3049 naming the page).
    void checkPages();
    // The first page whose MAC does not hold (0: none, or not encrypted),
    // and the error that names it.
    std::uint32_t damagedPage() const;
    RuntimeError damagedPageError(std::uint32_t page) const;
    // Closes the SQLite handle but keeps the file lock, so that nobody opens
    // the file while it is being replaced.
    void closeHandleKeepLock();
    // After the file was replaced: the lock moves to the new file, which is
    // opened with the request's (new) password.
    void reopenReplaced();

    OpenRequest request_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::function<bool()> cancelled_;
    TranslationCache translations_;
};

// Seams of the tests into a rewrite with a new key: `written` gets the
// path of the finished copy before it is compared with the original,
// `replaced` runs once the copy has replaced the file. Empty otherwise.
struct RewriteSeams {
    std::function<void(const std::string& copy)> written;
    std::function<void()> replaced;
};
RewriteSeams& rewriteSeams();

// The connection of a database on the embedded engine; error 3420 for a
// closed one or one on a server.
SqlConnection& embeddedConnection(const Database& db);

void bindParameter(sqlite3_stmt* statement, int index, const Variant& value);
// The ISO date text of a date as stored.
std::string storedDate(Date date);

} // namespace zelsap
