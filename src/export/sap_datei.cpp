/*
 * Writes the SAP import file directly through a POSIX descriptor. oeffnen creates or truncates the
 * file, zeileSchreiben appends one encoded CR LF line at a time while laenge_ holds the byte
 * length of the complete lines, and schliessen syncs and closes the file. Failures become
 * RuntimeError 75 on open and 57 on a write or on close, each with the system's error text.
 */
#include "export/sap_datei.h"

#include "common/ansi_text.h"
#include "common/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t PfadZugriffsfehler = 75; // "Fehler beim Zugriff auf Pfad/Datei"
constexpr std::int32_t EinAusgabefehler = 57;   // "Fehler beim Geräte-E/A"

std::string systemText() { return std::strerror(errno); }

} // namespace

SapDatei::~SapDatei()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void SapDatei::oeffnen(const std::string& pfad)
{
    // Reopening first closes any file that is still open, and that close can throw.
    schliessen();
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw RuntimeError(PfadZugriffsfehler,
                           "Fehler beim Zugriff auf Pfad/Datei: " + pfad + " (" + systemText() + ")");
    fd_ = fd;
    pfad_ = pfad;
    laenge_ = 0;
    zeilen_ = 0;
}

void SapDatei::zeileSchreiben(std::string_view zeileUtf8)
{
    if (fd_ < 0)
        throw RuntimeError(52, "Dateiname oder -nummer falsch");
    // Encoding fails before anything reaches the file.
    const std::string zeile = toWindows1252(std::string(zeileUtf8)) + "\r\n";
    std::size_t geschrieben = 0;
    // write may take only part of the buffer, so the loop goes on from the offset already reached,
    // and an interrupted call is retried.
    while (geschrieben < zeile.size()) {
        const ssize_t n = ::write(fd_, zeile.data() + geschrieben, zeile.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string grund = n < 0 ? systemText() : "nichts geschrieben";
            // Cut back to the last complete line.
            if (geschrieben > 0 && ::ftruncate(fd_, laenge_) == 0)
                ::lseek(fd_, laenge_, SEEK_SET);
            throw RuntimeError(EinAusgabefehler,
                               "Fehler beim Geräte-E/A beim Schreiben von " + pfad_ + " (" + grund + ")");
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    laenge_ += static_cast<std::int64_t>(zeile.size());
    ++zeilen_;
}

void SapDatei::schliessen()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    // The descriptor is marked closed before the sync, so after a throw the destructor does not
    // close it a second time.
    fd_ = -1;
    // EINVAL means the file does not support syncing, so it is not treated as a failure.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
        throw RuntimeError(EinAusgabefehler, "Fehler beim Geräte-E/A beim Schließen von " + pfad_ + " (" + systemText() + ")");
}

} // namespace zelsap
