// zelsap import-mdb as the clerk runs it: exit statuses, the password, the
// report, and that an interrupted import leaves nothing behind.
#include "support/files.h"
#include "support/jet_header_edit.h"
#include "support/mdb_test_files.h"
#include "support/program_run.h"

#include "files/output_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Runs zelsap with the arguments; `prepare` runs in the child before exec.
pid_t startZelsap(const std::vector<std::string>& args, int stderrFd, const std::function<void()>& prepare)
{
    // The child runs prepare first, so that any limits it sets or descriptors it closes hold for
    // the program exec'd next. Standard error then goes to stderrFd, while standard input and
    // output go to /dev/null.
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        ::dup2(stderrFd, 2);
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        // argv[0] is the binary path itself; the const_cast is needed because execv takes char*,
        // and the strings in args live until the exec.
        std::vector<char*> argv{const_cast<char*>(ZELSAP_BINARY)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv needs the list to end with a null pointer.
        argv.push_back(nullptr);
        ::execv(ZELSAP_BINARY, argv.data());
        ::_exit(127);
    }
    // The parent returns at once; the caller must reap the child, for example with exitStatus.
    return child;
}

int exitStatus(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit gives its own status, and a death by signal gives 128 plus the signal number.
    // For example, a child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ImportMdbCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test of this fixture is skipped when the MDB test files are not found.
        if (mdbTestData().empty())
            GTEST_SKIP() << MissingMdbTestData;
    }
};

TEST_F(ImportMdbCli, NorthwindIsWrittenButLacksTheClientTables)
{
    const fs::path dir = freshFolder("app/import_nwind");
    // Northwind holds none of the client tables: the import still writes all its tables, but ends
    // with 3 and names what the export would lack.
    const ProgramResult e = zelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()}, dir);
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_TRUE(contains(e.err, "Es fehlen Tabellen, die der Export braucht:\n  ObjDaten\n  BestandseinheitsDaten\n"))
        << e.err;
    EXPECT_TRUE(contains(e.err, "  AllgMwstDaten\n")) << e.err;
    EXPECT_TRUE(contains(e.err, "  Umsätze: 830 Zeilen\n")) << e.err;
    EXPECT_TRUE(contains(e.err, "9 Tabellen, 4032 Zeilen aus „" + (mdbTestData() / "nwind.mdb").string() + "“ in "))
        << e.err;
    EXPECT_TRUE(contains(e.out, "für den Export unvollständig")) << e.out;
    // Only the target and the run's two output files remain, with no scratch or lock file.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"nwind.db", "stderr.txt", "stdout.txt"}));

    // With --only-client-tables, none of the nine tables qualifies, so nothing is taken over and
    // the status is still 3.
    const ProgramResult onlyClient = zelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(),
                                        (dir / "nur.db").string(), "--only-client-tables"},
                                       dir);
    EXPECT_EQ(onlyClient.status, 3) << onlyClient.err;
    EXPECT_TRUE(contains(onlyClient.err, "9 weitere Tabellen nicht übernommen")) << onlyClient.err;
    EXPECT_TRUE(contains(onlyClient.err, "0 Tabellen, 0 Zeilen aus „")) << onlyClient.err;
}

