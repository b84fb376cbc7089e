/*
 * One PostgreSQL server per test process, made on first use by shared(). The constructor reads the
 * port from a run-wide server's state file or starts its own through the script. The destructor
 * stops only a server it started, and newDatabase gives each test a database of its own.
 */
#include "support/files.h"
#include "support/pg_server.h"
#include "support/shell.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace zelsap::test {

namespace {

const std::string Script = std::string(ZELSAP_SOURCE_DIR) + "/tests/support/pg_server.sh";

} // namespace

PgServer& PgServer::shared()
{
    static PgServer server;
    return server;
}

PgServer::PgServer()
{
    ::setenv("PGPASSWORD", TestPgPassword.c_str(), 1);
    ::unsetenv("PGSERVICE");
    std::string state;
    // The state text is a port such as "5432" or "skip " followed by a reason.
    if (const char* file = std::getenv("ZELSAP_TEST_PG_STATE"); file && std::filesystem::exists(file)) {
        state = withoutTrailingBlanks(fileBytes(file));
    } else {
        const ServerScriptStart started = startServerScript(Script, "zelsap-pg");
        if (started.dir.empty()) {
            reason_ = "kein Ordner für den PostgreSQL-Server";
            return;
        }
        ownDir_ = started.dir;
        // A script that failed has its output turned into a skip reason.
        state = started.status == 0 ? started.output : "skip " + started.output;
    }
    if (state.rfind("skip ", 0) == 0 || state.empty()) {
        reason_ = state.empty() ? "kein PostgreSQL-Server für den Test" : state.substr(5);
        return;
    }
    // atoi gives 0 for text that is no number, which available() counts as no server.
    port_ = std::atoi(state.c_str());
    if (port_ <= 0)
        reason_ = "PostgreSQL-Server ohne Port: " + state;
}

PgServer::~PgServer()
{
    if (!ownDir_.empty())
        stopServerScript(Script, ownDir_);
}

std::string PgServer::address(const std::string& database) const
{
    return "postgresql://zelsap@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PgServer::newDatabase(const std::string& label)
{
    static int counter = 0;
    // In process 4242, the second call with label "Import Voll!" gives "t4242_2_import_voll_".
    // Only lower-case letters, digits and '_' remain, so the name needs no quoting.
    std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_";
    for (const char c : label)
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
    // Cut to 60 characters, under PostgreSQL's 63-byte identifier limit.
    name = name.substr(0, 60);
    PGconn* admin = PQconnectdb(address("postgres").c_str());
    const bool connected = PQstatus(admin) == CONNECTION_OK;
    // Holds the connection error when connecting fails; cleared only when CREATE DATABASE
    // succeeds.
    std::string error = PQerrorMessage(admin);
    if (connected) {
        PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        if (PQresultStatus(made) != PGRES_COMMAND_OK)
            error = PQresultErrorMessage(made);
        else
            error.clear();
        PQclear(made);
    }
    PQfinish(admin);
    if (!error.empty())
        throw std::runtime_error("Testdatenbank nicht angelegt: " + error);
    return address(name);
}

} // namespace zelsap::test
