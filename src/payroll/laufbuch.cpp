/*
 * Keeps the run ledger beside a SAP file, together with hashed copies of the files it records.
 * laufbuchPruefen checks before a run that the ledger and its archive folder can be used.
 * laufbuchAnhaengen then appends one line under an exclusive lock and syncs it, and
 * dateiArchivieren stores the file under its hash. laufbuchLesen parses the ledger back, turning
 * unreadable lines into warnings, and dateiDesLaufs finds a run's file by its recorded hash, first
 * at its own path, then in the archive.
 */
#include "payroll/laufbuch.h"

#include "files/byte_sink.h"
#include "files/line_reader.h"
#include "files/output_folder.h"
#include "files/scratch_file.h"
#include "values/runtime_error.h"
#include "payroll/sha256.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t DateiNichtGefunden = 53;
constexpr std::int32_t EinAusgabefehler = 57;
constexpr std::int32_t PfadZugriffsfehler = 75;

// Text for the current errno, so call it right after the failing call, before anything else can
// change errno.
std::string grund() { return std::strerror(errno); }

// Closes the descriptor however the append ends.
struct Deskriptor {
    int fd;
    // The descriptor is closed on every exit, which also releases the flock taken on it.
    ~Deskriptor() { ::close(fd); }
};

bool endetMitZeilenende(int fd)
{
    struct stat st {};
    // An empty file, or one that cannot be examined, needs no separating newline.
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return true;
    char letztes = '\n';
    // Reads the last byte by its offset, so the file position does not matter.
    if (::pread(fd, &letztes, 1, st.st_size - 1) != 1)
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch kann nicht gelesen werden: " + grund());
    return letztes == '\n';
}

fs::path archivOrdner(const std::string& laufbuchPfad)
{
    return fs::path(laufbuchPfad).parent_path() / ArchivOrdnerName;
}

bool regulaer(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::string keineDatei(const std::string& laufbuchPfad)
{
    return "Das Laufbuch " + laufbuchPfad + " ist keine gewöhnliche Datei.";
}

std::string dateiInhalt(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei)
        throw RuntimeError(PfadZugriffsfehler, pfad + " kann nicht gelesen werden");
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

} // namespace

std::string laufbuchPfadFuer(const std::string& sapPfad)
{
    return (fs::path(sapPfad).parent_path() / LaufbuchName).string();
}

std::string archivPfad(const std::string& laufbuchPfad, const std::string& sha256)
{
    return (archivOrdner(laufbuchPfad) / (sha256 + ".txt")).string();
}

void laufbuchAnhaengen(const std::string& laufbuchPfad, const LaufbuchEintrag& eintrag)
{
    const OutputFolder ordner = OutputFolder::of(laufbuchPfad);
    const std::string name = fs::path(laufbuchPfad).filename().string();
    // Opened for reading as well as writing, because endetMitZeilenende reads the last byte with
    // pread.
    const int fd = ordner.tryOpen(name, O_RDWR | O_APPEND | O_CREAT, 0666);
    if (fd < 0)
        ordner.openFailed(name, errno, "Das Laufbuch");
    Deskriptor d{fd};
    if (!regulaer(fd))
        throw RuntimeError(PfadZugriffsfehler, keineDatei(laufbuchPfad));
    // Runs of other workstations append to the same ledger.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string zeile = laufbuchZeile(eintrag) + "\n";
    // Checked only after the lock is held, so it sees the last line any other writer left; a line
    // cut off without its newline gets one first, and the new entry starts on a line of its own.
    if (!endetMitZeilenende(fd))
        zeile.insert(0, "\n");
    FileDescriptorSink(fd, laufbuchPfad).write(zeile);
    // The entry counts as recorded only once it is on the disk; a failed sync throws.
    if (::fsync(fd) != 0)
        throw RuntimeError(EinAusgabefehler, "Das Laufbuch " + laufbuchPfad + " kann nicht gesichert werden: " + grund());
}

