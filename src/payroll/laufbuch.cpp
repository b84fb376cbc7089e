#include "payroll/laufbuch.h"

#include "common/byte_sink.h"
#include "common/output_scratch_file.h"
#include "common/runtime_error.h"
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

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t DateiNichtGefunden = 53;
constexpr std::int32_t EinAusgabefehler = 57;
constexpr std::int32_t PfadZugriffsfehler = 75;

std::string grund() { return std::strerror(errno); }

// Closes the descriptor however the append ends.
struct Deskriptor {
    int fd;
    ~Deskriptor() { ::close(fd); }
};

bool endetMitZeilenende(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return true;
    char letztes = '\n';
    if (::pread(fd, &letztes, 1, st.st_size - 1) != 1)
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch kann nicht gelesen werden: " + grund());
    return letztes == '\n';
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
    return (fs::path(sapPfad).parent_path() / "wsasap.ledger").string();
}

std::string archivPfad(const std::string& laufbuchPfad, const std::string& sha256)
{
    return (fs::path(laufbuchPfad).parent_path() / "wsasap.archiv" / (sha256 + ".txt")).string();
}

void laufbuchAnhaengen(const std::string& laufbuchPfad, const LaufbuchEintrag& eintrag)
{
    const int fd = ::open(laufbuchPfad.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch " + laufbuchPfad + " kann nicht geöffnet werden: " + grund());
    Deskriptor d{fd};
    // Runs of other workstations append to the same ledger.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string zeile = laufbuchZeile(eintrag) + "\n";
    if (!endetMitZeilenende(fd))
        zeile.insert(0, "\n");
    FileDescriptorSink(fd, laufbuchPfad).write(zeile);
    if (::fsync(fd) != 0)
        throw RuntimeError(EinAusgabefehler, "Das Laufbuch " + laufbuchPfad + " kann nicht gesichert werden: " + grund());
}

Laufbuch laufbuchLesen(const std::string& laufbuchPfad)
{
    std::error_code ec;
    if (!fs::exists(laufbuchPfad, ec))
        throw RuntimeError(DateiNichtGefunden, "Kein Laufbuch gefunden: " + laufbuchPfad);
    std::ifstream datei(laufbuchPfad, std::ios::binary);
    if (!datei)
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch " + laufbuchPfad + " kann nicht gelesen werden: " + grund());
    Laufbuch buch;
    std::string zeile;
    for (std::int64_t nr = 1; std::getline(datei, zeile); ++nr) {
        if (zeile.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            LaufbuchEintrag e = laufbuchEintragLesen(zeile);
            e.nr = nr;
            buch.eintraege.push_back(std::move(e));
        } catch (const std::exception&) {
            buch.warnungen.push_back("Laufbuch " + laufbuchPfad + ", Zeile " + std::to_string(nr)
                                     + ": unvollständig oder beschädigt, übersprungen");
        }
    }
    if (datei.bad())
        throw RuntimeError(PfadZugriffsfehler, "Das Laufbuch " + laufbuchPfad + " kann nicht gelesen werden");
    return buch;
}

void dateiArchivieren(const std::string& sapPfad, const std::string& laufbuchPfad, const std::string& sha256)
{
    const std::string kopie = archivPfad(laufbuchPfad, sha256);
    if (sha256Datei(kopie) == sha256)
        return;
    std::error_code ec;
    fs::create_directories(fs::path(kopie).parent_path(), ec);
    if (ec)
        throw RuntimeError(PfadZugriffsfehler, "Der Ordner " + fs::path(kopie).parent_path().string()
                                                   + " kann nicht angelegt werden: " + ec.message());
    OutputScratchFile scratch(kopie);
    FileDescriptorSink(scratch.fd(), kopie).write(dateiInhalt(sapPfad));
    scratch.commit();
}

std::optional<RunDatei> dateiDesLaufs(const LaufbuchEintrag& eintrag, const std::string& laufbuchPfad)
{
    if (!eintrag.hatDatei())
        return std::nullopt;
    if (sha256Datei(eintrag.datei) == eintrag.sha256)
        return RunDatei{eintrag.datei, false};
    const std::string kopie = archivPfad(laufbuchPfad, eintrag.sha256);
    if (sha256Datei(kopie) == eintrag.sha256)
        return RunDatei{kopie, true};
    return std::nullopt;
}

} // namespace zelsap
