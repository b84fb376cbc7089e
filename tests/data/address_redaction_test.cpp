// No password of a server address in any message: the redaction itself,
// and the engine's messages about addresses libpq cannot parse or reach.
#include "data/address_redaction.h"
#include "data/database.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(AddressRedaction, everyPasswordPartIsReplacedAndTheRestKept)
{
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"postgresql://hv:Geheim-4711@server/mandant", "postgresql://hv:***@server/mandant"},
        {"POSTGRES://hv:Ge:he@im@server:5432/m?sslmode=require", "POSTGRES://hv:***@server:5432/m?sslmode=require"},
        {"postgresql://hv:Geheim-4711@[::1/m1", "postgresql://hv:***@[::1/m1"},
        {"postgresql://hv@server/m?sslpassword=Geheim&sslmode=require",
         "postgresql://hv@server/m?sslpassword=***&sslmode=require"},
        {"postgresql://server/m?PassWord=Geheim", "postgresql://server/m?PassWord=***"},
        {"postgresql://server/m?pass%77ord=Gehe%69m", "postgresql://server/m?pass%77ord=***"},
        {"host=server password = 'Geh eim\\' x' dbname=m", "host=server password = *** dbname=m"},
        {"host=server SSLPASSWORD=Geheim dbname=m", "host=server SSLPASSWORD=*** dbname=m"},
        {"Verbindung zum Datenbankserver 'postgresql://s/m?sslpassword=Geheim' fehlgeschlagen.",
         "Verbindung zum Datenbankserver 'postgresql://s/m?sslpassword=***' fehlgeschlagen."},
        {"postgresql://hv:Geh eim'x@server/m", "postgresql://hv:***@server/m"},
        {"postgresql://hv@server/mandant", "postgresql://hv@server/mandant"},
        // The colon itself percent-encoded: what follows was meant as a password.
        {"postgresql://hv%3AGeheim-4711@server/mandant", "postgresql://hv%3A***@server/mandant"},
        {"postgresql://hv%3aGeheim-4711@server/mandant", "postgresql://hv%3a***@server/mandant"},
        {"hv/mandant.db", "hv/mandant.db"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redactedAddress(c.text), c.shown) << c.text;
}

TEST(AddressRedaction, aPieceOfTheAddressQuotedAloneIsReplacedToo)
{
    const std::string address = "postgresql://hv@server/m?password=Geheim-4711%zz";
    EXPECT_EQ(redactedAddress("invalid percent-encoded token: \"Geheim-4711%zz\"", address),
              "invalid percent-encoded token: \"***\"");
    EXPECT_EQ(redactedAddress("Kennwort Geheim-4711 falsch", "postgresql://hv:Geheim%2D4711@server/m"),
              "Kennwort *** falsch");
    // An escape at the very end of the password is undone like any other.
    EXPECT_EQ(redactedAddress("Kennwort Geheim! falsch", "postgresql://hv:Geheim%21@server/m"), "Kennwort *** falsch");
    EXPECT_EQ(redactedAddress("Benutzer hv:Geheim-4711 unbekannt", "postgresql://hv%3AGeheim-4711@server/m"),
              "Benutzer hv:*** unbekannt");
}

TEST(AddressRedaction, theEngineNeverShowsThePasswordOfAnAddressItCannotUse)
{
    const std::string secret = "Geheim-4711";
    const std::string addresses[] = {
        "postgresql://hv:" + secret + "@[::1/m1",
        "postgresql://hv@[::1]/m?password=" + secret + "%zz",
        "postgresql://hv@127.0.0.1:1/m?sslpassword=" + secret,
        "postgresql://hv@127.0.0.1:1/m?sslpassword=" + secret + "%zz",
        "postgresql://hv:" + secret + "@127.0.0.1:1/m?sslmode=disable&connect_timeout=x",
        "postgresql://hv%3A" + secret + "@127.0.0.1:1/m",
    };
    for (const std::string& address : addresses) {
        Engine engine;
        try {
            engine.openDatabase(address);
            ADD_FAILURE() << "opened " << address;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), jet_error::ConnectionFailed) << error.description();
            EXPECT_EQ(error.description().find(secret), std::string::npos) << error.description();
            EXPECT_EQ(error.description().find("Geheim"), std::string::npos) << error.description();
        }
    }
    // libpq knows its schemes in small letters only: this one names a file.
    Engine engine;
    try {
        engine.openDatabase("PostgreSQL://hv:" + secret + "@server/m");
        ADD_FAILURE() << "opened";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.description().find(secret), std::string::npos) << error.description();
    }
}

} // namespace
} // namespace zelsap::test