TEST_F(ImportMdbCli, APasswordProtectedFileOpensOnlyWithItsPassword)
{
    const fs::path copy = copyOfMdb("DateTestDatabase.mdb", "app/import_kennwort");
    const fs::path dir = copy.parent_path();
    // Gives the copy a database password, so that opening it without one must fail.
    writeJetPassword(copy.string(), "Zirbe7L");
    const std::string wrongPassword = "Zirbe7Lärche";
    const std::string out = (dir / "neu.db").string();

    const ProgramResult none = zelsap({"import-mdb", copy.string(), out}, dir);
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(contains(none.err, "mit einem Kennwort geschützt")) << none.err;
    const ProgramResult wrong = zelsap({"import-mdb", copy.string(), out, "--mdb-password", wrongPassword}, dir);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(contains(wrong.err, "Kennwort der Access-Datei ist falsch")) << wrong.err;
    // Neither the wrong password nor even its first part ever appears in what the program prints.
    EXPECT_FALSE(contains(wrong.err + wrong.out, "Zirbe"));
    // A refused open leaves no target file behind.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"DateTestDatabase.mdb", "stderr.txt", "stdout.txt"}));

    const ProgramResult right = zelsap({"import-mdb", copy.string(), out, "--mdb-password", "Zirbe7L"}, dir);
    // The right password opens the file; the status is 3 only because the client tables are
    // missing.
    EXPECT_EQ(right.status, 3) << right.err;
    EXPECT_FALSE(contains(right.err + right.out, "Zirbe7L"));
    ASSERT_TRUE(fs::exists(out));

    ::setenv("ZELSAP_MDB_PASSWORD", "Zirbe7L", 1);
    // The password now comes from ZELSAP_MDB_PASSWORD alone. --force is needed because the
    // previous run left the target in place.
    const ProgramResult fromSetting = zelsap({"import-mdb", copy.string(), out, "--force"}, dir);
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
    const ProgramResult kept = zelsap({"import-mdb", in, out.string()}, dir);
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(contains(kept.err, "existiert bereits")) << kept.err;
    // 23 is the length of the text written above, so the old file is untouched.
    EXPECT_EQ(fs::file_size(out), 23u);
    const ProgramResult replaced = zelsap({"import-mdb", in, out.string(), "--force"}, dir);
    EXPECT_EQ(replaced.status, 3) << replaced.err;
    // With --force the target is replaced, and no scratch file is left beside it.
    EXPECT_GT(fs::file_size(out), 23u);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"mandant.db", "stderr.txt", "stdout.txt"}));

    // Not even --force lets the import write over the Access file it reads.
    const fs::path copy = copyOfMdb("jce_db97-enc.mdb", "app/import_selbst");
    const auto before = fs::file_size(copy);
    // Source and target are the same path here; the run is refused even with --force, and the
    // Access file keeps its size.
    const ProgramResult itself = zelsap({"import-mdb", copy.string(), copy.string(), "--force"}, copy.parent_path());
    EXPECT_EQ(itself.status, 1);
    EXPECT_TRUE(contains(itself.err, "dieselbe Datei")) << itself.err;
    EXPECT_EQ(fs::file_size(copy), before);
}

