#include "export/output_check.h"

#include "files/output_folder.h"
#include "files/output_lock.h"
#include "files/scratch_file.h"
#include "payroll/ledger.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

std::optional<struct stat> fileStatus(const std::string& pfad)
{
    struct stat st {};
    if (pfad.empty() || ::stat(pfad.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

bool same(const std::string& a, const std::string& b)
{
    const auto sa = fileStatus(a);
    const auto sb = fileStatus(b);
    if (sa && sb)
        return sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
    return !a.empty() && !b.empty() && resolvedOutputPath(a) == resolvedOutputPath(b);
}

// What a run reads besides the inputs themselves: SQLite's files beside them.
std::vector<NamedFile> withJournals(const std::vector<NamedFile>& eingaben)
{
    std::vector<NamedFile> alle;
    for (const NamedFile& e : eingaben) {
        if (e.pfad.empty())
            continue;
        alle.push_back(e);
        for (const char* endung : {"-journal", "-wal", "-shm"})
            alle.push_back({e.pfad + endung, "ein Journal einer Datenbank des Laufs"});
    }
    return alle;
}

// "Die SAP-Datei" in the middle of a sentence.
std::string small(std::string name)
{
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

// Names a run keeps for itself: its lock files, the ledger and its archive,
// and the scratch files of its outputs. An output under such a name would
// be removed or replaced by the next run.
bool reservedName(const std::string& pfad)
{
    const fs::path p(resolvedOutputPath(pfad));
    const std::string name = p.filename().string();
    return isLockFileName(name) || isScratchFileName(name) || name == LedgerFileName
        || p.parent_path().filename() == ArchiveFolderName;
}

// The lock file beside an output: a file of its own, never a link.
std::string checkLockFile(const NamedFile& a)
{
    const std::string sperre = lockPathFor(resolvedOutputPath(a.pfad));
    if (isSymbolicLink(sperre))
        return linkRefusal("Die Sperrdatei", sperre);
    const auto status = fileStatus(sperre);
    if (status && !S_ISREG(status->st_mode))
        return "Die Sperrdatei " + sperre + " ist keine gewöhnliche Datei.";
    return {};
}

std::string checkFile(const NamedFile& a)
{
    // An empty "Dateiname" leaves the folder alone: that asks for a name.
    const std::string dateiname = fs::path(a.pfad).filename().string();
    if (dateiname.empty() || dateiname == "." || dateiname == "..")
        return "Bitte einen Dateinamen angeben: " + a.pfad + " nennt nur den Ordner für " + small(a.name) + ".";
    if (reservedName(a.pfad))
        return a.name + " " + a.pfad + " trägt einen Namen, den der Export für sich braucht (Sperrdatei, Laufbuch, "
            + ArchiveFolderName + " oder Zwischendatei); bitte einen anderen Namen wählen.";
    const std::string ordner = fs::path(resolvedOutputPath(a.pfad)).parent_path().string();
    const auto ordnerStatus = fileStatus(ordner);
    if (!ordnerStatus || !S_ISDIR(ordnerStatus->st_mode))
        return "Der Ordner " + ordner + " für " + small(a.name) + " " + a.pfad + " existiert nicht.";
    if (::access(ordner.c_str(), W_OK | X_OK) != 0)
        return "In den Ordner " + ordner + " für " + small(a.name) + " " + a.pfad + " darf nicht geschrieben werden.";
    if (isSymbolicLink(a.pfad))
        return linkRefusal(a.name, a.pfad);
    if (std::string fehler = checkLockFile(a); !fehler.empty())
        return fehler;
    const auto status = fileStatus(a.pfad);
    if (!status)
        return {};
    if (!S_ISREG(status->st_mode))
        return a.name + " " + a.pfad + " ist keine gewöhnliche Datei.";
    // No write permission for anyone counts, even for a user who could
    // override it: the file was protected on purpose.
    if ((status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(a.pfad.c_str(), W_OK) != 0)
        return a.name + " " + a.pfad + " ist schreibgeschützt.";
    return {};
}

} // namespace

std::string checkOutputs(const std::vector<NamedFile>& ausgaben, const std::vector<NamedFile>& eingaben)
{
    std::vector<NamedFile> gelesen = withJournals(eingaben);
    for (const NamedFile& a : ausgaben)
        gelesen.push_back({lockPathFor(resolvedOutputPath(a.pfad)), "eine Sperrdatei des Exports"});
    for (std::size_t i = 0; i < ausgaben.size(); ++i) {
        const NamedFile& a = ausgaben[i];
        if (std::string fehler = checkFile(a); !fehler.empty())
            return fehler;
        for (const NamedFile& e : gelesen)
            if (same(a.pfad, e.pfad))
                return a.name + " " + a.pfad + " ist " + e.name + "; sie darf nicht überschrieben werden.";
        for (std::size_t j = 0; j < i; ++j)
            if (same(a.pfad, ausgaben[j].pfad))
                return a.name + " " + a.pfad + " ist dieselbe Datei wie " + small(ausgaben[j].name) + ".";
    }
    return {};
}

} // namespace zelsap
