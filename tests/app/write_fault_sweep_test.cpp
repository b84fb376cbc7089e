// The demo export failing at each write in turn: of the SAP file, the
// protocol, the work database and the client database. Whichever write of
// an output fails, the run ends with 1 and one report, and the files of the
// earlier run and the client database are as they were, apart from what the
// run had committed before the failure. A setting that cannot be stored is
// no output: it is reported and the run goes on, ending with 3. And the run killed between
// the renames that put its files in place.
#include "support/database_content.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/test_name.h"

#include "data/client_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Options that differ from the demo's stored settings, so that the run
// writes the client database too.
const std::vector<std::string> Options = {"--euro", "--leer", "--no-dispatch-address"};

// At most this many failing writes per database are tried, spread evenly
// from the first to the last, so that the sweep stays fast enough for CI.
constexpr int AtMostAttempts = 20;

std::size_t reports(const std::string& err)
{
    std::size_t n = 0;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        n += line.rfind("Fehler ", 0) == 0;
    return n;
}

std::vector<int> sample(int count)
{
    std::vector<int> n;
    for (int i = 0; i < std::min(count, AtMostAttempts); ++i)
        n.push_back(count <= AtMostAttempts ? i + 1 : 1 + i * (count - 1) / (AtMostAttempts - 1));
    return n;
}

class WriteFaultSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto top = freshFolder("app/reihe_" + testName());
        dir_ = top / "demo";
        ASSERT_EQ(zelsap({"demo", dir_.string()}, top).status, 0);
        client_ = fileBytes(db());
        sap_ = fileBytes(sapPath());
        pdf_ = fileBytes(pdfPath());
        before_ = databaseContent(db(), databasePassword());
        ASSERT_EQ(before_.integrity, "ok");
        const ProgramResult e = runExport();
        ASSERT_EQ(e.status, 0) << e.err;
        after_ = databaseContent(db(), databasePassword());
        ASSERT_NE(after_.tables, before_.tables) << "the run writes no settings";
        reset();
    }

    std::string db() const { return (dir_ / "mandant.db").string(); }
    std::string wrk() const { return (dir_ / "TEMP" / "WRK1.db").string(); }
    std::string sapPath() const { return (dir_ / "transfer" / "wsasap.txt").string(); }
    std::string pdfPath() const { return (dir_ / "transfer" / "wsasap.pdf").string(); }

    ProgramResult runExport(const std::vector<std::string>& with = {}) const
    {
        std::vector<std::string> args = {"export", "--db", db()};
        args.insert(args.end(), Options.begin(), Options.end());
        return zelsap(args, dir_, {}, with);
    }

    // The same run with the Nth write or sync of the database failing, as
    // on a full disk; n = 0 counts them.
    ProgramResult databaseError(const std::string& database, int n) const
    {
        return runExport({"LD_PRELOAD=" ZELSAP_FAULT_PRELOAD, "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                            "ZELSAP_TEST_VFS_FILES=" + database, "ZELSAP_TEST_VFS_FAIL_AT=" + std::to_string(n),
                            "ZELSAP_TEST_VFS_COUNT=" + countFile()});
    }
    std::string countFile() const { return (dir_ / "schreibvorgaenge.txt").string(); }

    // The client database and the outputs as the demo left them.
    void reset() const
    {
        fs::remove(db() + "-journal");
        writeFile(db(), client_);
        writeFile(sapPath(), sap_);
        writeFile(pdfPath(), pdf_);
    }

    // `earlier`: reports of settings that could not be stored before the
    // write that stopped the run.
    void failed(const ProgramResult& e, std::size_t earlier = 0) const
    {
        EXPECT_EQ(e.status, 1) << e.err;
        // A write that fails while the form loads is reported there; the run
        // then fails with the same cause when it makes its work database.
        const bool loadOn = e.err.find("Ort: WorkDbChkAnlRD") != std::string::npos;
        EXPECT_EQ(reports(e.err), (loadOn ? 2u : 1u) + earlier) << e.err;
        EXPECT_NE(e.err.find("Export fehlgeschlagen"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(sapPath()), sap_);
        EXPECT_EQ(readFile(pdfPath()), pdf_);
        whole();
    }

    // A setting could not be stored: the run went on and wrote its file.
    void incomplete(const ProgramResult& e) const
    {
        EXPECT_EQ(e.status, 3) << e.err;
        EXPECT_GE(reports(e.err), 1u) << e.err;
        EXPECT_NE(e.err.find("Export beendet, aber unvollständig"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(sapPath()), sap_);
        whole();
    }

    // No scratch file left, the client database whole.
    void whole() const
    {
        for (const auto& entry : fs::directory_iterator(dir_ / "transfer"))
            EXPECT_EQ(entry.path().filename().string().find(".zelsap-"), std::string::npos) << entry.path();
        const DatabaseContent content = databaseContent(db(), databasePassword());
        EXPECT_EQ(content.integrity, "ok");
        EXPECT_EQ(content.tables.size(), before_.tables.size());
        for (const auto& [table, lines] : content.tables)
            EXPECT_TRUE(lines == before_.tables.at(table) || lines == after_.tables.at(table)) << table;
        reset();
    }

    void databaseRow(const std::string& database)
    {
        const ProgramResult countRun = databaseError(database, 0);
        ASSERT_EQ(countRun.status, 0) << countRun.err;
        const int count = std::stoi(fileBytes(countFile()));
        ASSERT_GT(count, 0);
        reset();
        for (const int n : sample(count)) {
            SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(count) + " to " + database);
            const ProgramResult e = databaseError(database, n);
            // The client database's first writes are the run's settings.
            const bool setting = database == db() && e.err.find("Ort: rdnZELSAP, in cmdOK_Click") != std::string::npos;
            if (setting && e.status == 3)
                incomplete(e);
            else
                failed(e, setting ? 1 : 0);
        }
    }

    fs::path dir_;
    std::string client_, sap_, pdf_;
    DatabaseContent before_, after_;
};

