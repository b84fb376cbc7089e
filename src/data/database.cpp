/*
 * Opens file and server databases through a per-engine pool and wraps the shared Connection in
 * Database handles. Engine::openDatabase chooses the engine by the name and takes the password
 * from the connect text. Shared writable opens of one file and password, or of one server address
 * and mode, get the same live connection. The pool holds weak references only, so it never keeps a
 * connection alive. Each Database operation first checks that its connection is still open.
 */
#include "data/database.h"

#include "data/jet_dialect.h"
#include "data/jet_error.h"
#include "data/recordset_open.h"
#include "data/recordset_state.h"
#include "data/postgres/pg_connection.h"
#include "data/sql_connection.h"

#include <filesystem>
#include <map>
#include <strings.h>

namespace zelsap {

std::string passwordOfConnect(std::string_view connect)
{
    for (std::size_t at = 0; at + 4 <= connect.size(); ++at) {
        if (::strncasecmp(connect.data() + at, "pwd=", 4) != 0)
            continue;
        // "pwd=" counts only at the start or after ";" or a space, so a part such as "xpwd=" is
        // passed over.
        if (at > 0 && connect[at - 1] != ';' && connect[at - 1] != ' ')
            continue;
        // The key is the last part, and any byte may be in it, a ";" too:
        // only the one ";" that closes the text is not the key's.
        std::string_view key = connect.substr(at + 4);
        // Example: ";pwd=a;b;" gives key "a;b;", and dropping the closing ";" leaves "a;b".
        if (key.ends_with(';'))
            key.remove_suffix(1);
        return std::string(key);
    }
    return {};
}

std::string connectWithKey(const std::string& key) { return ";pwd=" + key + ";"; }

void mustOpenAsClient(Engine& engine, const std::string& name, const std::string& key)
{
    if (isServerAddress(name))
        return;
    try {
        engine.openDatabase(name, false, true, connectWithKey(key)).close();
    } catch (const RuntimeError& withKey) {
        // ";PWD=" yields an empty password. If this open also fails, the error of the try with the
        // key is the one thrown.
        try {
            engine.openDatabase(name, false, true, ";PWD=").close();
        } catch (const RuntimeError&) {
            throw withKey;
        }
    }
}

// Shared opens of one file with one password share a connection.
struct Engine::Pool {
    // Keyed by path and password, or by mode and server address. An entry whose connection has
    // gone stays in the map until the same key is opened again and overwrites it.
    std::map<std::string, std::weak_ptr<Connection>> shared;
};

Engine::Engine(EngineOptions options) : options_(options), pool_(std::make_unique<Pool>()) {}
Engine::~Engine() = default;

bool isServerAddress(std::string_view name)
{
    return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

Database Engine::openDatabase(const std::string& path, bool exclusive, bool readOnly, const std::string& connect)
{
    if (isServerAddress(path)) {
        // Read-only and writable server opens of one address are pooled apart, so a read-only
        // caller never gets a writable connection.
        const std::string key = std::string(readOnly ? "r\n" : "w\n") + path;
        if (auto existing = pool_->shared[key].lock(); existing && existing->isOpen())
            return Database(existing);
        std::shared_ptr<Connection> connection = PgConnection::open(path, readOnly);
        pool_->shared[key] = connection;
        return Database(connection);
    }
    OpenRequest request;
    request.path = path;
    request.password = passwordOfConnect(connect);
    request.exclusive = exclusive;
    request.readOnly = readOnly;
    request.cacheSizeKiB = options_.cacheSizeKiB;
    // Exclusive and read-only file opens bypass the pool: each gets a connection of its own.
    if (exclusive || readOnly)
        return Database(SqlConnection::open(request));

    std::error_code ec;
    // Canonicalising lets two spellings of one path share. The password is part of the key, so
    // another password gives another connection.
    const std::string key = std::filesystem::weakly_canonical(path, ec).string() + '\n' + request.password;
    // The file must still exist at the path. A file deleted meanwhile is opened anew rather than
    // served from the old connection.
    if (auto existing = pool_->shared[key].lock(); existing && existing->isOpen() && std::filesystem::exists(path, ec))
        return Database(existing);
    auto connection = SqlConnection::open(request);
    pool_->shared[key] = connection;
    return Database(connection);
}

Database Engine::createDatabase(const std::string& path, const std::string& locale, std::int32_t)
{
    if (isServerAddress(path))
        return Database(PgConnection::open(path, false));
    OpenRequest request;
    request.path = path;
    request.password = passwordOfConnect(locale);
    request.create = true;
    request.cacheSizeKiB = options_.cacheSizeKiB;
    return Database(SqlConnection::open(request));
}

Database::Database() = default;
Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
Database::~Database() = default;
Database::Database(const Database&) = default;
Database& Database::operator=(const Database&) = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

namespace {
// A default-made or closed Database fails here with the ObjectInvalid error instead of
// dereferencing nothing.
Connection& openConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection || !connection->isOpen())
        throw jetError(jet_error::ObjectInvalid);
    return *connection;
}
} // namespace

bool Database::isOpen() const { return connection_ && connection_->isOpen(); }

const std::string& Database::name() const
{
    static const std::string none;
    return connection_ ? connection_->name() : none;
}

bool Database::onServer() const { return connection_ && connection_->dialect() == SqlDialect::Postgres; }

bool Database::inTransaction() const { return connection_ && connection_->inTransaction(); }

void Database::execute(std::string_view jetSql)
{
    Connection& connection = openConnection(connection_);
    // Any execute counts as a write here, whatever the statement, so the one-time wait runs before
    // the first of them.
    connection.beforeWriting();
    recordsAffected_ = connection.execute(connection.translate(jetSql));
}

std::int64_t Database::recordsAffected() const { return recordsAffected_; }

Recordset Database::openRecordset(std::string_view jetSql)
{
    return openRecordsetOn(connection_, openConnection(connection_).translate(jetSql));
}

void Database::openRecordsetInto(Recordset& rs, std::string_view jetSql)
{
    Connection& connection = openConnection(connection_);
    const TranslatedSql& sql = connection.translate(jetSql);
    Recordset::State* state = rs.state();
    // Same connection and same translated text: only the parameters, which carry the new literals,
    // are swapped in, and the prepared statement is loaded again.
    if (state && state->connection == connection_ && state->sql.sql == sql.sql) {
        state->sql.parameters = sql.parameters;
        state->load();
        return;
    }
    rs = openRecordsetOn(connection_, sql);
}

void Database::setPassword(const std::string& oldPassword, const std::string& newPassword)
{
    openConnection(connection_).setPassword(oldPassword, newPassword);
}

void Database::close() { connection_.reset(); }

Database Database::openReader() const
{
    const Connection& connection = openConnection(connection_);
    if (onServer())
        return Database(PgConnection::open(connection.name(), true));
    // Off a server, the connection is treated as an SqlConnection, whose openReader opens the
    // separate read-only connection.
    return Database(static_cast<const SqlConnection&>(connection).openReader());
}

void Database::waitBeforeWriting(std::function<void()> wait)
{
    openConnection(connection_).waitBeforeWriting(std::move(wait));
}

} // namespace zelsap
