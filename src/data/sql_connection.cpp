#include "data/sql_connection.h"

#include "data/cipher_pages.h"
#include "data/client_key.h"
#include "data/jet_error.h"
#include "data/database.h"
#include "data/derived_key.h"
#include "data/recordset_state.h"

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <strings.h>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zelsap {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t StatementCacheLimit = 512;

std::string directoryOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool plaintextHeader(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// An encrypted database is a whole number of pages of at least 1 KiB; a
// file of any other size is no database whatever the key.
bool couldBeEncrypted(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size >= 1024 && size % 512 == 0;
}

// SQLite says "file is not a database" both for a wrong key and for a
// damaged first page: the pages' MACs tell which it is.
RuntimeError notADatabase(const OpenRequest& request)
{
    const bool keyed = !request.password.empty();
    // A database without password, opened with one: the caller may give it one.
    if (plaintextHeader(request.path))
        return keyed ? jetError(jet_error::NotAValidPassword) : jetError(jet_error::UnrecognizedFormat, request.path);
    if (!couldBeEncrypted(request.path))
        return jetError(jet_error::UnrecognizedFormat, request.path);
    if (!keyed)
        return jetError(jet_error::NotAValidPassword);
    if (anyPageAuthenticates(request.path, request.password))
        return jetError(jet_error::DatabaseCorrupt, request.path, "der Schlüssel passt, die erste Seite ist zerstört");
    return wrongKeyError(request.path, request.password);
}

void checkPath(const OpenRequest& request)
{
    const std::string dir = directoryOf(request.path);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw jetError(jet_error::PathNotFound, dir);
    const bool exists = fs::exists(request.path, ec);
    if (request.create) {
        if (exists)
            throw jetError(jet_error::DatabaseExists, request.path);
        return;
    }
    if (!exists)
        throw jetError(jet_error::FileNotFound, request.path);
    if (!fs::is_regular_file(request.path, ec))
        throw jetError(jet_error::CannotOpen, request.path);
    if (fs::file_size(request.path, ec) == 0)
        throw jetError(jet_error::UnrecognizedFormat, request.path);
}

int takeLock(const OpenRequest& request)
{
    const int fd = ::open(request.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw jetError(jet_error::CannotOpen, request.path, std::strerror(errno));
    if (::flock(fd, (request.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        throw jetError(request.exclusive ? jet_error::ExclusiveInUse : jet_error::FileInUse,
                       request.path);
    }
    return fd;
}

} // namespace

std::string storedDate(Date date) { return date.toIso(); }

void bindParameter(sqlite3_stmt* statement, int index, const Variant& value)
{
    using K = Variant::Kind;
    switch (value.kind()) {
    case K::Empty:
    case K::Null: sqlite3_bind_null(statement, index); break;
    case K::Boolean: sqlite3_bind_int(statement, index, value.asBoolean() ? 1 : 0); break;
    case K::Byte:
    case K::Integer:
    case K::Long: sqlite3_bind_int64(statement, index, value.asLong()); break;
    case K::Currency: sqlite3_bind_double(statement, index, value.asCurrency().toDouble()); break;
    case K::Double: sqlite3_bind_double(statement, index, value.asDouble()); break;
    case K::Date: {
        const std::string iso = storedDate(value.asDate());
        sqlite3_bind_text(statement, index, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    case K::String: {
        const std::string text = value.asText();
        sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case K::IntegerArray: throwTypeMismatch("Datenfeld als Feldwert");
    }
}

SqlConnection::SqlConnection(OpenRequest request)
    : request_(std::move(request)), translations_(SqlDialect::Sqlite)
{
}

std::shared_ptr<SqlConnection> SqlConnection::open(const OpenRequest& request)
{
    checkPath(request);
    std::shared_ptr<SqlConnection> connection(new SqlConnection(request));
    if (!request.create)
        connection->lockFd_ = takeLock(request);
    connection->openHandle();
    if (request.create) {
        // Writes the header page, so that the new file is a database at once.
        connection->runDirect("PRAGMA user_version = 1");
        connection->lockFd_ = takeLock(request);
    }
    return connection;
}

std::shared_ptr<SqlConnection> SqlConnection::openReader() const
{
    OpenRequest request = request_;
    request.readOnly = true;
    request.exclusive = false;
    request.create = false;
    return open(request);
}

int SqlConnection::openKeyed(const std::string& key)
{
    int flags = request_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (request_.create)
        flags |= SQLITE_OPEN_CREATE;
    // A connection lives on the thread that opened it (the protocol's drawing
    // thread never reads data): SQLite's lock around every call buys nothing.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(request_.path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "";
        sqlite3_close(db);
        throw jetError(jet_error::CannotOpen, request_.path, message);
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    if (!key.empty())
        sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
    // Read the schema now: a wrong key is noticed here and nowhere earlier.
    return sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

void SqlConnection::openHandle()
{
    struct WipedKey {
        std::string text;
        ~WipedKey() { OPENSSL_cleanse(text.data(), text.size()); }
    };
    const WipedKey rawKey{request_.create ? std::string() : rawKeyFor(request_.path, request_.password)};
    int check = openKeyed(rawKey.text.empty() ? request_.password : rawKey.text);
    if (!rawKey.text.empty() && (check & 0xff) == SQLITE_NOTADB) {
        // The file changed between reading its salt and opening it, or is
        // damaged: the passphrase decides, and its errors are the ones told.
        forgetRawKey(request_.path, request_.password);
        sqlite3_close(db_);
        db_ = nullptr;
        check = openKeyed(request_.password);
    }
    if (check != SQLITE_OK) {
        const int primary = check & 0xff;
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        if (primary == SQLITE_NOTADB)
            throw notADatabase(request_);
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw jetError(jet_error::FileInUse, request_.path, message);
        if (primary == SQLITE_CORRUPT)
            throw jetError(jet_error::DatabaseCorrupt, request_.path, message);
        throw jetError(jet_error::CannotOpen, request_.path, message);
    }
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(request_.cacheSizeKiB);
    sqlite3_exec(db_, cache.c_str(), nullptr, nullptr, nullptr);
    registerJetFunctions(db_);
}

SqlConnection::~SqlConnection() { close(); }

void SqlConnection::clearCache()
{
    for (auto& [text, statement] : cache_)
        sqlite3_finalize(statement);
    cache_.clear();
}

void SqlConnection::close()
{
    clearCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void SqlConnection::restrictToOwner()
{
    // Through the open file, which is the one SQLite writes, whatever its name leads to now.
    if (lockFd_ < 0 || ::fchmod(lockFd_, S_IRUSR | S_IWUSR) != 0)
        throw jetError(jet_error::PathFileAccess, request_.path, std::strerror(errno));
}

void SqlConnection::closeHandleKeepLock()
{
    clearCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlConnection::reopenReplaced()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    request_.create = false;
    lockFd_ = takeLock(request_);
    openHandle();
}

sqlite3* SqlConnection::handle() const
{
    if (!db_)
        throw jetError(jet_error::ObjectInvalid);
    return db_;
}

const TranslatedSql& SqlConnection::translate(std::string_view jetSql) { return translations_.translate(jetSql); }

std::int64_t SqlConnection::execute(const TranslatedSql& sql) { return run(prepare(sql.sql, sql.parameters, &sql), &sql); }

void SqlConnection::load(Recordset::State& state) { state.loadSqlite(); }

void SqlConnection::write(Recordset::State& state) { state.writeSqlite(); }

void SqlConnection::setPassword(const std::string& oldPassword, const std::string& newPassword)
{
    if (oldPassword != request_.password)
        throw jetError(jet_error::NotAValidPassword);
    if (!request_.exclusive)
        throw jetError(jet_error::ExclusiveInUse, request_.path);
    rewriteWithPassword(newPassword);
}

bool SqlConnection::isWhole() const
{
    if (!db_)
        return false;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    const unsigned char* verdict =
        statement && sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    const bool whole = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(statement);
    return whole;
}

SqlConnection& embeddedConnection(const Database& db)
{
    auto* connection = dynamic_cast<SqlConnection*>(db.connection().get());
    if (!connection || !connection->isOpen())
        throw jetError(jet_error::ObjectInvalid);
    return *connection;
}

sqlite3_stmt* SqlConnection::prepare(const std::string& sql, const std::vector<Variant>& parameters,
                                     const TranslatedSql* context)
{
    sqlite3* db = handle();
    sqlite3_stmt* statement = nullptr;
    if (const auto found = cache_.find(sql); found != cache_.end()) {
        statement = found->second;
    } else {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
        if (rc != SQLITE_OK)
            throw errorOf(rc, context);
        if (!statement)
            throw jetError(jet_error::SqlSyntax, {}, "leere Anweisung");
        // SQLite prepares the first statement only: anything after it would
        // be dropped without a word.
        const std::string_view rest(tail, static_cast<std::size_t>(sql.c_str() + sql.size() - tail));
        if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            sqlite3_finalize(statement);
            throw jetError(jet_error::CharactersAfterEnd);
        }
        if (cache_.size() >= StatementCacheLimit)
            clearCache();
        cache_.emplace(sql, statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(parameters.size()))
        throw jetError(jet_error::TooFewParameters);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        bindParameter(statement, static_cast<int>(i + 1), parameters[i]);
    return statement;
}

std::int64_t SqlConnection::run(sqlite3_stmt* statement, const TranslatedSql* context)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        RuntimeError error = errorOf(rc, context);
        sqlite3_reset(statement);
        throw error;
    }
    sqlite3_reset(statement);
    return sqlite3_changes(db_);
}

void SqlConnection::runDirect(const std::string& sql, const std::vector<Variant>& parameters)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(handle(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        throw errorOf(rc);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        bindParameter(statement, static_cast<int>(i + 1), parameters[i]);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) {
        RuntimeError error = errorOf(step);
        sqlite3_finalize(statement);
        throw error;
    }
    sqlite3_finalize(statement);
}

} // namespace zelsap