TEST_F(ImportMdbCli, AFullDiskLeavesNothingBehind)
{
    const fs::path dir = freshFolder("app/import_voll");
    // The error file lies outside dir, so that dir can be checked for emptiness afterwards.
    const fs::path err = dir.parent_path() / "import_voll.stderr";
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Writes beyond 200 KiB fail as on a full disk (EFBIG instead of a signal).
    const pid_t child = startZelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()},
                                    errFd, [] {
                                        // 200 KiB serves as both the soft and the hard limit on
                                        // file size in the child.
                                        const rlimit limit{200 * 1024, 200 * 1024};
                                        ::setrlimit(RLIMIT_FSIZE, &limit);
                                        // With SIGXFSZ ignored, a write past the limit fails with
                                        // EFBIG instead of killing the process, so the program's
                                        // own error handling is tested.
                                        std::signal(SIGXFSZ, SIG_IGN);
                                    });
    ::close(errFd);
    EXPECT_EQ(exitStatus(child), 1);
    const std::string message = fileBytes(err);
    EXPECT_TRUE(contains(message, "Nichts geschrieben") || contains(message, "kann nicht geschrieben werden"))
        << message;
    // Neither a half-written target nor a scratch file is left in dir.
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(ImportMdbCli, CtrlCLeavesNothingBehind)
{
    const fs::path dir = freshFolder("app/import_strg_c");
    // Standard error is a full pipe: the program stops at its first
    // progress line, with its scratch file open, until the test reads.
    int pipeFds[2];
    // The write end is made non-blocking only while it is filled: writing stops at the first write
    // that fails on the full pipe. filled counts the bytes of filler, so they can be skipped when
    // the pipe is read later.
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    std::size_t filled = 0;
    while (::write(pipeFds[1], filler.data(), filler.size()) > 0)
        filled += filler.size();
    ::fcntl(pipeFds[1], F_SETFL, 0);
    // The child closes its copy of the read end; then the parent's read below reaches end of file
    // once the child's write end is gone.
    const pid_t child = startZelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "nwind.db").string()},
                                    pipeFds[1], [&] { ::close(pipeFds[0]); });
    ::close(pipeFds[1]);
    // The scratch file of a run for nwind.db starts with ".nwind.db.zelsap-"; its presence shows
    // the import is under way.
    const auto scratchThere = [&dir] {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().filename().string().rfind(".nwind.db.zelsap-", 0) == 0)
                return true;
        return false;
    };
    // Polls every 50 ms, for at most 1200 × 50 ms = 60 s.
    for (int i = 0; i < 1200 && !scratchThere(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(scratchThere());
    ::kill(child, SIGINT);
    std::string written;
    char buffer[4096];
    // Draining the pipe lets the blocked child go on to handle SIGINT; the read ends when the
    // child exits and closes the last write end.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    EXPECT_EQ(exitStatus(child), 1);
    // The first filled bytes are the test's own filler; only what follows is the program's output.
    EXPECT_TRUE(contains(written.substr(filled), "Übernahme abgebrochen")) << written.substr(filled);
    EXPECT_TRUE(filesIn(dir).empty());
}

// What libmdb prints on its own; none of it reaches the clerk.
bool showsLibmdbsOwnWords(const std::string& text)
{
    // Any of these fragments in the program's output counts as a message from libmdb reaching the
    // clerk.
    for (const char* words : {"beyond EOF", "Unrecognized format", "mdb_", "Warning:", "error:"})
        if (contains(text, words))
            return true;
    return false;
}

TEST_F(ImportMdbCli, ADamagedFileStopsTheImportWithOneLineAndWritesNothing)
{
    struct Case {
        const char* file;
        // The file is cut to this size, unless the value is 0.
        std::uintmax_t cutAt;   // 0: whole
        // The byte at this offset is set to value, unless the offset is 0.
        std::uintmax_t changed; // a byte set there, 0: none
        char value;
        const char* says;
    };
    const Case cases[] = {
        // Cut inside the table of contents (libmdb lost five of the nine
        // tables), and where libmdb's own reader of it runs for ever.
        {"nwind.mdb", 1245184, 0, 0,
         "Inhaltsverzeichnis der Access-Datei kann nicht gelesen werden, die Access-Datei ist beschädigt "
         "(libmdb meldete 2 Lesefehler)"},
        {"nwind.mdb", 1507328, 0, 0,
         "„Umsätze“ kann nicht gelesen werden, die Access-Datei ist beschädigt (libmdb meldete"},
        // A row whose text would reach outside its page.
        {"nwind.mdb", 0, 1048314, static_cast<char>(172), "Tabelle „Orders“: Spalte „CustomerID“: beschädigter Wert"},
        // A column number in MSysObjects' definition of a Jet 3 file that
        // no row can have (libmdb corrupted its heap with it).
        {"ucan_size97.mdb", 0, 4195, 0x5a,
         "Inhaltsverzeichnis der Access-Datei kann nicht gelesen werden, die Access-Datei ist beschädigt (die "
         "Spaltennummern der Tabellendefinition sind ungültig)"},
        {"jce_db97-enc.mdb", 0, 4195, 0x5a, "Access-Datei ist beschädigt"},
    };
    for (const Case& c : cases) {
        const fs::path dir = freshFolder("app/import_kaputt_" + std::to_string(c.cutAt + c.changed));
        const fs::path in = dir / "kaputt.mdb";
        fs::copy_file(mdbTestData() / c.file, in);
        // The cut is made first, then the byte is set; no case here uses both.
        if (c.cutAt)
            fs::resize_file(in, c.cutAt);
        if (c.changed) {
            // Opening with both in and out does not truncate, so only the single byte at changed
            // differs from the test file.
            std::fstream file(in, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(c.changed));
            file.put(c.value);
        }
        const ProgramResult e = zelsap({"import-mdb", in.string(), (dir / "nwind.db").string()}, dir);
        EXPECT_EQ(e.status, 1) << c.says << ": " << e.err;
        EXPECT_TRUE(contains(e.err, c.says)) << e.err;
        EXPECT_TRUE(contains(e.err, "Nichts geschrieben.")) << e.err;
        EXPECT_TRUE(contains(e.err, in.string())) << e.err;
        EXPECT_FALSE(showsLibmdbsOwnWords(e.err + e.out)) << e.err;
        // Fewer than six lines: the damage is reported briefly, not as a dump of errors.
        EXPECT_LT(std::count(e.err.begin(), e.err.end(), '\n'), 6) << e.err;
        // Nothing but the damaged input and the run's two output files remains in the folder.
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"kaputt.mdb", "stderr.txt", "stdout.txt"}));
    }
}

