// zelsap import-mdb as the clerk runs it: exit statuses, the password, the
// report, and that an interrupted import leaves nothing behind.
#include "support/jet_header_edit.h"
#include "support/mdb_test_files.h"
#include "support/sap_mandant.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs zelsap with the arguments; `prepare` runs in the child before exec.
pid_t startZelsap(const std::vector<std::string>& args, int stderrFd, const std::function<void()>& prepare)
{
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        ::dup2(stderrFd, 2);
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        std::vector<char*> argv{const_cast<char*>(ZELSAP_BINARY)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(ZELSAP_BINARY, argv.data());
        ::_exit(127);
    }
    return child;
}

int exitStatus(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ImportMdbCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (mdbTestData().empty())
            GTEST_SKIP() << MissingMdbTestData;
    }
};

TEST_F(ImportMdbCli, NorthwindIsWrittenButLacksTheClientTables)
{
    const fs::path dir = freshFolder("app/import_nwind");
    const Ergebnis e = zelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()}, dir);
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_TRUE(contains(e.err, "Es fehlen Tabellen, die der Export braucht:\n  ObjDaten\n  BestandseinheitsDaten\n"))
        << e.err;
    EXPECT_TRUE(contains(e.err, "  AllgMwstDaten\n")) << e.err;
    EXPECT_TRUE(contains(e.err, "  Umsätze: 830 Zeilen\n")) << e.err;
    EXPECT_TRUE(contains(e.err, "9 Tabellen, 4032 Zeilen in ")) << e.err;
    EXPECT_TRUE(contains(e.out, "für den Export unvollständig")) << e.out;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"nwind.db", "stderr.txt", "stdout.txt"}));

    const Ergebnis onlyClient = zelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(),
                                        (dir / "nur.db").string(), "--only-client-tables"},
                                       dir);
    EXPECT_EQ(onlyClient.status, 3) << onlyClient.err;
    EXPECT_TRUE(contains(onlyClient.err, "9 weitere Tabellen nicht übernommen")) << onlyClient.err;
    EXPECT_TRUE(contains(onlyClient.err, "0 Tabellen, 0 Zeilen in ")) << onlyClient.err;
}

TEST_F(ImportMdbCli, WrongUsage)
{
    const fs::path dir = freshFolder("app/import_aufruf");
    EXPECT_EQ(zelsap({"import-mdb"}, dir).status, 2);
    EXPECT_EQ(zelsap({"import-mdb", "a.mdb"}, dir).status, 2);
    EXPECT_EQ(zelsap({"import-mdb", "a.mdb", "b.db", "--gibt-es-nicht"}, dir).status, 2);
    EXPECT_EQ(zelsap({"import-mdb", "a.mdb", "b.db", "--mdb-password"}, dir).status, 2);
}

TEST_F(ImportMdbCli, APasswordProtectedFileOpensOnlyWithItsPassword)
{
    const fs::path copy = copyOfMdb("DateTestDatabase.mdb", "app/import_kennwort");
    const fs::path dir = copy.parent_path();
    writeJetPassword(copy.string(), "Zirbe7L");
    const std::string wrongPassword = "Zirbe7Lärche";
    const std::string out = (dir / "neu.db").string();

    const Ergebnis none = zelsap({"import-mdb", copy.string(), out}, dir);
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(contains(none.err, "mit einem Kennwort geschützt")) << none.err;
    const Ergebnis wrong = zelsap({"import-mdb", copy.string(), out, "--mdb-password", wrongPassword}, dir);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(contains(wrong.err, "Kennwort der Access-Datei ist falsch")) << wrong.err;
    EXPECT_FALSE(contains(wrong.err + wrong.out, "Zirbe"));
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"DateTestDatabase.mdb", "stderr.txt", "stdout.txt"}));

    const Ergebnis right = zelsap({"import-mdb", copy.string(), out, "--mdb-password", "Zirbe7L"}, dir);
    EXPECT_EQ(right.status, 3) << right.err;
    EXPECT_FALSE(contains(right.err + right.out, "Zirbe7L"));
    ASSERT_TRUE(fs::exists(out));

    ::setenv("ZELSAP_MDB_PASSWORD", "Zirbe7L", 1);
    const Ergebnis fromSetting = zelsap({"import-mdb", copy.string(), out, "--force"}, dir);
    ::unsetenv("ZELSAP_MDB_PASSWORD");
    EXPECT_EQ(fromSetting.status, 3) << fromSetting.err;
    EXPECT_FALSE(contains(fromSetting.err + fromSetting.out, "Zirbe7L"));
}

