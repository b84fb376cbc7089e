// zelsap export --printer against a CUPS server of the test's own.
#include "support/cups_server.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <tuple>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Employees in object 105, `units` units with one charge each.
void employee(ClientFolder& m, int units = 3)
{
    // Object 105 gets item 3. The per-unit rows go in as one transaction between BEGIN and COMMIT.
    // With units = 3 that is units 1 to 3, tenant numbers 4701 to 4703 and charges 351 to 353.
    m.object(105, "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.objectItem(105, 3, 1);
    m.sql("BEGIN");
    for (int be = 1; be <= units; ++be) {
        m.unit(105, be, 1);
        m.tenant(105, be, 1, "Huber Anna " + std::to_string(be), std::to_string(4700 + be));
        m.charge(105, be, 3, 350 + be, 10, "2005-01-01", "2005-12-31");
    }
    m.sql("COMMIT");
    m.close();
}

// The job number of "Protokoll: Drucker NAME, Auftrag NAME-ID"; 0 when the line is missing.
int job(const std::string& out, const std::string& printer)
{
    std::smatch m;
    // The printer name goes into the pattern unescaped, so it must hold no regex characters. For
    // PDF, the line "Protokoll: Drucker PDF, Auftrag PDF-17\n" gives 17, and the \n requires the
    // line to end right after the number.
    const std::regex line("Protokoll: Drucker " + printer + ", Auftrag " + printer + "-(\\d+)\n");
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : 0;
}

TEST(PrinterCli, PrintoutHasTheTextOfThePdfProtocolAndTheRunNamesItsJob)
{
    CUPS_SERVER_OR_SKIP(server);
    ClientFolder m("drucker_text", "2005-03-31");
    employee(m);

    // Queue names count without regard to case, as in CUPS itself.
    const ProgramResult printed = zelsap({"export", "--db", m.dbPath(), "--printer", "pdf"}, m.dir());
    ASSERT_EQ(printed.status, 0) << printed.err;
    // The run asked for "pdf", and its job line must name the queue as "PDF".
    const int id = job(printed.out, "PDF");
    ASSERT_GT(id, 0) << printed.out;
    // output is the path of the job's printed file, which is copied below; an empty path fails
    // with the server log attached.
    const std::string output = server.output(id);
    ASSERT_FALSE(output.empty()) << server.logTail();

    // A second export writes the same protocol to a file. Its extracted text must contain the
    // tenant of unit 3 and is the reference that the printout must equal.
    const ProgramResult file = zelsap({"export", "--db", m.dbPath(), "--pdf", (m.dir() / "vergleich.pdf").string()}, m.dir());
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string text = pdfText(m.dir() / "vergleich.pdf");
    ASSERT_TRUE(contains(text, "Huber Anna 3")) << text;
    fs::copy_file(output, m.dir() / "gedruckt.pdf");
    // Compared as extracted text, not as bytes.
    EXPECT_EQ(pdfText(m.dir() / "gedruckt.pdf"), text);
}

TEST(PrinterCli, PrinterProblemsAtTheStartAreToldApartAndWriteNothing)
{
    CUPS_SERVER_OR_SKIP(server);
    struct Case {
        const char* printer;
        bool withServer;
        const char* message;
    };
    // Three start-up failures share error number 482 but each has its own message: a queue that
    // takes no jobs, an unknown name (listing the queues the server has), and no reachable server.
    // The last case stops the server and nothing restarts it, so it must stay last.
    const Case cases[] = {
        {"Zu", true, "Fehler 482: Der Drucker Zu nimmt keine Aufträge an\n"},
        {"Kyocera", true, "Fehler 482: Drucker nicht gefunden: Kyocera. Vorhandene Drucker: Halt, PDF, Rand, Zu\n"},
        {"PDF", false, "Fehler 482: Das Drucksystem ist nicht erreichbar (CUPS-Server "},
    };
    ClientFolder m("drucker_start", "2005-03-31");
    employee(m);
    for (const Case& f : cases) {
        SCOPED_TRACE(f.printer);
        if (!f.withServer)
            server.stop();
        const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--printer", f.printer}, m.dir());
        EXPECT_EQ(e.status, 1);
        EXPECT_TRUE(contains(e.err, f.message)) << e.err;
        // A failure before the job leaves no transfer file and writes nothing to standard output.
        EXPECT_EQ(m.sapFile(), std::nullopt);
        EXPECT_EQ(e.out, "");
    }
}

TEST(PrinterCli, StoppedQueueHoldsTheJobWithAWarning)
{
    CUPS_SERVER_OR_SKIP(server);
    ClientFolder m("drucker_halt", "2005-03-31");
    employee(m);
    // The Halt queue is stopped but still accepts the job, so the run ends with status 0, names
    // its job and warns that the job waits.
    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--printer", "Halt"}, m.dir());
    EXPECT_EQ(e.status, 0) << e.err;
    const int id = job(e.out, "Halt");
    ASSERT_GT(id, 0) << e.out;
    EXPECT_TRUE(contains(e.err, "Warnung: Der Drucker Halt ist angehalten: der Auftrag Halt-" + std::to_string(id)
                                    + " wartet, bis der Drucker wieder freigegeben wird."))
        << e.err;
    // lpstat -o lists the queue's pending jobs; grep -q exits 0 only if this job is among them.
    EXPECT_EQ(server.tool("lpstat -o Halt | grep -q Halt-" + std::to_string(id)), 0) << "der Auftrag wartet nicht";
}

TEST(PrinterCli, EmptyPrinterNameIsRefusedAndDefaultTakesTheSystemsDefault)
{
    CUPS_SERVER_OR_SKIP(server);
    ClientFolder m("drucker_standard", "2005-03-31");
    employee(m);
    // An empty name is a usage error with status 2, unlike the printer failures with status 1, and
    // neither the PDF nor the transfer file is written.
    const ProgramResult leer = zelsap({"export", "--db", m.dbPath(), "--printer", ""}, m.dir());
    EXPECT_EQ(leer.status, 2);
    EXPECT_TRUE(contains(leer.err, "--printer erwartet einen Druckernamen oder default")) << leer.err;
    EXPECT_FALSE(fs::exists(m.transfer() / "wsasap.pdf"));
    EXPECT_EQ(m.sapFile(), std::nullopt);

    // The name default takes the server's default queue, which the job line shows to be PDF.
    const ProgramResult standard = zelsap({"export", "--db", m.dbPath(), "--printer", "default"}, m.dir());
    EXPECT_EQ(standard.status, 0) << standard.err;
    const int id = job(standard.out, "PDF");
    ASSERT_GT(id, 0) << standard.out;
    EXPECT_NE(server.output(id), "") << server.logTail();
}

// Word boxes of page 1 (pdftotext -bbox), in points.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Word> words(const fs::path& pdf)
{
    // The bbox output goes beside the PDF under its stem, so gedruckt.pdf gives
    // gedruckt.bbox.html.
    const fs::path xml = pdf.parent_path() / (pdf.stem().string() + ".bbox.html");
    const std::string command = "pdftotext -bbox -f 1 -l 1 " + shellQuoted(pdf.string()) + " " + shellQuoted(xml.string());
    // When pdftotext fails, the list is empty, and the caller's size checks fail instead of
    // indexing past the end.
    if (std::system(command.c_str()) != 0)
        return {};
    const std::string html = fileBytes(xml);
    std::vector<Word> list;
    // Captures 1 to 4 are the box in points and capture 5 is the word's text.
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        list.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    // In an order that does not depend on how the file lists its text.
    const auto key = [](const Word& w) { return std::make_tuple(w.text, std::lround(w.yMax / 2), w.xMin); };
    std::sort(list.begin(), list.end(), [&](const Word& a, const Word& b) { return key(a) < key(b); });
    return list;
}

TEST(PrinterCli, PageSitsOnThePaperAsInThePdfWhateverThePrintersMarginsAndTheLostMarginsAreNamed)
{
    CUPS_SERVER_OR_SKIP(server);
    ClientFolder m("drucker_rand", "2005-03-31");
    employee(m);
    // The Rand queue cannot print at its top and right edges. The warning names each lost margin
    // and how far the protocol prints into it, and says nothing of the left and bottom sides.
    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--printer", "Rand"}, m.dir());
    ASSERT_EQ(e.status, 0) << e.err;
    // The header starts one line and 1 mm below the printable area (6 mm
    // from the top), the right column ends 9 + 185 mm right of its left edge.
    EXPECT_TRUE(contains(e.err, "Warnung: Der Drucker Rand kann am Papierrand nicht drucken: oben 12,70 mm "
                                "(das Protokoll druckt bis "))
        << e.err;
    EXPECT_TRUE(contains(e.err, "rechts 12,70 mm (das Protokoll druckt bis 10,00 mm an die Kante). "
                                "Was dort steht, fehlt auf dem Papier.\n"))
        << e.err;
    EXPECT_FALSE(contains(e.err, "links")) << e.err;
    EXPECT_FALSE(contains(e.err, "unten")) << e.err;
    const int id = job(e.out, "Rand");
    ASSERT_GT(id, 0) << e.out;
    const std::string output = server.output(id);
    ASSERT_FALSE(output.empty()) << server.logTail();
    fs::copy_file(output, m.dir() / "gedruckt.pdf");

    // The reference is a file export of the same client.
    ASSERT_EQ(zelsap({"export", "--db", m.dbPath(), "--pdf", (m.dir() / "datei.pdf").string()}, m.dir()).status, 0);
    const auto paper = words(m.dir() / "gedruckt.pdf");
    const auto file = words(m.dir() / "datei.pdf");
    // The same words in the same order, with x within 0.1 pt and the baseline within 0.5 pt, mean
    // the printer's margins moved nothing; yMin is not compared.
    ASSERT_EQ(paper.size(), file.size());
    // More than 20 words rules out two lists that match only because both are empty or nearly so.
    ASSERT_GT(file.size(), 20u);
    for (std::size_t i = 0; i < file.size(); ++i) {
        SCOPED_TRACE(file[i].text);
        EXPECT_EQ(paper[i].text, file[i].text);
        EXPECT_NEAR(paper[i].xMin, file[i].xMin, 0.1);
        EXPECT_NEAR(paper[i].xMax, file[i].xMax, 0.1);
        EXPECT_NEAR(paper[i].yMax, file[i].yMax, 0.5);
    }
}

// The printout's scratch file in our own folder of the temporary folder,
// "" when there is none.
std::string printSpool(const fs::path& tmp)
{
    std::error_code ec;
    // The program's folder is zelsap-<effective uid> in tmp. If that folder is missing, ec is set
    // and the loop sees no entries instead of throwing.
    for (const auto& file : fs::directory_iterator(tmp / ("zelsap-" + std::to_string(::geteuid())), ec)) {
        // rfind with position 0 is a prefix test on the file name.
        if (file.path().filename().string().rfind("zelsap-druck-", 0) == 0)
            return file.path().string();
    }
    return {};
}

// The job is refused, or the print system goes away, after the printer was
// checked and before the job is sent: the run fails, says why, and the SAP
// file of an earlier run stays as it was.
TEST(PrinterCli, AJobThePrintSystemDoesNotTakeFailsTheRunAndKeepsTheEarlierSapFile)
{
    struct Case {
        const char* name;
        std::function<void(CupsServer&)> meanwhile;
        const char* message;
    };
    // Between the printer check and the sending of the job, cupsreject makes PDF refuse jobs, or
    // the server is stopped.
    const Case cases[] = {
        {"abgelehnt", [](CupsServer& s) { s.tool("cupsreject PDF"); }, "Der Drucker PDF nimmt keine Aufträge an"},
        {"weg", [](CupsServer& s) { s.stop(); }, "Das Drucksystem ist nicht erreichbar"},
    };
    for (const Case& f : cases) {
        SCOPED_TRACE(f.name);
        CUPS_SERVER_OR_SKIP(server);
        ClientFolder m(std::string("drucker_") + f.name, "2005-03-31");
        // With 300 units the run lasts long enough for the test to catch it while its spool file
        // exists.
        employee(m, 300);
        // The transfer file of an earlier run is written as raw bytes, CRLF included, and must
        // survive byte for byte.
        const std::string earlier = "312054711""0000000001,00""0815""1\r\n";
        std::ofstream(m.transfer() / "wsasap.txt", std::ios::binary) << earlier;
        const fs::path spool = m.dir() / "tmp";
        fs::create_directories(spool);
        const fs::path err = m.dir() / "stderr.txt";
        // The test forks and execs by hand so that it holds the pid it needs to stop and continue
        // the run.
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        // In the child, TMPDIR puts the scratch file under spool, where printSpool looks, and
        // XDG_RUNTIME_DIR is unset as well.
        if (kind == 0) {
            ::setenv("TMPDIR", spool.c_str(), 1);
            ::unsetenv("XDG_RUNTIME_DIR");
            // Standard error goes to a file that holds the messages, and standard output goes to
            // /dev/null.
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            const std::string db = m.dbPath();
            ::execl(ZELSAP_BINARY, ZELSAP_BINARY, "export", "--db", db.c_str(), "--printer", "PDF",
                    static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit leaves the copied test state alone and 127 marks
            // the failure.
            _exit(127);
        }
        // The printout is spooled from its first line on: the printer was
        // checked and the run is under way. Held still, the program meets
        // what happens to the print system meanwhile when it sends the job.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The test polls every 5 ms, for up to 120 s, until the spool file appears.
        while (std::chrono::steady_clock::now() < end && printSpool(spool).empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(::kill(kind, SIGSTOP), 0);
        // Names, personnel numbers and deductions: for no one else to read.
        EXPECT_EQ(fs::status(printSpool(spool)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        int status = 0;
        // With WNOHANG, 0 means the child has not ended. Anything else means the run finished
        // before it was stopped, and the case proves nothing.
        ASSERT_EQ(::waitpid(kind, &status, WNOHANG), 0) << "der Lauf war schon zu Ende";
        f.meanwhile(server);
        ::kill(kind, SIGCONT);
        ::waitpid(kind, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string messages = fileBytes(err);
        EXPECT_TRUE(contains(messages, f.message)) << messages;
        EXPECT_TRUE(contains(messages, "zelsap export: das Protokoll wurde nicht gedruckt\n")) << messages;
        // After the failed send, the earlier transfer file is unchanged and the spool file is
        // gone.
        EXPECT_EQ(m.sapFile(), earlier);
        EXPECT_EQ(printSpool(spool), "") << "der Spool blieb liegen";
        if (std::string(f.name) == "abgelehnt") {
            // lpstat -W all -o also lists completed jobs, so any PDF- job found means one got
            // through.
            EXPECT_NE(server.tool("lpstat -W all -o PDF | grep -q PDF-"), 0) << "ein Auftrag ist doch angekommen";
        }
    }
}

} // namespace
} // namespace zelsap::test
