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

std::size_t occurrence(const std::string& text, const std::string& teil)
{
    std::size_t n = 0;
    for (auto pos = text.find(teil); pos != std::string::npos; pos = text.find(teil, pos + 1))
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
        const auto oben = freshFolder("app/" + name);
        dir = oben / "demo";
        const ProgramResult e = zelsap({"demo", dir.string()}, oben);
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
    void failed(const ProgramResult& e, const std::string& ursache) const
    {
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_EQ(occurrence(e.err, ursache), 2u) << e.err; // the report, and the closing line
        EXPECT_NE(e.err.find("Export fehlgeschlagen"), std::string::npos) << e.err;
        EXPECT_EQ(e.out.find("Sätze:"), std::string::npos) << e.out;
        unchanged();
    }
};

TEST(ExportError, FailedWriteOfEitherOutputFailsTheRunAndKeepsTheEarlierFiles)
{
    const PreviousRun frueher("fehler_schreiben");
    const long saetze = static_cast<long>(occurrence(frueher.sap, "\r\n"));
    ASSERT_GT(saetze, 1);
    // The first record, the last one, and the protocol (written after the records).
    for (const long n : {1L, saetze, saetze + 1}) {
        SCOPED_TRACE(n);
        ::setenv("ZELSAP_TEST_FAIL_WRITE", std::to_string(n).c_str(), 1);
        const ProgramResult e = frueher.runExport();
        ::unsetenv("ZELSAP_TEST_FAIL_WRITE");
        frueher.failed(e, n > saetze ? "Schreiben von " + (frueher.transfer() / "wsasap.pdf").string()
                                          : "Schreiben von " + (frueher.transfer() / "wsasap.txt").string());
    }
}