TEST_F(WriteFaultSweep, EachWriteOfTheSapFileAndTheProtocol)
{
    // Every write in turn, until the first that the run no longer reaches.
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        const ProgramResult e = runExport({"ZELSAP_TEST_FAIL_WRITE=" + std::to_string(n)});
        if (e.status == 0)
            break;
        failed(e);
        ASSERT_LT(n, 1000);
    }
    const auto records = static_cast<int>(std::count(sap_.begin(), sap_.end(), '\n'));
    EXPECT_GT(n, records + 1) << "every record and at least one write of the protocol";
}

// The run killed just before each of its renames in turn, while the SAP
// file and the protocol go in place. Whenever it dies, the protocol beside the SAP file is the one of that
// file or none, never the other run's; the next run puts a whole pair in
// place and names what the dead run left.
TEST_F(WriteFaultSweep, KilledBeforeEachRename)
{
    const std::string preload = "LD_PRELOAD=" ZELSAP_FAULT_PRELOAD;
    const std::string asan = "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0";
    const ProgramResult countRun = runExport({preload, asan, "ZELSAP_TEST_RENAME_COUNT=" + countFile()});
    ASSERT_EQ(countRun.status, 0) << countRun.err;
    const int count = std::stoi(fileBytes(countFile()));
    ASSERT_GE(count, 3) << "the earlier protocol aside, the SAP file and the protocol";
    const std::optional<std::string> freshSap = readFile(sapPath());
    const std::string altSap = "alte SAP-Datei\r\n", altPdf = "altes Protokoll";
    const auto leftovers = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir_ / "transfer"))
            n += entry.path().filename().string().find(".zelsap-") != std::string::npos;
        return n;
    };

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("killed before rename " + std::to_string(n) + " of " + std::to_string(count));
        reset();
        writeFile(sapPath(), altSap);
        writeFile(pdfPath(), altPdf);
        const ProgramResult tot = runExport({preload, asan, "ZELSAP_TEST_KILL_AT_RENAME=" + std::to_string(n)});
        EXPECT_NE(tot.status, 0) << tot.err;
        EXPECT_NE(tot.status, 1) << tot.err;
        const std::string sap = fileBytes(sapPath());
        ASSERT_TRUE(sap == altSap || sap == freshSap) << sap.substr(0, 80);
        if (fs::exists(pdfPath())) {
            const std::string pdf = fileBytes(pdfPath());
            EXPECT_EQ(pdf == altPdf, sap == altSap) << "a protocol beside a SAP file of another run";
            if (pdf != altPdf) {
                EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
            }
        }
        EXPECT_EQ(databaseContent(db(), databasePassword()).integrity, "ok");

        const bool leftBehind = leftovers() > 0;
        const ProgramResult after = runExport();
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(after.err.find("Dateien eines unterbrochenen Laufs entfernt") != std::string::npos, leftBehind)
            << after.err;
        EXPECT_EQ(leftovers(), 0);
        EXPECT_EQ(readFile(sapPath()), freshSap);
        EXPECT_NE(readFile(pdfPath()), altPdf);
    }
    reset();
}

TEST_F(WriteFaultSweep, WritesOfTheWorkDatabase) { databaseRow(wrk()); }

TEST_F(WriteFaultSweep, WritesOfTheClientDatabase) { databaseRow(db()); }

} // namespace
} // namespace zelsap::test
