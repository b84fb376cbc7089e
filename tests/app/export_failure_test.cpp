// Runs that fail say so and destroy nothing: the outputs of an earlier run
// stay byte for byte as they were.
#include "support/files.h"
#include "support/program_run.h"

#include "files/output_lock.h"
#include "data/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

std::size_t occurrence(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++n;
    return n;
}

// The demo client, exported once: the files a failing run must leave alone.
struct PreviousRun {
    fs::path dir;
    std::string sap;
    std::string pdf;

    explicit PreviousRun(const std::string& name)
    {
        const auto top = freshFolder("app/" + name);
        dir = top / "demo";
        const ProgramResult e = zelsap({"demo", dir.string()}, top);
        EXPECT_EQ(e.status, 0) << e.err;
        sap = fileBytes(transfer() / "wsasap.txt");
        pdf = fileBytes(transfer() / "wsasap.pdf");
    }
    fs::path transfer() const { return dir / "transfer"; }
    ProgramResult runExport() const { return zelsap({"export", "--db", (dir / "mandant.db").string()}, dir); }
    void unchanged() const
    {
        EXPECT_EQ(readFile((transfer() / "wsasap.txt").string()), sap);
        EXPECT_EQ(readFile((transfer() / "wsasap.pdf").string()), pdf);
        for (const std::string& name : filesIn(transfer()))
            EXPECT_EQ(name.find(".zelsap-"), std::string::npos) << "a scratch file is left: " << name;
    }
    // A failed run: status 1, its cause reported once, no summary of records.
    void failed(const ProgramResult& e, const std::string& cause) const
    {
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_EQ(occurrence(e.err, cause), 2u) << e.err; // the report, and the closing line
        EXPECT_NE(e.err.find("Export fehlgeschlagen"), std::string::npos) << e.err;
        EXPECT_EQ(e.out.find("Sätze:"), std::string::npos) << e.out;
        unchanged();
    }
};

TEST(ExportError, FailedWriteOfEitherOutputFailsTheRunAndKeepsTheEarlierFiles)
{
    const PreviousRun earlier("fehler_schreiben");
    const long records = static_cast<long>(occurrence(earlier.sap, "\r\n"));
    ASSERT_GT(records, 1);
    // The first record, the last one, and the protocol (written after the records).
    for (const long n : {1L, records, records + 1}) {
        SCOPED_TRACE(n);
        ::setenv("ZELSAP_TEST_FAIL_WRITE", std::to_string(n).c_str(), 1);
        const ProgramResult e = earlier.runExport();
        ::unsetenv("ZELSAP_TEST_FAIL_WRITE");
        earlier.failed(e, n > records ? "Schreiben von " + (earlier.transfer() / "wsasap.pdf").string()
                                          : "Schreiben von " + (earlier.transfer() / "wsasap.txt").string());
    }
}