TEST(ExportError, FailedSyncOfEitherOutputFailsTheRunAndKeepsTheEarlierFiles)
{
    const PreviousRun frueher("fehler_sync");
    for (const std::string datei : {"wsasap.txt", "wsasap.pdf"}) {
        SCOPED_TRACE(datei);
        const ProgramResult e = zelsap({"export", "--db", (frueher.dir / "mandant.db").string()}, frueher.dir, {},
                                  {"LD_PRELOAD=" ZELSAP_FAULT_PRELOAD, "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                                   "ZELSAP_TEST_FAIL_FSYNC=/." + datei + ".zelsap-"});
        frueher.failed(e, "von " + (frueher.transfer() / datei).string() + " (Input/output error)");
    }
}

// A small tmpfs mounted for the life of the object.
class Tmpfs {
public:
    Tmpfs(const fs::path& wo, const std::string& groesse) : wo_(wo)
    {
        fs::create_directories(wo);
        if (::mount("tmpfs", wo.c_str(), "tmpfs", 0, ("size=" + groesse).c_str()) != 0)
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
void fuellen(const fs::path& dir)
{
    std::ofstream f(dir / "fuellung", std::ios::binary);
    const std::string block(4096, 'x');
    while (f.write(block.data(), static_cast<std::streamsize>(block.size())))
        f.flush();
}

TEST(ExportError, FullDisksFailTheRunAndKeepTheEarlierFiles)
{
    const PreviousRun frueher("fehler_platte_voll");
    {
        // The folder of the outputs is full.
        const fs::path alt = frueher.dir / "transfer.alt";
        fs::rename(frueher.transfer(), alt);
        const Tmpfs disk(frueher.transfer(), "64k");
        if (!disk.reason().empty())
            GTEST_SKIP() << disk.reason();
        for (const char* name : {"wsasap.txt", "wsasap.pdf"})
            fs::copy_file(alt / name, frueher.transfer() / name);
        fuellen(frueher.transfer());
        const ProgramResult e = frueher.runExport();
        fs::remove(frueher.transfer() / "fuellung");
        frueher.failed(e, "No space left on device");
    }
    fs::remove(frueher.transfer());
    fs::rename(frueher.dir / "transfer.alt", frueher.transfer());
    {
        // The work database's folder is full.
        fs::remove_all(frueher.dir / "TEMP");
        const Tmpfs temp(frueher.dir / "TEMP", "8k");
        ASSERT_EQ(temp.reason(), "");
        const ProgramResult e = frueher.runExport();
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("Export fehlgeschlagen"), std::string::npos) << e.err;
        EXPECT_LT(e.err.size(), 2000u) << e.err; // reported once, not once per line
        frueher.unchanged();
    }
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

TEST(ExportOutput, OutputPathsAreCheckedBeforeAnythingIsWritten)
{
    PreviousRun frueher("ausgabe_pruefen");
    const fs::path db = frueher.dir / "mandant.db";
    const fs::path wrk = frueher.dir / "TEMP" / "WRK1.db";
    const fs::path t = frueher.transfer();
    fs::create_hard_link(db, frueher.dir / "zweiter-name.db");
    fs::create_symlink(db, t / "verweis.pdf");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } faelle[] = {
        {{"--pdf", db.string()}, "ist die Mandantendatenbank"},
        {{"--pdf", (frueher.dir / "zweiter-name.db").string()}, "ist die Mandantendatenbank"},
        {{"--pdf", (t / "verweis.pdf").string()}, "verweis.pdf ist ein symbolischer Link"},
        {{"--pdf", wrk.string()}, "ist die Arbeitsdatenbank"},
        {{"--pdf", db.string() + "-journal"}, "ist ein Journal einer Datenbank des Laufs"},
        {{"--file", "wsasap.pdf"}, "ist dieselbe Datei wie die SAP-Datei"},
        {{"--pdf", "/dev/null"}, "ist keine gewöhnliche Datei"},
        {{"--pdf", t.string()}, "ist keine gewöhnliche Datei"},
        // An empty "Dateiname" on the form leaves the folder alone.
        {{"--pdf", t.string() + "/"}, "Bitte einen Dateinamen angeben: " + t.string() + "/ nennt nur den Ordner für das Protokoll."},
        {{"--pdf", (frueher.dir / "fehlt" / "p.pdf").string()}, "existiert nicht"},
    };
    const std::optional<std::string> dbVorher = readFile(db.string());
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.message);
        std::vector<std::string> args = {"export", "--db", db.string()};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const ProgramResult e = zelsap(args, frueher.dir);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find(fall.message), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Der Export ist nicht gelaufen"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(db.string()), dbVorher);
        EXPECT_EQ(readFile((t / "wsasap.txt").string()), frueher.sap);
        EXPECT_EQ(readFile((t / "wsasap.pdf").string()), frueher.pdf);
    }
    fs::remove(t / "verweis.pdf");

    // A write-protected earlier file is refused, the SAP file and the protocol alike.
    for (const char* name : {"wsasap.txt", "wsasap.pdf"}) {
        SCOPED_TRACE(name);
        fs::permissions(t / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const ProgramResult e = frueher.runExport();
        fs::permissions(t / name, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find((t / name).string() + " ist schreibgeschützt"), std::string::npos) << e.err;
        frueher.unchanged();
    }
}

TEST(ExportOutput, OneRunPerOutputFileAndDeadRunsLeaveNoScratchFiles)
{
    PreviousRun frueher("ausgabe_sperre");
    const fs::path t = frueher.transfer();
    // Another process holds the SAP file: this one is refused at once.
    OutputLock fremd;
    std::string halter;
    ASSERT_TRUE(fremd.tryLock((t / "wsasap.txt").string(), {"7", "kasse", 1}, halter));
    const ProgramResult gesperrt = frueher.runExport();
    EXPECT_EQ(gesperrt.status, 1);
    EXPECT_NE(gesperrt.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 7 (Rechner kasse"),
              std::string::npos) << gesperrt.err;
    frueher.unchanged();

    // A run for another file of the folder goes ahead, and removes what
    // runs that died left behind, but not the scratch file of the run
    // that still holds its file, nor files that only look alike.
    for (const char* rest : {".wsasap.pdf.zelsap-a1b2c3", ".alt.txt.zelsap-d4e5f6", ".wsasap.txt.zelsap-g7h8i9",
                             ".wsasap.txt.zelsap-kurz", ".wsasap.txt.backup"})
        std::ofstream(t / rest) << "Rest";
    const ProgramResult daneben = zelsap({"export", "--db", (frueher.dir / "mandant.db").string(), "--file", "andere.txt"},
                                    frueher.dir);
    EXPECT_EQ(daneben.status, 0) << daneben.err;
    EXPECT_EQ(filesIn(t), (std::vector<std::string>{".wsasap.txt.backup", ".wsasap.txt.lock", ".wsasap.txt.zelsap-g7h8i9",
                                                  ".wsasap.txt.zelsap-kurz", "andere.pdf", "andere.txt", "wsasap.archiv",
                                                  "wsasap.ledger", "wsasap.pdf", "wsasap.txt"}));

    // Once the lock is free, the next run for it clears its own leftovers.
    fremd.release();
    const ProgramResult frei = frueher.runExport();
    EXPECT_EQ(frei.status, 0) << frei.err;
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
    PreviousRun frueher("ausgabe_links");
    const fs::path t = frueher.transfer();
    const fs::path fremd = frueher.dir / "fremd.txt";
    const fs::path fremderOrdner = frueher.dir / "fremder-ordner";
    std::ofstream(fremd) << "fremd";
    fs::create_directories(fremderOrdner);
    const std::optional<std::string> ledger = readFile((t / "wsasap.ledger").string());
    const struct {
        const char* name;
        InsteadOf was;
        std::string message;
    } faelle[] = {
        {"wsasap.txt", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {"wsasap.pdf", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.txt.lock", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.pdf.lock", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {".wsasap.txt.lock", InsteadOf::Folder, "ist keine gewöhnliche Datei"},
        {"wsasap.ledger", InsteadOf::LinkOnFile, "ist ein symbolischer Link"},
        {"wsasap.ledger", InsteadOf::Folder, "ist keine gewöhnliche Datei"},
        {"wsasap.archiv", InsteadOf::LinkOnFolder, "ist ein symbolischer Link"},
    };
    for (const auto& fall : faelle) {
        const fs::path ort = t / fall.name;
        SCOPED_TRACE(ort.string());
        const fs::path beiseite = frueher.dir / "beiseite";
        const bool war = fs::exists(fs::symlink_status(ort));
        if (war)
            fs::rename(ort, beiseite);
        switch (fall.was) {
        case InsteadOf::LinkOnFile: fs::create_symlink(fremd, ort); break;
        case InsteadOf::LinkOnFolder: fs::create_directory_symlink(fremderOrdner, ort); break;
        case InsteadOf::Folder: fs::create_directory(ort); break;
        }
        const ProgramResult e = frueher.runExport();
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find(std::string(fall.name) + " " + fall.message), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Der Export ist nicht gelaufen"), std::string::npos) << e.err;
        EXPECT_EQ(readFile(fremd.string()), "fremd");
        EXPECT_TRUE(fs::is_empty(fremderOrdner));
        fs::remove(ort);
        if (war)
            fs::rename(beiseite, ort);
        frueher.unchanged();
        EXPECT_EQ(readFile((t / "wsasap.ledger").string()), ledger);
    }
}

TEST(ExportOutput, TheOutputFolderItselfMayBeALink)
{
    PreviousRun frueher("ausgabe_ordner_link");
    const fs::path ablage = frueher.dir / "ablage";
    fs::rename(frueher.transfer(), ablage);
    fs::create_directory_symlink(ablage, frueher.transfer());
    fs::remove(ablage / "wsasap.txt");
    const ProgramResult e = frueher.runExport();
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_TRUE(fs::is_symlink(frueher.transfer()));
    EXPECT_EQ(readFile((ablage / "wsasap.txt").string()), frueher.sap);
    EXPECT_EQ(occurrence(fileBytes((ablage / "wsasap.ledger").string()), "\n"), 2u);
}

TEST(ExportOutput, ALockFileTheRunDidNotMakeIsNeverWrittenToAndShownOnlyByItsFields)
{
    PreviousRun frueher("ausgabe_sperrdatei");
    const fs::path t = frueher.transfer();
    const fs::path sperre = t / ".wsasap.txt.lock";
    // A second name of another file where a dead run's lock file would lie.
    const fs::path fremd = frueher.dir / "fremd.bin";
    const char roh[] = "SQLite format 3\0geheim\nrechner=\x1b[2Jkasse\narbeitsplatz=4\n";
    const std::string inhalt(roh, sizeof roh - 1);
    std::ofstream(fremd, std::ios::binary) << inhalt;
    fs::create_hard_link(fremd, sperre);
    const ProgramResult frei = frueher.runExport();
    EXPECT_EQ(frei.status, 0) << frei.err;
    EXPECT_EQ(readFile(fremd.string()), inhalt);
    EXPECT_FALSE(fs::exists(sperre));

    // Held by a process that wrote no lock of ours into it: only fields of
    // ours that can be shown reach the message.
    fs::create_hard_link(fremd, sperre);
    const int fd = ::open(sperre.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const ProgramResult gesperrt = frueher.runExport();
    ::close(fd);
    EXPECT_EQ(gesperrt.status, 1);
    EXPECT_NE(gesperrt.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 4 (Rechner ?)"),
              std::string::npos) << gesperrt.err;
    for (const std::string& teil : {std::string("SQLite"), std::string("geheim"), std::string("\x1b"), std::string(1, '\0')})
        EXPECT_EQ(gesperrt.err.find(teil), std::string::npos) << gesperrt.err;
    EXPECT_EQ(readFile(fremd.string()), inhalt);
    EXPECT_TRUE(readFile((t / "wsasap.txt").string()) == frueher.sap);
}

TEST(ExportOutput, NamesTheRunKeepsForItselfCannotBeChosenAsOutputs)
{
    PreviousRun frueher("ausgabe_vorbehalten");
    const fs::path t = frueher.transfer();
    const fs::path archiv = fs::directory_iterator(t / "wsasap.archiv")->path();
    const std::optional<std::string> archiviert = readFile(archiv.string());
    const std::optional<std::string> ledger = readFile((t / "wsasap.ledger").string());
    const std::vector<std::string> faelle[] = {
        {"--file", ".wsasap.txt.lock"},
        {"--file", "wsasap.ledger"},
        {"--file", ".andere.txt.zelsap-a1b2c3"},
        {"--pdf", archiv.string()},
        {"--pdf", (t / ".wsasap.pdf.lock").string()},
        {"--pdf", (t / "wsasap.ledger").string()},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall[1]);
        std::vector<std::string> args = {"export", "--db", (frueher.dir / "mandant.db").string()};
        args.insert(args.end(), fall.begin(), fall.end());
        const ProgramResult e = zelsap(args, frueher.dir);
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("trägt einen Namen, den der Export für sich braucht"), std::string::npos) << e.err;
        EXPECT_EQ(filesIn(t), (std::vector<std::string>{"wsasap.archiv", "wsasap.ledger", "wsasap.pdf", "wsasap.txt"}));
        EXPECT_EQ(readFile(archiv.string()), archiviert);
        EXPECT_EQ(readFile((t / "wsasap.ledger").string()), ledger);
        frueher.unchanged();
    }
}

} // namespace
} // namespace zelsap::test
