#include "data/sql_connection.h"

#include "files/output_folder.h"

#include "data/cipher_pages.h"
#include "data/client_columns.h"
#include "data/client_key.h"
#include "data/client_location.h"
#include "data/jet_error.h"
#include "data/database.h"
#include "data/derived_key.h"
#include "data/recordset_state.h"

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <strings.h>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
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

// The first bytes of a file; fewer when it is shorter.
std::string headOf(const std::string& path, std::size_t size)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), static_cast<std::streamsize>(size));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

bool plaintextHeader(const std::string& head) { return head.starts_with(std::string_view("SQLite format 3\0", 16)); }

// What a file of another kind is, told by its signature; empty when it has
// none we know. An encrypted database begins with random bytes, so the
// signatures are long enough not to be met by chance.
std::string foreignKind(const std::string& head)
{
    const auto at = [&](std::size_t offset, std::string_view bytes) {
        return head.size() >= offset + bytes.size() && head.compare(offset, bytes.size(), bytes) == 0;
    };
    if (at(4, "Standard Jet DB") || at(4, "Standard ACE DB"))
        return "eine Access-Datenbank (ein Mandant aus Access wird mit zelsap import-mdb übernommen)";
    if (at(257, "ustar"))
        return "ein tar-Archiv";
    if (at(0, "PK\x03\x04") || at(0, "PK\x05\x06"))
        return "ein ZIP-Archiv";
    if (at(0, "\x1f\x8b\x08"))
        return "ein gzip-Archiv";
    if (at(0, "BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9')
        return "ein bzip2-Archiv";
    if (at(0, std::string_view("\xfd" "7zXZ\0", 6)))
        return "ein xz-Archiv";
    if (at(0, "\x28\xb5\x2f\xfd"))
        return "ein zstd-Archiv";
    if (at(0, "7z\xbc\xaf\x27\x1c"))
        return "ein 7z-Archiv";
    if (at(0, "%PDF-"))
        return "ein PDF-Dokument";
    return {};
}

bool allZero(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// What the client tables of a database file without encryption lack, read
// without writing a byte (and without a lock of ours, which the caller may
// hold). Every table lacking when the file cannot be read.
std::vector<std::string> plainFileGaps(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    std::vector<std::string> gaps = missingClientColumns(
        [db](const std::string& table) -> std::optional<std::vector<std::string>> {
            sqlite3_stmt* statement = nullptr;
            // The names come from the client schema's list, never from outside.
            const std::string sql = "SELECT * FROM \"" + table + "\" WHERE 0";
            if (!db || sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK || !statement) {
                sqlite3_finalize(statement);
                return std::nullopt;
            }
            std::vector<std::string> names;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                names.emplace_back(sqlite3_column_name(statement, i));
            sqlite3_finalize(statement);
            return names;
        },
        false);
    sqlite3_close(db);
    return gaps;
}

// An encrypted database is a whole number of pages of at least 1 KiB; a
// file of any other size is no database whatever the key.
bool couldBeEncrypted(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size >= 1024 && size % 512 == 0;
}

// SQLite says "file is not a database" for a wrong key, for a damaged first
// page and for a file of another kind alike: the file's signature and the
// pages' MACs tell which it is.
RuntimeError notADatabase(const OpenRequest& request)
{
    const std::string& path = request.path;
    const bool keyed = !request.password.empty();
    const std::string head = headOf(path, 1024);
    if (plaintextHeader(head)) {
        // Only a client database without password may be given one (by the
        // caller); any other database is another program's, left as it is.
        const std::vector<std::string> gaps = plainFileGaps(path);
        if (lacksClientTables(gaps))
            return RuntimeError(jet_error::UnrecognizedFormat, notAClientDatabaseText(path));
        if (!gaps.empty())
            return RuntimeError(jet_error::ItemNotFound, missingClientColumnsText(gaps) + " (" + path + ")");
        return keyed ? jetError(jet_error::NotAValidPassword, {}, "die Mandantendatenbank " + path + " ist nicht verschlüsselt")
                     : jetError(jet_error::UnrecognizedFormat, path);
    }
    if (head.size() == 1024 && allZero(head))
        return RuntimeError(jet_error::DatabaseCorrupt, "Die Mandantendatenbank " + path +
                                                            " ist beschädigt: ihre erste Seite ist leer (nur Nullbytes).");
    if (const std::string kind = foreignKind(head); !kind.empty())
        return RuntimeError(jet_error::UnrecognizedFormat,
                            "Die Datei " + path + " ist keine Mandantendatenbank, sondern " + kind + "; sie bleibt, wie sie ist.");
    if (!couldBeEncrypted(path))
        return RuntimeError(jet_error::UnrecognizedFormat,
                            "Die Datei " + path + " ist keine Mandantendatenbank, oder sie ist beschädigt (abgeschnitten): "
                            "ihre Größe ist kein Vielfaches einer Seite.");
    if (!keyed)
        return jetError(jet_error::NotAValidPassword);
    if (anyPageAuthenticates(path, request.password))
        return jetError(jet_error::DatabaseCorrupt, path, "der Schlüssel passt, die erste Seite ist zerstört");
    return wrongKeyError(path, request.password);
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
    if (const std::string why = notARegularFile(request.path); !why.empty())
        throw RuntimeError(jet_error::CannotOpen, why + ".");
    if (fs::file_size(request.path, ec) == 0)
        throw jetError(jet_error::UnrecognizedFormat, request.path);
}

int takeLock(const OpenRequest& request)
{
    const int fd = ::open(request.path.c_str(), O_RDONLY | O_CLOEXEC | (request.noLinks ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ELOOP && request.noLinks)
            throw RuntimeError(jet_error::PathFileAccess, linkRefusal("Die Datei", request.path));
        throw jetError(jet_error::CannotOpen, request.path, std::strerror(errno));
    }
    if (::flock(fd, (request.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        throw jetError(request.exclusive ? jet_error::ExclusiveInUse : jet_error::FileInUse,
                       request.path);
    }
    return fd;
}

// A new file of a folder others may write to: made by us, exclusively,
// never through a link, before the engine opens it by name.
int createOwnFile(const OpenRequest& request)
{
    const int fd = ::open(request.path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            throw jetError(jet_error::DatabaseExists, request.path);
        throw jetError(jet_error::CannotOpen, request.path, std::strerror(errno));
    }
    if (::flock(fd, (request.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        throw jetError(jet_error::FileInUse, request.path);
    }
    return fd;
}

// Whether the name still is the file we hold, and no link.
bool nameIsFile(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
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
    else if (request.noLinks)
        connection->lockFd_ = createOwnFile(request);
    connection->openHandle();
    if (request.noLinks) {
        // No journal beside it, whose name could be a link too; and the file
        // the engine opened by name must be the one held.
        connection->runDirect("PRAGMA journal_mode = MEMORY");
        if (!nameIsFile(connection->lockFd_, request.path)) {
            connection->close();
            throw RuntimeError(jet_error::PathFileAccess,
                               "Die Datei " + request.path + " wurde beim Öffnen durch eine andere ersetzt; "
                               "ein Export schreibt nie durch einen Link.");
        }
    }
    if (request.create) {
        // Writes the header page, so that the new file is a database at once.
        connection->runDirect("PRAGMA user_version = 1");
        if (connection->lockFd_ < 0)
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
        if (primary == SQLITE_CORRUPT) {
            if (const std::uint32_t page = damagedPage(); page != 0)
                throw damagedPageError(page);
            throw jetError(jet_error::DatabaseCorrupt, request_.path, message);
        }
        throw jetError(jet_error::CannotOpen, request_.path, message);
    }
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(request_.cacheSizeKiB);
    sqlite3_exec(db_, cache.c_str(), nullptr, nullptr, nullptr);
    registerJetFunctions(db_);
    if (!request_.create && !request_.password.empty() && lockFd_ >= 0) {
        try {
            checkPages();
        } catch (...) {
            clearCache();
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
}

void SqlConnection::checkPages()
{
    // Once per process and state of the file: a run opens its client
    // several times, and reads of a file nobody changed find what the
    // first found.
    static std::mutex mutex;
    static std::set<std::string> whole;
    // The engine's shared lock, held meanwhile, keeps writers from changing
    // pages while they are read.
    if (sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return; // in use for writing: the reads themselves will tell
    }
    struct stat st {};
    std::string state;
    if (::fstat(lockFd_, &st) == 0)
        state = std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
                std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
    {
        std::lock_guard lock(mutex);
        if (!state.empty() && whole.count(state)) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            return;
        }
    }
    const std::uint32_t damaged = damagedPage();
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (damaged != 0)
        throw damagedPageError(damaged);
    std::lock_guard lock(mutex);
    if (!state.empty())
        whole.insert(state);
}

std::uint32_t SqlConnection::damagedPage() const
{
    DerivedKey key{};
    std::uint32_t damaged = 0;
    if (lockFd_ >= 0 && derivedKeyBytes(request_.path, request_.password, key))
        damaged = firstDamagedPage(lockFd_, key);
    OPENSSL_cleanse(key.data(), key.size());
    return damaged;
}

RuntimeError SqlConnection::damagedPageError(std::uint32_t page) const
{
    struct stat st {};
    const auto pages = lockFd_ >= 0 && ::fstat(lockFd_, &st) == 0 ? (st.st_size + 1023) / 1024 : 0;
    return RuntimeError(jet_error::DatabaseCorrupt, "Die Mandantendatenbank " + request_.path +
                                                        " ist beschädigt: ihre Seite " + std::to_string(page) + " von " +
                                                        std::to_string(pages) +
                                                        " ist zerstört (ihre Prüfsumme stimmt nicht). Bitte die "
                                                        "Sicherung zurückspielen.");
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
