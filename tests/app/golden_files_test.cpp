// The SAP files and protocols of a few clients, kept byte for byte under
// tests/app/golden: any change to what a run writes or prints shows in
// review as a diff of these files. ZELSAP_UPDATE_GOLDEN=1 writes them anew
// instead of comparing.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

namespace zelsap::test {
namespace {

bool updating()
{
    const char* value = std::getenv("ZELSAP_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

// The path after "LABEL: " in the program's summary.
std::string summaryPath(const std::string& out, const std::string& label)
{
    const std::smatch match = [&] {
        std::smatch m;
        std::regex_search(out, m, std::regex(label + ": (/[^\n]*)"));
        return m;
    }();
    return match.empty() ? std::string() : match[1].str();
}

void compareWithGolden(const std::string& name, const std::string& bytes)
{
    const auto file = goldenFolder() / name;
    if (updating()) {
        std::filesystem::create_directories(goldenFolder());
        writeFile(file, bytes);
        return;
    }
    const auto golden = goldenFile(name);
    ASSERT_TRUE(golden) << file << " fehlt; ZELSAP_UPDATE_GOLDEN=1 legt es an";
    EXPECT_EQ(bytes, *golden) << "anders als " << file;
}

// Runs the export and compares its SAP file and protocol text with the golden files NAME.txt, NAME.protokoll.txt.
void exportMatchesGolden(const std::string& name, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch)
{
    const ProgramResult e = zelsap(args, scratch);
    ASSERT_EQ(e.status, 0) << e.err;
    const std::string sap = summaryPath(e.out, "SAP-Datei");
    const std::string protocol = summaryPath(e.out, "Protokoll");
    ASSERT_FALSE(sap.empty() || protocol.empty()) << e.out;
    const auto bytes = readFile(sap);
    ASSERT_TRUE(bytes) << sap;
    compareWithGolden(name + ".txt", *bytes);
    compareWithGolden(name + ".protokoll.txt", withoutPrintDate(pdfText(protocol)));
}

// Items: Miete (10 %, wage code 815), Lift (no VAT, 816); Garage (817),
// Aufzug (819) and Heizung (818) at the tenant's rate; Heizung is placed for
// no object and takes a running number. Object 1 (status 03/2006) has
// tenants at 10 % and 20 %, a unit of kind 99, a rent change and two Aufzug
// rows of one start for the tenant at 20 %, the second stored at 10 %;
// object 2 (status 02/2006) a credit row, a Garage and a Heizung at two
// rates, and an Aufzug at 10 %: the last item of the grand totals, at two
// rates.
void smallClient(ClientFolder& m)
{
    m.item(1, "Miete", 10, "815");
    m.item(2, "Lift", 0, "816");
    m.item(3, "Garage", 99, "817");
    m.item(4, "Heizung", 99, "818");
    m.item(5, "Aufzug", 99, "819");
    m.object(1, "2006-03-31");
    m.object(2, "2006-02-28");
    for (int obj : {1, 2})
        for (int no : {1, 2, 3, 5})
            m.objectItem(obj, no, no);
    m.unit(1, 1, 1);
    m.tenant(1, 1, 1, "Huber Anna", "4711", 1, 10);
    m.unit(1, 2, 1);
    m.tenant(1, 2, 1, "Berger Karl", "4712", 0, 20);
    m.unit(1, 3, 1, 99);
    m.tenant(1, 3, 1, "Garagen GmbH", "4713", 1, 20);
    m.unit(2, 1, 1);
    m.tenant(2, 1, 1, "Maier Eva", "5001", 1, 20);
    m.unit(2, 2, 1);
    m.tenant(2, 2, 1, "Novak Jan", "5002", 1, 10);
    m.charge(1, 1, 1, 300, 10, "2006-01-01", "2099-12-31");
    m.charge(1, 1, 2, 20, 0, "2006-01-01", "2099-12-31");
    m.charge(1, 1, 4, 45.5, 10, "2006-01-01", "2099-12-31");
    m.charge(1, 2, 1, 410, 10, "2006-01-01", "2006-01-31");
    m.charge(1, 2, 1, 420, 10, "2006-02-01", "2099-12-31");
    m.charge(1, 2, 3, 60, 20, "2006-01-01", "2099-12-31");
    m.charge(1, 2, 5, 100, 20, "2006-01-01", "2099-12-31");
    m.charge(1, 2, 5, 50, 10, "2006-01-01", "2099-12-31");
    m.charge(1, 3, 3, 100, 20, "2006-01-01", "2099-12-31");
    m.charge(2, 1, 1, 250.55, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 1, 3, 70, 20, "2006-01-01", "2099-12-31");
    m.charge(2, 2, 1, -10, 10, "2006-02-01", "2099-12-31");
    m.charge(2, 2, 3, 40, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 1, 4, 30, 20, "2006-01-01", "2099-12-31");
    m.charge(2, 2, 4, 25, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 2, 5, 80, 10, "2006-01-01", "2099-12-31");
    m.account(600, 1, 2);
    m.account(600, 2);
    m.account(700, 1, 1);
}

TEST(GoldenFiles, DemoClient)
{
    const auto dir = freshFolder("app/golden_demo");
    const ProgramResult e = zelsap({"demo", (dir / "demo").string()}, dir);
    ASSERT_EQ(e.status, 0) << e.err;
    const auto sap = readFile(dir / "demo" / "transfer" / "wsasap.txt");
    ASSERT_TRUE(sap) << e.out;
    compareWithGolden("demo.txt", *sap);
    compareWithGolden("demo.protokoll.txt", withoutPrintDate(pdfText(dir / "demo" / "transfer" / "wsasap.pdf")));
}

TEST(GoldenFiles, SmallClientsInEveryPeriodModeAndForm)
{
    struct Fall {
        const char* name;
        std::vector<std::string> args;
    };
    const Fall cases[] = {
        {"standard_euro_gesamt", {"--euro", "--grand-totals", "--control-totals"}},
        {"monat_ats", {"--month", "02.06", "--no-euro", "--grand-totals", "--item-numbers"}},
        {"zeitraum", {"--period", "01.06-02.06", "--no-euro"}},
        {"konten_zeitraum", {"--accounts", "600-700", "--period", "01.06-02.06", "--euro", "--grand-totals"}},
    };
    for (const Fall& fall : cases) {
        SCOPED_TRACE(fall.name);
        // A fresh client each time: a run stores its boxes and corrects VAT rows.
        ClientFolder m(std::string("golden_") + fall.name, "2006-03-31");
        smallClient(m);
        m.close();
        std::vector<std::string> args = {"export", "--db", m.dbPath(), "--output-dir", m.transfer().string()};
        if (std::string(fall.name).starts_with("konten") == false)
            args.resize(3);
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        exportMatchesGolden(fall.name, args, m.dir());
    }
}

} // namespace
} // namespace zelsap::test