// Office's own encryption (Access 2007 and later) is no database password:
// the right password does not open it here, and the clerk is told how to
// remove it.
TEST_F(ImportMdbCli, AnOfficeEncryptedFileIsRecognisedAndHowToDecryptItIsSaid)
{
    if (accessCorpus().empty())
        GTEST_SKIP() << MissingAccessCorpus;
    const fs::path dir = freshFolder("app/import_office");
    const fs::path in = accessCorpus() / "jackenc__db2013-enc.accdb";
    // A password is given through ZELSAP_MDB_PASSWORD, yet the file must still be refused as
    // encrypted.
    const ProgramResult e = zelsap({"import-mdb", in.string(), (dir / "neu.db").string()}, dir, {},
                              {"ZELSAP_MDB_PASSWORD=1234"});
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_TRUE(contains(e.err, "„" + in.string() + "“: Die Datei ist mit der Verschlüsselung von Access 2007 oder "
                                "neuer verschlüsselt und kann hier nicht gelesen werden, auch nicht mit dem "
                                "richtigen Kennwort."))
        << e.err;
    EXPECT_TRUE(contains(e.err, "„Datenbank entschlüsseln“")) << e.err;
    // The message must not blame the password, since no password opens this kind of encryption.
    EXPECT_FALSE(contains(e.err, "Kennwort der Access-Datei ist falsch")) << e.err;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"stderr.txt", "stdout.txt"}));
}

TEST_F(ImportMdbCli, TheLeftoversOfAKilledImportAreRemovedByTheNext)
{
    const fs::path dir = freshFolder("app/import_reste");
    // A dead import holds no lock; a live one (here: this test) does.
    const std::string deadScratch = ".alt.db.zelsap-a1b2c3";
    const std::string liveScratch = ".laufend.db.zelsap-d4e5f6";
    // The test holds the lock for laufend.db, so its scratch file counts as belonging to a live
    // import.
    OutputLock live;
    std::string heldBy;
    ASSERT_TRUE(live.tryLock((dir / "laufend.db").string(), LockHolder::ofThisProcess("Test"), heldBy));
    // These are a dead import's scratch file and its journal, a live import's scratch file, and a
    // file whose name does not follow the scratch pattern of a .db target.
    for (const std::string& name : {deadScratch, deadScratch + "-journal", liveScratch, std::string(".notiz.zelsap-x")})
        std::ofstream(dir / name) << "halb";
    const ProgramResult e = zelsap({"import-mdb", (mdbTestData() / "jce_db97-enc.mdb").string(), (dir / "neu.db").string()},
                              dir);
    EXPECT_EQ(e.status, 3) << e.err;
    // Only the dead scratch file and its journal are removed; the lock, the live scratch file and
    // the unrelated file stay.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{".laufend.db.lock", liveScratch, ".notiz.zelsap-x", "neu.db",
                                                      "stderr.txt", "stdout.txt"}));
}

TEST_F(ImportMdbCli, AnImportIntoATargetAnotherRunWritesChangesNothing)
{
    const fs::path dir = freshFolder("app/import_gesperrt");
    OutputLock other;
    std::string heldBy;
    // The lock on neu.db, taken by this process, stands for another run writing the same target.
    ASSERT_TRUE(other.tryLock((dir / "neu.db").string(), LockHolder::ofThisProcess("Test"), heldBy));
    const ProgramResult e = zelsap({"import-mdb", (mdbTestData() / "nwind.mdb").string(), (dir / "neu.db").string()}, dir);
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_TRUE(contains(e.err, "Die Zieldatei wird gerade geschrieben von Arbeitsplatz Test")) << e.err;
    // The refused import leaves only the other run's lock file, and writes no target or scratch
    // file.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{".neu.db.lock", "stderr.txt", "stdout.txt"}));
}

