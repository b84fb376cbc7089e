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

std::optional<struct stat> fileStatus(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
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
std::vector<NamedFile> withJournals(const std::vector<NamedFile>& inputs)
{
    std::vector<NamedFile> all;
    for (const NamedFile& e : inputs) {
        if (e.path.empty())
            continue;
        all.push_back(e);
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            all.push_back({e.path + suffix, "ein Journal einer Datenbank des Laufs"});
    }
    return all;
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
bool reservedName(const std::string& path)
{
    const fs::path p(resolvedOutputPath(path));
    const std::string name = p.filename().string();
    return isLockFileName(name) || isScratchFileName(name) || name == LedgerFileName
        || p.parent_path().filename() == ArchiveFolderName;
}

// The lock file beside an output: a file of its own, never a link.
std::string checkLockFile(const NamedFile& a)
{
    const std::string lock = lockPathFor(resolvedOutputPath(a.path));
    if (isSymbolicLink(lock))
        return linkRefusal("Die Sperrdatei", lock);
    const auto status = fileStatus(lock);
    if (status && !S_ISREG(status->st_mode))
        return "Die Sperrdatei " + lock + " ist keine gewöhnliche Datei.";
    return {};
}

std::string checkFile(const NamedFile& a)
{
    // An empty "Dateiname" leaves the folder alone: that asks for a name.
    const std::string fileName = fs::path(a.path).filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..")
        return "Bitte einen Dateinamen angeben: " + a.path + " nennt nur den Ordner für " + small(a.name) + ".";
    if (reservedName(a.path))
        return a.name + " " + a.path + " trägt einen Namen, den der Export für sich braucht (Sperrdatei, Laufbuch, "
            + ArchiveFolderName + " oder Zwischendatei); bitte einen anderen Namen wählen.";
    const std::string folder = fs::path(resolvedOutputPath(a.path)).parent_path().string();
    const auto folderStatus = fileStatus(folder);
    if (!folderStatus || !S_ISDIR(folderStatus->st_mode))
        return "Der Ordner " + folder + " für " + small(a.name) + " " + a.path + " existiert nicht.";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "In den Ordner " + folder + " für " + small(a.name) + " " + a.path + " darf nicht geschrieben werden.";
    if (isSymbolicLink(a.path))
        return linkRefusal(a.name, a.path);
    if (std::string error = checkLockFile(a); !error.empty())
        return error;
    const auto status = fileStatus(a.path);
    if (!status)
        return {};
    if (!S_ISREG(status->st_mode))
        return a.name + " " + a.path + " ist keine gewöhnliche Datei.";
    // No write permission for anyone counts, even for a user who could
    // override it: the file was protected on purpose.
    if ((status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(a.path.c_str(), W_OK) != 0)
        return a.name + " " + a.path + " ist schreibgeschützt.";
    return {};
}

} // namespace

std::string checkOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs)
{
    std::vector<NamedFile> read = withJournals(inputs);
    for (const NamedFile& a : outputs)
        read.push_back({lockPathFor(resolvedOutputPath(a.path)), "eine Sperrdatei des Exports"});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& a = outputs[i];
        if (std::string error = checkFile(a); !error.empty())
            return error;
        for (const NamedFile& e : read)
            if (same(a.path, e.path))
                return a.name + " " + a.path + " ist " + e.name + "; sie darf nicht überschrieben werden.";
        for (std::size_t j = 0; j < i; ++j)
            if (same(a.path, outputs[j].path))
                return a.name + " " + a.path + " ist dieselbe Datei wie " + small(outputs[j].name) + ".";
    }
    return {};
}

} // namespace zelsap
