#pragma once
// A PostgreSQL server of the tests' own (pg_server.sh beside this file):
// the one ctest starts for the whole run (its state file named by
// ZELSAP_TEST_PG_STATE), else one started for this process. The login
// "zelsap" with the test password is put into PGPASSWORD, so that this
// process and every program it starts log in as a user would.
#include <string>

namespace zelsap::test {

class PgServer {
public:
    static PgServer& shared();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // False when no server could be started here; skipReason() says why.
    bool available() const { return port_ > 0; }
    const std::string& skipReason() const { return reason_; }
    int port() const { return port_; }

    // A new empty database of its own; its address.
    std::string newDatabase(const std::string& label);
    // The address of a database on this server, for user "zelsap".
    std::string address(const std::string& database) const;

private:
    PgServer();
    int port_ = 0;
    std::string reason_;
    std::string ownDir_; // a server started for this process alone
};

inline const std::string TestPgPassword = "zelsap-test";

// Takes the tests' server, or skips the test with the reason it cannot start.
#define PG_SERVER_OR_SKIP(server)                                                                    \
    ::zelsap::test::PgServer& server = ::zelsap::test::PgServer::shared();                           \
    if (!server.available())                                                                         \
    GTEST_SKIP() << server.skipReason()

} // namespace zelsap::test