// In the child before it starts: an import may use 1 GiB at most. The
// address sanitizer reserves far more address space than it uses, so there
// its own limit on the memory in use stands instead.
void limitMemory([[maybe_unused]] const std::string& sanitizerOptions)
{
#if defined(__SANITIZE_ADDRESS__)
    ::setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
#else
    // 1UL << 30 is 1 GiB, set as both the soft and the hard limit on address space, so the child
    // cannot raise it.
    const rlimit limit{1UL << 30, 1UL << 30};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

// Damaged copies of the test files, made from a fixed seed so that
// every run tries the same: cut at a random place, with random bytes
// flipped anywhere, or a few bytes set among the first pages, where the
// table definitions lie. Four of the five files are Jet 3. Each import ends by itself with 0, 1 or 3 within its limits of
// time and memory, and leaves either its whole result or nothing.
TEST_F(ImportMdbCli, DamagedCopiesEndWithAnHonestStatusAndLeaveNothingHalf)
{
    const fs::path dir = freshFolder("app/import_mutanten");
    // A fixed seed gives every run the same damaged copies, so a failure can be reproduced.
    std::mt19937 random(20261213);
    const char* files[] = {"ucan_size97.mdb", "jce_db97-enc.mdb", "DateTestDatabase.mdb", "ucan_charsetGBK.mdb",
                           "nwind.mdb"};
    // Nine copies per file, three of each kind of damage, chosen by m % 3.
    constexpr int PerFile = 9;
    // Far beyond the time an import of these files takes: only a run that
    // does not end reaches it.
    constexpr auto HangLimit = std::chrono::minutes(3);
    const char* options = std::getenv("ASAN_OPTIONS");
    // Any ASAN_OPTIONS already set are kept, with a 1024 MB limit on resident memory added;
    // limitMemory uses them only in a build with the address sanitizer.
    const std::string sanitizerOptions = std::string(options ? options : "") + ":hard_rss_limit_mb=1024";
    for (const char* file : files) {
        const std::string original = fileBytes(mdbTestData() / file);
        for (int m = 0; m < PerFile; ++m) {
            std::string bytes = original;
            if (m % 3 == 0) {
                // The cut keeps between 2048 bytes and one byte less than the whole file, so the
                // copy is always shorter.
                bytes.resize(std::uniform_int_distribution<std::size_t>(2048, bytes.size() - 1)(random));
            } else if (m % 3 == 2) {
                // Between one and four bytes are set somewhere from offset 2048 up to 16 × 4096 =
                // 65536, or up to the last byte of a smaller file.
                const std::size_t within = std::min<std::size_t>(bytes.size() - 1, 16 * 4096);
                const int sets = std::uniform_int_distribution<int>(1, 4)(random);
                for (int f = 0; f < sets; ++f)
                    bytes[std::uniform_int_distribution<std::size_t>(2048, within)(random)] =
                        static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            } else {
                // Between 1 and 300 bytes from offset 4096 on are XORed with a nonzero value, so
                // each pick changes its byte.
                const int flips = std::uniform_int_distribution<int>(1, 300)(random);
                for (int f = 0; f < flips; ++f)
                    bytes[std::uniform_int_distribution<std::size_t>(4096, bytes.size() - 1)(random)] ^=
                        static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            }
            const std::string name = std::string(file) + "-" + std::to_string(m);
            const fs::path work = freshFolder("app/import_mutanten/" + name);
            std::ofstream(work / "in.mdb", std::ios::binary) << bytes;
            const fs::path err = dir / (name + ".stderr");
            // The error file lies outside work, so that work lists only the input and any output.
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const pid_t child = startZelsap({"import-mdb", (work / "in.mdb").string(), (work / "out.db").string()},
                                            errFd, [&] { limitMemory(sanitizerOptions); });
            ::close(errFd);
            int status = 0;
            const auto start = std::chrono::steady_clock::now();
            // Polls every 20 ms. A child still running after HangLimit is killed and reaped, and
            // the run is recorded as a failure.
            while (::waitpid(child, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() - start > HangLimit) {
                    ::kill(child, SIGKILL);
                    ::waitpid(child, &status, 0);
                    ADD_FAILURE() << name << " does not end";
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // The status is mapped the same way as in exitStatus, so a killed run shows as 128
            // plus its signal number and fails the check below.
            const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            const std::string message = fileBytes(err);
            EXPECT_TRUE(exit == 0 || exit == 1 || exit == 3) << name << ": " << exit << "\n" << message;
            EXPECT_FALSE(showsLibmdbsOwnWords(message)) << name << ": " << message;
            const std::vector<std::string> left = filesIn(work);
            // Status 1 must leave only the input. Status 0 or 3 must leave the input and the whole
            // output, with no scratch or journal file beside them.
            if (exit == 1)
                EXPECT_EQ(left, std::vector<std::string>{"in.mdb"}) << name << ": " << message;
            else
                EXPECT_EQ(left, (std::vector<std::string>{"in.mdb", "out.db"})) << name << ": " << message;
        }
    }
}

} // namespace
} // namespace zelsap::test