TEST(ExportError, FailedSyncOfEitherOutputFailsTheRunAndKeepsTheEarlierFiles)
{
    const PreviousRun earlier("fehler_sync");
    for (const std::string file : {"wsasap.txt", "wsasap.pdf"}) {
        SCOPED_TRACE(file);
        const ProgramResult e = zelsap({"export", "--db", (earlier.dir / "mandant.db").string()}, earlier.dir, {},
                                  {"LD_PRELOAD=" ZELSAP_FAULT_PRELOAD, "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                                   "ZELSAP_TEST_FAIL_FSYNC=/." + file + ".zelsap-"});
        earlier.failed(e, "von " + (earlier.transfer() / file).string() + " (Input/output error)");
    }
}

// A small tmpfs mounted for the life of the object.
class Tmpfs {
public:
    Tmpfs(const fs::path& wo, const std::string& size) : wo_(wo)
    {
        fs::create_directories(wo);
        if (::mount("tmpfs", wo.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            reason_ = std::string("tmpfs lässt sich nicht einhängen: ") + std::strerror(errno);
    }
    ~Tmpfs()
    {
        if (reason_.empty())
            ::umount2(wo_.c_str(), MNT_DETACH);
    }
    const std::string& reason() const { return reason_; }

private:
    fs::path wo_;
    std::string reason_;
};

// Fills the file system of `dir` up to the last byte.
void fill(const fs::path& dir)
{
    std::ofstream f(dir / "fuellung", std::ios::binary);
    const std::string block(4096, 'x');
    while (f.write(block.data(), static_cast<std::streamsize>(block.size())))
        f.flush();
}

TEST(ExportError, FullDisksFailTheRunAndKeepTheEarlierFiles)
{
    const PreviousRun earlier("fehler_platte_voll");
    {
        // The folder of the outputs is full.
        const fs::path alt = earlier.dir / "transfer.alt";
        fs::rename(earlier.transfer(), alt);
        const Tmpfs disk(earlier.transfer(), "64k");
        if (!disk.reason().empty())
            GTEST_SKIP() << disk.reason();
        for (const char* name : {"wsasap.txt", "wsasap.pdf"})
            fs::copy_file(alt / name, earlier.transfer() / name);
        fill(earlier.transfer());
        const ProgramResult e = earlier.runExport();
        fs::remove(earlier.transfer() / "fuellung");
        earlier.failed(e, "No space left on device");
    }
    fs::remove(earlier.transfer());
    fs::rename(earlier.dir / "transfer.alt", earlier.transfer());
    {
        // The work database's folder is full.
        fs::remove_all(earlier.dir / "TEMP");
        const Tmpfs temp(earlier.dir / "TEMP", "8k");
        ASSERT_EQ(temp.reason(), "");
        const ProgramResult e = earlier.runExport();
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("Export fehlgeschlagen"), std::string::npos) << e.err;
        EXPECT_LT(e.err.size(), 2000u) << e.err; // reported once, not once per line
        earlier.unchanged();
    }
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

TEST(ExportOutput, OutputPathsAreCheckedBeforeAnythingIsWritten)
{
    PreviousRun earlier("ausgabe_pruefen");
    const fs::path db = earlier.dir / "mandant.db";
    const fs::path wrk = earlier.dir / "TEMP" / "WRK1.db";
    const fs::path t = earlier.transfer();
    fs::create_hard_link(db, earlier.dir / "zweiter-name.db");
    fs::create_symlink(db, t / "verweis.pdf");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--pdf", db.string()}, "ist die Mandantendatenbank"},
        {{"--pdf", (earlier.dir / "zweiter-name.db").string()}, "ist die Mandantendatenbank"},
        {{"--pdf", (t / "verweis.pdf").string()}, "verweis.pdf ist ein symbolischer Link"},
        {{"--pdf", wrk.string()}, "ist die Arbeitsdatenbank"},
        {{"--pdf", db.string() + "-journal"}, "ist ein Journal einer Datenbank des Laufs"},
        {{"--file", "wsasap.pdf"}, "ist dieselbe Datei wie die SAP-Datei"},
        {{"--pdf", "/dev/null"}, "ist keine gewöhnliche Datei"},
        {{"--pdf", t.string()}, "ist keine gewöhnliche Datei"},
        // An empty "Dateiname" on the form leaves the folder alone.
        {{"--pdf", t.string() + "/"}, "Bitte einen Dateinamen angeben: " + t.string() + "/ nennt nur den Ordner für das Protokoll."},
        {{"--pdf", (earlier.dir / "fehlt" / "p.pdf").string()}, "existiert nicht"},
    };
    const std::optional<std::string> dbBefore = readFile(db.string());
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.message);
        std::vector<std::string> args = {"export", "--db", db.string()};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const ProgramResult e = zelsap(args, earlier.dir);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find(fall.message), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Der Export ist nicht gelaufen"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(db.string()), dbBefore);
        EXPECT_EQ(readFile((t / "wsasap.txt").string()), earlier.sap);
        EXPECT_EQ(readFile((t / "wsasap.pdf").string()), earlier.pdf);
    }
    fs::remove(t / "verweis.pdf");

    // A write-protected earlier file is refused, the SAP file and the protocol alike.
    for (const char* name : {"wsasap.txt", "wsasap.pdf"}) {
        SCOPED_TRACE(name);
        fs::permissions(t / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const ProgramResult e = earlier.runExport();
        fs::permissions(t / name, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find((t / name).string() + " ist schreibgeschützt"), std::string::npos) << e.err;
        earlier.unchanged();
    }
}

TEST(ExportOutput, OneRunPerOutputFileAndDeadRunsLeaveNoScratchFiles)
{
    PreviousRun earlier("ausgabe_sperre");
    const fs::path t = earlier.transfer();
    // Another process holds the SAP file: this one is refused at once.
    OutputLock foreign;
    std::string halter;
    ASSERT_TRUE(foreign.tryLock((t / "wsasap.txt").string(), {"7", "kasse", 1}, halter));
    const ProgramResult locked = earlier.runExport();
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 7 (Rechner kasse"),
              std::string::npos) << locked.err;
    earlier.unchanged();

    // A run for another file of the folder goes ahead, and removes what
    // runs that died left behind, but not the scratch file of the run
    // that still holds its file, nor files that only look alike.
    for (const char* rest : {".wsasap.pdf.zelsap-a1b2c3", ".alt.txt.zelsap-d4e5f6", ".wsasap.txt.zelsap-g7h8i9",
                             ".wsasap.txt.zelsap-kurz", ".wsasap.txt.backup"})
        std::ofstream(t / rest) << "Rest";
    const ProgramResult beside = zelsap({"export", "--db", (earlier.dir / "mandant.db").string(), "--file", "andere.txt"},
                                    earlier.dir);
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(filesIn(t), (std::vector<std::string>{".wsasap.txt.backup", ".wsasap.txt.lock", ".wsasap.txt.zelsap-g7h8i9",
                                                  ".wsasap.txt.zelsap-kurz", "andere.pdf", "andere.txt", "wsasap.archiv",
                                                  "wsasap.ledger", "wsasap.pdf", "wsasap.txt"}));

    // Once the lock is free, the next run for it clears its own leftovers.
    foreign.release();
    const ProgramResult free = earlier.runExport();
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(filesIn(t), (std::vector<std::string>{".wsasap.txt.backup", ".wsasap.txt.zelsap-kurz", "andere.pdf",
                                                  "andere.txt", "wsasap.archiv", "wsasap.ledger", "wsasap.pdf",
                                                  "wsasap.txt"}));
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

enum class InsteadOf { LinkOnFile, LinkOnFolder, Folder };

TEST(ExportOutput, ALinkOrFolderWhereTheRunWritesIsRefusedBeforeAnythingIsWritten)
{
    PreviousRun earlier("ausgabe_links");
    const fs::path t = earlier.transfer();
    const fs::path foreign = earlier.dir / "fremd.txt";
    const fs::path foreignFolder = earlier.dir / "fremder-ordner";
    std::ofstream(foreign) << "fremd";
    fs::create_directories(foreignFolder);
    const std::optional<std::string> ledger = readFile((t / "wsasap.ledger").string());
    const struct {
        const char* name;
        InsteadOf was;
        std::string message;
    } cases[] = {
        {"wsasap.txt", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {"wsasap.pdf", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.txt.lock", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.pdf.lock", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.txt.lock", InsteadOf::Folder, "ist keine gewöhnliche Datei"},
        {"wsasap.ledger", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {"wsasap.ledger", InsteadOf::Folder, "ist keine gewöhnliche Datei"},
        {"wsasap.archiv", InsteadOf::LinkOnFolder, "ist ein symbolischer Link"},
    };
    for (const auto& fall : cases) {
        const fs::path location = t / fall.name;
        SCOPED_TRACE(location.string());
        const fs::path aside = earlier.dir / "beiseite";
        const bool war = fs::exists(fs::symlink_status(location));
        if (war)
            fs::rename(location, aside);
        switch (fall.was) {
        case InsteadOf::LinkOnFile: fs::create_symlink(foreign, location); break;
        case InsteadOf::LinkOnFolder: fs::create_directory_symlink(foreignFolder, location); break;
        case InsteadOf::Folder: fs::create_directory(location); break;
        }
        const ProgramResult e = earlier.runExport();
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find(std::string(fall.name) + " " + fall.message), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Der Export ist nicht gelaufen"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(foreign.string()), "fremd");
        EXPECT_TRUE(fs::is_empty(foreignFolder));
        fs::remove(location);
        if (war)
            fs::rename(aside, location);
        earlier.unchanged();
        EXPECT_EQ(readFile((t / "wsasap.ledger").string()), ledger);
    }
}

TEST(ExportOutput, TheOutputFolderItselfMayBeALink)
{
    PreviousRun earlier("ausgabe_ordner_link");
    const fs::path store = earlier.dir / "ablage";
    fs::rename(earlier.transfer(), store);
    fs::create_directory_symlink(store, earlier.transfer());
    fs::remove(store / "wsasap.txt");
    const ProgramResult e = earlier.runExport();
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_TRUE(fs::is_symlink(earlier.transfer()));
    EXPECT_EQ(readFile((store / "wsasap.txt").string()), earlier.sap);
    EXPECT_EQ(occurrence(fileBytes((store / "wsasap.ledger").string()), "\n"), 2u);
}

TEST(ExportOutput, ALockFileTheRunDidNotMakeIsNeverWrittenToAndShownOnlyByItsFields)
{
    PreviousRun earlier("ausgabe_sperrdatei");
    const fs::path t = earlier.transfer();
    const fs::path lock = t / ".wsasap.txt.lock";
    // A second name of another file where a dead run's lock file would lie.
    const fs::path foreign = earlier.dir / "fremd.bin";
    const char raw[] = "SQLite format 3\0geheim\nrechner=\x1b[2Jkasse\narbeitsplatz=4\n";
    const std::string content(raw, sizeof raw - 1);
    std::ofstream(foreign, std::ios::binary) << content;
    fs::create_hard_link(foreign, lock);
    const ProgramResult free = earlier.runExport();
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(readFile(foreign.string()), content);
    EXPECT_FALSE(fs::exists(lock));

    // Held by a process that wrote no lock of ours into it: only fields of
    // ours that can be shown reach the message.
    fs::create_hard_link(foreign, lock);
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const ProgramResult locked = earlier.runExport();
    ::close(fd);
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 4 (Rechner ?)"),
              std::string::npos) << locked.err;
    for (const std::string& part : {std::string("SQLite"), std::string("geheim"), std::string("\x1b"), std::string(1, '\0')})
        EXPECT_EQ(locked.err.find(part), std::string::npos) << locked.err;
    EXPECT_EQ(readFile(foreign.string()), content);
    EXPECT_TRUE(readFile((t / "wsasap.txt").string()) == earlier.sap);
}

TEST(ExportOutput, NamesTheRunKeepsForItselfCannotBeChosenAsOutputs)
{
    PreviousRun earlier("ausgabe_vorbehalten");
    const fs::path t = earlier.transfer();
    const fs::path archive = fs::directory_iterator(t / "wsasap.archiv")->path();
    const std::optional<std::string> archived = readFile(archive.string());
    const std::optional<std::string> ledger = readFile((t / "wsasap.ledger").string());
    const std::vector<std::string> cases[] = {
        {"--file", ".wsasap.txt.lock"},
        {"--file", "wsasap.ledger"},
        {"--file", ".andere.txt.zelsap-a1b2c3"},
        {"--pdf", archive.string()},
        {"--pdf", (t / ".wsasap.pdf.lock").string()},
        {"--pdf", (t / "wsasap.ledger").string()},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall[1]);
        std::vector<std::string> args = {"export", "--db", (earlier.dir / "mandant.db").string()};
        args.insert(args.end(), fall.begin(), fall.end());
        const ProgramResult e = zelsap(args, earlier.dir);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("trägt einen Namen, den der Export für sich braucht"), std::string::npos) << e.err;
        EXPECT_EQ(filesIn(t), (std::vector<std::string>{"wsasap.archiv", "wsasap.ledger", "wsasap.pdf", "wsasap.txt"}));
        EXPECT_EQ(readFile(archive.string()), archived);
        EXPECT_EQ(readFile((t / "wsasap.ledger").string()), ledger);
        earlier.unchanged();
    }
}

} // namespace
} // namespace zelsap::test
