// The protocol drawn on its own thread is the protocol drawn on the run's
// thread, page for page.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Three objects of 40 employees with two items each, some passive, some
// businesses with 20 % VAT: pages full of unit blocks, breaks inside them,
// object and grand totals in bold and underlined fonts.
void threeObjects(ClientFolder& m)
{
    m.item(3, "Hauptmiete", 10, "815");
    m.item(4, "Betriebskosten", 10, "816");
    m.sql("BEGIN");
    for (int obj = 101; obj <= 103; ++obj) {
        m.object(obj, "2005-03-31");
        m.objectItem(obj, 3, 1);
        m.objectItem(obj, 4, 2);
        for (int be = 1; be <= 40; ++be) {
            m.unit(obj, be, 1);
            m.tenant(obj, be, 1, "Mieterin Nr. " + std::to_string(obj * 100 + be), std::to_string(4000 + be),
                     be % 3 == 0 ? 0 : 1, be % 10 == 0 ? 20 : 10);
            m.charge(obj, be, 3, 300 + be * 7.25, 10, "2005-01-01", "2005-12-31");
            m.charge(obj, be, 4, 80 + be, 10, "2005-01-01", "2005-12-31");
        }
    }
    m.sql("COMMIT");
    m.close();
}

// The pages of a PDF as small grey images, one file each.
std::vector<std::string> pageImages(const fs::path& pdf)
{
    const fs::path dir = pdf.parent_path() / (pdf.stem().string() + "-seiten");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = "pdftoppm -r 40 -gray " + shellQuoted(pdf.string()) + " " + shellQuoted((dir / "s").string());
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> images;
    for (const auto& d : files)
        images.push_back(fileBytes(d.string()));
    return images;
}

TEST(DrawingThreadCli, ProtocolIsPageForPageTheDirectOneAndTheSapFileTheSame)
{
    ClientFolder m("zeichnen_thread", "2005-03-31");
    threeObjects(m);
    const auto run = [&](const std::string& name, bool direct) {
        if (direct)
            ::setenv("ZELSAP_TEST_DIRECT_DRAWING", "1", 1);
        const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--file", name + ".txt", "--pdf",
                                   (m.transfer() / (name + ".pdf")).string(), "--grand-totals"},
                                  m.dir());
        ::unsetenv("ZELSAP_TEST_DIRECT_DRAWING");
        EXPECT_EQ(e.status, 0) << e.err;
    };
    run("direkt", true);
    run("thread", false);

    EXPECT_EQ(readFile((m.transfer() / "thread.txt").string()), readFile((m.transfer() / "direkt.txt").string()));
    const std::string text = pdfText(m.transfer() / "thread.pdf");
    EXPECT_EQ(text, pdfText(m.transfer() / "direkt.pdf")); // pages end in a form feed
    EXPECT_NE(text.find("Mieterin Nr. 10340"), std::string::npos);

    const auto direct = pageImages(m.transfer() / "direkt.pdf");
    const auto thread = pageImages(m.transfer() / "thread.pdf");
    ASSERT_GE(direct.size(), 10u);
    ASSERT_EQ(thread.size(), direct.size());
    for (std::size_t page = 0; page < direct.size(); ++page)
        EXPECT_TRUE(thread[page] == direct[page]) << "Seite " << page + 1;
}

// A client whose export takes a while: 40 objects of 50 employees.
void twoThousandUnits(ClientFolder& m)
{
    m.employees(40, 50);
    m.close();
}

bool begins(const fs::path& file, const std::string& start) { return file.filename().string().rfind(start, 0) == 0; }

TEST(DrawingThreadCli, ProtocolFolderGoneDuringTheRunFailsItAndLeavesNothing)
{
    ClientFolder m("zeichnen_ordner_weg", "2005-03-31");
    twoThousandUnits(m);
    const fs::path folder = m.dir() / "protokolle";
    fs::create_directories(folder);
    const std::string pdf = (folder / "wsasap.pdf").string();

    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        const int fd = ::open((m.dir() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        const std::string db = m.dbPath();
        ::execl(ZELSAP_BINARY, ZELSAP_BINARY, "export", "--db", db.c_str(), "--pdf", pdf.c_str(), "--quiet",
                static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once the protocol's scratch file is there the drawing is under way.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            drawn = drawn || begins(e.path(), ".wsasap.pdf.zelsap-");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(drawn);
    fs::remove_all(folder);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string messages = fileBytes((m.dir() / "stderr.txt").string());
    EXPECT_NE(messages.find("Fehler beim Zugriff auf Pfad/Datei: " + pdf), std::string::npos) << messages;
    EXPECT_NE(messages.find("Export fehlgeschlagen"), std::string::npos) << messages;
    // A failed run puts no SAP file in place and leaves no scratch file.
    EXPECT_FALSE(fs::exists(m.transfer() / "wsasap.txt"));
    EXPECT_FALSE(fs::exists(folder));
    for (const auto& e : fs::directory_iterator(m.transfer()))
        EXPECT_FALSE(begins(e.path(), ".wsasap")) << e.path();
}

} // namespace
} // namespace zelsap::test