TEST_F(ImportMdbCli, AnExistingFileIsLeftAsItIsWithoutForce)
{
    const fs::path dir = freshFolder("app/import_vorhanden");
    const fs::path out = dir / "mandant.db";
    std::ofstream(out) << "der Mandant von gestern";
    const std::string in = (mdbTestData() / "jce_db97-enc.mdb").string();
    const Ergebnis kept = zelsap({"import-mdb", in, out.string()}, dir);
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(contains(kept.err, "existiert bereits")) << kept.err;
    EXPECT_EQ(fs::file_size(out), 23u);
    const Ergebnis replaced = zelsap({"import-mdb", in, out.string(), "--force"}, dir);
    EXPECT_EQ(replaced.status, 3) << replaced.err;
    EXPECT_GT(fs::file_size(out), 23u);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"mandant.db", "stderr.txt", "stdout.txt"}));

    // Not even --force lets the import write over the Access file it reads.
    const fs::path copy = copyOfMdb("jce_db97-enc.mdb", "app/import_selbst");
    const auto before = fs::file_size(copy);
    const Ergebnis itself = zelsap({"import-mdb", copy.string(), copy.string(), "--force"}, copy.parent_path());
    EXPECT_EQ(itself.status, 1);
    EXPECT_TRUE(contains(itself.err, "dieselbe Datei")) << itself.err;
    EXPECT_EQ(fs::file_size(copy), before);
}

TEST_F(ImportMdbCli, AFullDiskLeavesNothingBehind)
{
    const fs::path dir = freshFolder("app/import_voll");
    const fs::path err = dir.parent_path() / "import_voll.stderr";
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Writes beyond 200 KiB fail as on a full disk (EFBIG instead of a signal).
    const pid_t child = startZelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()},
                                    errFd, [] {
                                        const rlimit limit{200 * 1024, 200 * 1024};
                                        ::setrlimit(RLIMIT_FSIZE, &limit);
                                        std::signal(SIGXFSZ, SIG_IGN);
                                    });
    ::close(errFd);
    EXPECT_EQ(exitStatus(child), 1);
    std::ifstream text(err);
    const std::string message((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(contains(message, "Nichts geschrieben") || contains(message, "kann nicht geschrieben werden"))
        << message;
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(ImportMdbCli, CtrlCLeavesNothingBehind)
{
    const fs::path dir = freshFolder("app/import_strg_c");
    // Standard error is a full pipe: the program stops at its first
    // progress line, with its scratch file open, until the test reads.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    std::size_t filled = 0;
    while (::write(pipeFds[1], filler.data(), filler.size()) > 0)
        filled += filler.size();
    ::fcntl(pipeFds[1], F_SETFL, 0);
    const pid_t child = startZelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()},
                                    pipeFds[1], [&] { ::close(pipeFds[0]); });
    ::close(pipeFds[1]);
    const fs::path scratch = dir / ("nwind.db.teil-" + std::to_string(child));
    for (int i = 0; i < 1200 && !fs::exists(scratch); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(scratch));
    ::kill(child, SIGINT);
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    EXPECT_EQ(exitStatus(child), 1);
    EXPECT_TRUE(contains(written.substr(filled), "Übernahme abgebrochen")) << written.substr(filled);
    EXPECT_TRUE(filesIn(dir).empty());
}

} // namespace
} // namespace zelsap::test
