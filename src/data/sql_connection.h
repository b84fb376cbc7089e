#pragma once
// One open SQLCipher connection with its prepared-statement cache and the
// file lock that makes "exclusive" mean something between processes.
// Internal to the data layer.
#include "common/runtime_error.h"
#include "common/variant.h"
#include "data/jet_dialect.h"

#include <sqlcipher/sqlite3.h>

#include <cstdint>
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
    std::int32_t cacheSizeKiB = 4096;
};

class SqlConnection {
public:
    // Opens and checks the key at once (a wrong key shows only at the first
    // read). Jet errors 3024, 3044, 3031, 3343, 3045, 3356, 3204.
    static std::shared_ptr<SqlConnection> open(const OpenRequest& request);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const;  // error 3420 when closed
    const OpenRequest& request() const { return request_; }
    void close();

    // The dialect's translation of a Jet text, remembered: the same texts
    // come again and again (one per unit or charge row).
    const TranslatedSql& translate(std::string_view jetSql);

    // A prepared statement for the text, from the cache; parameters bound.
    // The statement is reset; callers step it and reset it again.
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<Variant>& parameters,
                          const TranslatedSql* context = nullptr);
    // Steps a statement to its end (rows are ignored); returns changes.
    std::int64_t run(sqlite3_stmt* statement, const TranslatedSql* context = nullptr);
    // Prepares, binds and runs a plain SQLite text (not cached).
    void runDirect(const std::string& sql, const std::vector<Variant>& parameters = {});

    // The Jet error of a failed SQLite call on this connection.
    RuntimeError errorOf(int code, const TranslatedSql* context = nullptr) const;

    // Rewrites the file with another key into a new file that replaces the
    // old one when complete; the connection is open again afterwards.
    void rewriteWithPassword(const std::string& newPassword);

private:
    explicit SqlConnection(OpenRequest request);
    void openHandle();
    void clearCache();

    OpenRequest request_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::unordered_map<std::string, TranslatedSql> translations_;
    // Translations by the shape of their text; empty for a shape whose
    // texts must each be translated.
    std::unordered_map<std::string, std::optional<TranslatedSql>> shapes_;
    std::string shape_;              // scratch of translate
    std::vector<Variant> literals_;  // scratch of translate
};

void bindParameter(sqlite3_stmt* statement, int index, const Variant& value);
// The ISO date text of a date as stored.
std::string storedDate(Date date);

} // namespace zelsap
