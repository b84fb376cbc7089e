// The database server over TLS: a server of the test's own whose port
// speaks TLS only, with a CA and a certificate for "localhost" made by its
// script. verify-full with that CA connects; a certificate for another
// host name, another CA or no TLS at all are refused with a clear message,
// the last before any password is asked for.
#include "support/shell.h"

#include "values/runtime_error.h"
#include "data/database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zelsap::test {
namespace {

const std::string Script = std::string(ZELSAP_SOURCE_DIR) + "/tests/support/pg_server.sh";

class ServerTls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("ZELSAP_TEST_PG_TLS", "1", 1);
        started_ = new test::ServerScriptStart(test::startServerScript(Script, "zelsap-pg-tls"));
        ::unsetenv("ZELSAP_TEST_PG_TLS");
    }
    static void TearDownTestSuite()
    {
        if (!started_->dir.empty())
            test::stopServerScript(Script, started_->dir);
        delete started_;
        started_ = nullptr;
    }
    void SetUp() override
    {
        if (started_->status != 0)
            GTEST_SKIP() << (started_->output.empty() ? "kein PostgreSQL-Server mit TLS" : started_->output);
        ::setenv("PGPASSWORD", "zelsap-test", 1);
    }

    static std::string address(const std::string& host, const std::string& parameters)
    {
        return "postgresql://zelsap@" + host + ":" + started_->output + "/postgres?" + parameters;
    }
    static std::string ca() { return started_->dir + "/tls/ca.crt"; }

    static std::string refusal(const std::string& address)
    {
        Engine engine;
        try {
            engine.openDatabase(address).close();
        } catch (const RuntimeError& error) {
            return error.description();
        }
        return "verbunden";
    }

    static test::ServerScriptStart* started_;
};

test::ServerScriptStart* ServerTls::started_ = nullptr;

TEST_F(ServerTls, verifyFullWithTheOfficesCaConnectsEncrypted)
{
    Engine engine;
    Database db = engine.openDatabase(address("localhost", "sslmode=verify-full&sslrootcert=" + ca()));
    Recordset rs = db.openRecordset("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(rs.field("ssl").asBoolean());
}

TEST_F(ServerTls, whatVerifyFullOrTheServerRefusesIsSaidClearly)
{
    const struct {
        std::string address;
        std::string says;
    } cases[] = {
        {address("anderer-rechner.example", "hostaddr=127.0.0.1&sslmode=verify-full&sslrootcert=" + ca()),
         "gilt nicht für den Rechnernamen der Adresse"},
        {address("localhost", "sslmode=verify-full&sslrootcert=/etc/ssl/certs/ca-certificates.crt"),
         "nicht von der Zertifizierungsstelle (sslrootcert) beglaubigt"},
        {address("localhost", "sslmode=verify-full&sslrootcert=" + started_->dir + "/fehlt.crt"),
         "Die Datei der Zertifizierungsstelle (sslrootcert) fehlt"},
        // Without TLS the server refuses before it asks for the password.
        {address("127.0.0.1", "sslmode=disable"), "nur mit TLS"},
    };
    for (const auto& c : cases) {
        const std::string text = refusal(c.address);
        EXPECT_NE(text.find(c.says), std::string::npos) << c.address << ": " << text;
        EXPECT_EQ(text.find("zelsap-test"), std::string::npos) << text;
    }
}

// An address naming another machine without a word on TLS gets TLS
// checked in full; plain text only when the address asks for it, and then
// with a warning.
TEST_F(ServerTls, offThisMachineWithoutSslmodeTheCertificateIsCheckedInFull)
{
    // The name of another machine, reached here on loopback: the server's
    // certificate is for "localhost", so only a full check refuses it.
    const std::string elsewhere = address("anderer-rechner.example", "hostaddr=127.0.0.1&sslrootcert=" + ca());
    EXPECT_NE(refusal(elsewhere).find("gilt nicht für den Rechnernamen der Adresse"), std::string::npos)
        << refusal(elsewhere);
    EXPECT_EQ(refusal(address("localhost", "sslrootcert=" + ca())), "verbunden");

    std::vector<std::string> warnings;
    setServerWarnings([&](const std::string& text) { warnings.push_back(text); });
    const std::string plain = address("anderer-rechner.example", "hostaddr=127.0.0.1&sslmode=disable");
    refusal(plain);
    refusal(address("127.0.0.1", "sslmode=disable"));
    setServerWarnings({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unverschlüsselt"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("anderer-rechner.example"), std::string::npos) << warnings[0];
}

} // namespace
} // namespace zelsap::test
