// A trial run is the real run with its writes held back: its protocol is
// the real run's page for page, but for "PROBELAUF", and the client
// database is as it was.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include "data/client_connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace zelsap::test {
namespace {

// The lines of the trial's protocol that are not the real run's, each with
// the real run's line beside it; a title line may differ by "PROBELAUF" only.
std::vector<std::string> differences(const std::string& probe, const std::string& real)
{
    const std::vector<std::string> p = lines(probe);
    const std::vector<std::string> e = lines(real);
    std::vector<std::string> other;
    if (p.size() != e.size())
        other.push_back("Zeilen: " + std::to_string(p.size()) + " gegen " + std::to_string(e.size()));
    for (std::size_t i = 0; i < std::min(p.size(), e.size()); ++i) {
        if (p[i] == e[i])
            continue;
        std::string without = p[i];
        if (const auto place = without.find("PROBELAUF"); place != std::string::npos) {
            auto end = place + std::string("PROBELAUF").size();
            while (end < without.size() && without[end] == ' ')
                ++end;
            without.erase(place, end - place);
            if (squeezed(without) == squeezed(e[i]))
                continue;
        }
        other.push_back(p[i] + "  |  " + e[i]);
    }
    return other;
}

struct Fall {
    const char* name;
    std::function<void(ClientFolder&)> client;
    std::vector<std::string> args;
    // Charge rows left at a rate other than their item's once the real run is done: none.
    const char* wrongRecords;
    // The real run's object totals, squeezed; not compared when empty. Trial
    // and real run could agree on a wrong rate, so the rate is checked too.
    std::vector<std::string> objectTotals;
};

// Aufzug (the tenant's rate) has two rows of one start for the tenant at
// 20 %, the second stored at 10 %; Heizung is placed for no object and
// takes a running number, stored at 10 % for a tenant at 20 %.
void twoRecordsOneKey(ClientFolder& m)
{
    m.item(1, "Miete", 10, "815");
    m.item(4, "Heizung", 99, "818");
    m.item(5, "Aufzug", 99, "819");
    for (int obj : {1, 2}) {
        m.object(obj, "2006-03-31");
        m.objectItem(obj, 1, 1);
        m.objectItem(obj, 5, 5);
        m.unit(obj, 1, 1);
        m.tenant(obj, 1, 1, "Huber Anna", std::to_string(4700 + obj * 10 + 1), 1, 20);
        m.unit(obj, 2, 1);
        m.tenant(obj, 2, 1, "Berger Karl", std::to_string(4700 + obj * 10 + 2), 1, 10);
        m.charge(obj, 1, 5, 100, 20, "2006-01-01", "2099-12-31");
        m.charge(obj, 1, 5, 50, 10, "2006-01-01", "2099-12-31");
        m.charge(obj, 1, 4, 30, 10, "2006-01-01", "2099-12-31");
        m.charge(obj, 2, 4, 20, 10, "2006-01-01", "2099-12-31");
        m.charge(obj, 2, 1, 300, 10, "2006-01-01", "2099-12-31");
    }
}

// Only the first of three units needs a VAT correction: Miete (10 %)
// stored at 20 %.
void correctionOnlyBeforeTheLastUnit(ClientFolder& m)
{
    m.item(1, "Miete", 10, "815");
    m.item(2, "Lift", 0, "816");
    m.object(1, "2006-03-31");
    m.objectItem(1, 1, 1);
    m.objectItem(1, 2, 2);
    for (int be = 1; be <= 3; ++be) {
        m.unit(1, be, 1);
        m.tenant(1, be, 1, "Mieter " + std::to_string(be), std::to_string(4710 + be), 1, 10);
        m.charge(1, be, 1, 291.87 + be, be == 1 ? 20 : 10, "2006-01-01", "2099-12-31");
        m.charge(1, be, 2, 12.5, 0, "2006-01-01", "2099-12-31");
    }
}

TEST(TrialRun, PrintsTheRealRunsPagesAndLeavesTheClientAsItWas)
{
    std::vector<Fall> cases;
    for (const auto& [mode, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"standard", {}}, {"monat", {"--month", "02.06"}}, {"zeitraum", {"--period", "01.06-03.06"}}}) {
        cases.push_back({"zwei_saetze", twoRecordsOneKey, args,
                          "VoPoBeNr = 1 AND VoPoNr IN (4, 5) AND VoPoMwstProzent <> 20", {}});
        // The first unit's rent is at 10 % in the totals as in its own block.
        const std::vector<std::string> totals =
            mode != "zeitraum"
                ? std::vector<std::string>{"Miete 881,61 88,17 10 969,78 Nutzfläche 150,00",
                                           "Lift 37,50 0,00 00 37,50 Nutzfläche 150,00",
                                           "Objekt gesamt: 919,11 88,17 1.007,28"}
                : std::vector<std::string>{"Miete 2.644,83 264,51 10 2.909,34 Nutzfläche 150,00",
                                           "Lift 112,50 0,00 00 112,50 Nutzfläche 150,00",
                                           "Objekt gesamt: 2.757,33 264,51 3.021,84"};
        cases.push_back(
            {"erste_einheit", correctionOnlyBeforeTheLastUnit, args, "VoPoNr = 1 AND VoPoMwstProzent <> 10", totals});
    }
    int no = 0;
    for (const Fall& fall : cases) {
        const std::string name = std::string("probelauf_") + fall.name + "_" + std::to_string(no++);
        SCOPED_TRACE(name + (fall.args.empty() ? "" : " " + fall.args.back()));
        ClientFolder m(name, "2006-03-31");
        fall.client(m);
        m.close();
        std::vector<std::string> args = {"export", "--db", m.dbPath(), "--grand-totals", "--quiet"};
        args.insert(args.end(), fall.args.begin(), fall.args.end());

        const auto before = readFile(m.dbPath());
        std::vector<std::string> probeArgs = args;
        probeArgs.push_back("--dry-run");
        const ProgramResult probe = zelsap(probeArgs, m.dir());
        ASSERT_EQ(probe.status, 0) << probe.err;
        EXPECT_EQ(readFile(m.dbPath()), before) << "der Probelauf hat die Mandantendatenbank geändert";

        const ProgramResult real = zelsap(args, m.dir());
        ASSERT_EQ(real.status, 0) << real.err;
        const std::string probeText = pdfText(m.transfer() / "wsasap-probelauf.pdf");
        const std::string realText = pdfText(m.transfer() / "wsasap.pdf");
        ASSERT_NE(probeText.find("PROBELAUF"), std::string::npos);
        EXPECT_EQ(differences(probeText, realText), std::vector<std::string>{});
        if (!fall.objectTotals.empty()) {
            EXPECT_EQ(objectTotals(pdfLines(m.transfer() / "wsasap.pdf")), fall.objectTotals);
        }
        // The real run corrected every row of a key, not only the first.
        Engine engine;
        Database d = engine.openDatabase(m.dbPath(), false, true, ";pwd=" + databasePassword());
        EXPECT_EQ(d.openRecordset(std::string("SELECT VoPoObjNr FROM Vorschreibungen WHERE ") + fall.wrongRecords)
                      .recordCount(),
                  0);
        d.close();
    }
}

} // namespace
} // namespace zelsap::test