std::string laufbuchPruefen(const std::string& laufbuchPfad)
{
    const std::string archiv = archivOrdner(laufbuchPfad).string();
    // Links are refused before any stat, because stat would follow them.
    if (isSymbolicLink(laufbuchPfad))
        return linkRefusal("Das Laufbuch", laufbuchPfad);
    if (isSymbolicLink(archiv))
        return linkRefusal("Der Archivordner des Laufbuchs", archiv);
    struct stat st {};
    if (::stat(archiv.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return "Der Archivordner des Laufbuchs " + archiv + " ist kein Ordner.";
    if (::stat(laufbuchPfad.c_str(), &st) != 0)
        return {}; // made by the run, in the folder checked with the SAP file
    if (!S_ISREG(st.st_mode))
        return keineDatei(laufbuchPfad);
    // access tests write permission for the real user, not the effective one.
    if (::access(laufbuchPfad.c_str(), W_OK) != 0)
        return "Das Laufbuch " + laufbuchPfad + " ist schreibgeschützt.";
    return {};
}

Laufbuch laufbuchLesen(const std::string& laufbuchPfad)
{
    // Not blocking: a named pipe is refused as no file, not waited on.
    const int fd = ::open(laufbuchPfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        throw RuntimeError(DateiNichtGefunden, "Kein Laufbuch gefunden: " + laufbuchPfad);
    if (fd < 0)
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch " + laufbuchPfad + " kann nicht gelesen werden: " + grund());
    Deskriptor d{fd};
    if (!regulaer(fd))
        throw RuntimeError(PfadZugriffsfehler, keineDatei(laufbuchPfad));
    LineReader zeilen(fd, "Das Laufbuch " + laufbuchPfad, LaufbuchZeileHoechstens);
    Laufbuch buch;
    std::string zeile;
    bool zuLang = false;
    // nr counts every physical line, including blank and skipped ones, so an entry's nr is its
    // line number in the file.
    for (std::int64_t nr = 1; zeilen.next(zeile, zuLang); ++nr) {
        const std::string ort = "Laufbuch " + laufbuchPfad + ", Zeile " + std::to_string(nr);
        if (zuLang) {
            // LaufbuchZeileHoechstens is given in whole MB for the message.
            buch.warnungen.push_back(ort + ": länger als " + std::to_string(LaufbuchZeileHoechstens / (1024 * 1024))
                                     + " MB, übersprungen");
            continue;
        }
        // Lines holding only spaces, tabs or carriage returns are skipped without a warning.
        if (zeile.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            LaufbuchEintrag e = laufbuchEintragLesen(zeile);
            e.nr = nr;
            buch.eintraege.push_back(std::move(e));
        } catch (const std::exception&) {
            buch.warnungen.push_back(ort + ": unvollständig oder beschädigt, übersprungen");
        }
    }
    return buch;
}

void dateiArchivieren(const std::string& sapPfad, const std::string& laufbuchPfad, const std::string& sha256)
{
    const std::string kopie = archivPfad(laufbuchPfad, sha256);
    // A copy already stored under this hash, and with matching content, is left as it is, so each
    // hash is archived once.
    if (sha256Datei(kopie) == sha256)
        return;
    // The copy is written through a scratch file in the archive subfolder and committed only after
    // the whole SAP file, read into memory at once, has been written.
    OutputFolder archiv = OutputFolder::of(laufbuchPfad).subfolder(ArchivOrdnerName, true);
    ScratchFile scratch(std::move(archiv), fs::path(kopie).filename().string());
    FileDescriptorSink(scratch.fd(), kopie).write(dateiInhalt(sapPfad));
    scratch.commit();
}

std::optional<RunDatei> dateiDesLaufs(const LaufbuchEintrag& eintrag, const std::string& laufbuchPfad)
{
    if (!eintrag.hatDatei())
        return std::nullopt;
    // The file at its recorded path wins while its hash still matches; the copy flag then stays
    // false.
    if (sha256Datei(eintrag.datei) == eintrag.sha256)
        return RunDatei{eintrag.datei, false};
    const std::string kopie = archivPfad(laufbuchPfad, eintrag.sha256);
    // Otherwise the archived copy under the recorded hash is used, with the copy flag set.
    if (sha256Datei(kopie) == eintrag.sha256)
        return RunDatei{kopie, true};
    return std::nullopt;
}

} // namespace zelsap
