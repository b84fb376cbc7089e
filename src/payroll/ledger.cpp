/*
 * Manages the ledger file of runs in a SAP file's folder and the archive of file copies kept under
 * their hashes. checkLedger is meant to run before a run writes anything. appendToLedger adds one
 * entry line under an exclusive lock and syncs it to disk, and archiveFile copies the SAP file
 * into the archive block by block. readLedger reads the entries back, skipping unreadable lines
 * with a warning, and runFile locates a past run's file by the hash the ledger recorded.
 */
#include "payroll/ledger.h"

#include "files/byte_sink.h"
#include "files/line_reader.h"
#include "files/output_folder.h"
#include "files/scratch_file.h"
#include "values/runtime_error.h"
#include "files/sha256.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t FileNotFound = 53;
constexpr std::int32_t OneOutputError = 57;
constexpr std::int32_t PathAccessError = 75;

// Describes the current errno, so it must be called directly after the call that failed.
std::string reason() { return std::strerror(errno); }

// Closes the descriptor however the append ends.
struct Deskriptor {
    int fd;
    // Closing the descriptor on every exit also releases the flock held on it.
    ~Deskriptor() { ::close(fd); }
};

bool endsWithLineEnd(int fd)
{
    struct stat st {};
    // Nothing to separate when the file is empty or cannot be examined.
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return true;
    char last = '\n';
    // pread reads the final byte by offset and leaves the file position alone.
    if (::pread(fd, &last, 1, st.st_size - 1) != 1)
        throw RuntimeError(PathAccessError, "Das Laufbuch kann nicht gelesen werden: " + reason());
    return last == '\n';
}

fs::path archiveFolder(const std::string& ledgerPath)
{
    return fs::path(ledgerPath).parent_path() / ArchiveFolderName;
}

bool regular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::string noFile(const std::string& ledgerPath)
{
    return "Das Laufbuch " + ledgerPath + " ist keine gewöhnliche Datei.";
}

} // namespace

std::string ledgerPathFor(const std::string& sapPath)
{
    return (fs::path(sapPath).parent_path() / LedgerFileName).string();
}

std::string archivePath(const std::string& ledgerPath, const std::string& sha256)
{
    return (archiveFolder(ledgerPath) / (sha256 + ".txt")).string();
}

void appendToLedger(const std::string& ledgerPath, const LedgerEntry& entry)
{
    const OutputFolder folder = OutputFolder::of(ledgerPath);
    const std::string name = fs::path(ledgerPath).filename().string();
    // Read access is needed as well, since endsWithLineEnd reads with pread; O_CREAT makes the
    // ledger on its first run.
    const int fd = folder.tryOpen(name, O_RDWR | O_APPEND | O_CREAT, 0666);
    if (fd < 0)
        folder.openFailed(name, errno, "Das Laufbuch");
    Deskriptor d{fd};
    if (!regular(fd))
        throw RuntimeError(PathAccessError, noFile(ledgerPath));
    // Runs of other workstations append to the same ledger.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string line = ledgerLine(entry) + "\n";
    // Tested only while the lock is held; a last line without its newline is closed first, so the
    // new entry cannot be joined to it.
    if (!endsWithLineEnd(fd))
        line.insert(0, "\n");
    FileDescriptorSink(fd, ledgerPath).write(line);
    // A failed sync throws, so the entry is not taken as recorded.
    if (::fsync(fd) != 0)
        throw RuntimeError(OneOutputError, "Das Laufbuch " + ledgerPath + " kann nicht gesichert werden: " + reason());
}

std::string checkLedger(const std::string& ledgerPath)
{
    const std::string archive = archiveFolder(ledgerPath).string();
    // Links are rejected first, because the stat calls below would follow them.
    if (isSymbolicLink(ledgerPath))
        return linkRefusal("Das Laufbuch", ledgerPath);
    if (isSymbolicLink(archive))
        return linkRefusal("Der Archivordner des Laufbuchs", archive);
    struct stat st {};
    if (::stat(archive.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return "Der Archivordner des Laufbuchs " + archive + " ist kein Ordner.";
    // On any stat failure the check passes, and the run creates the file itself.
    if (::stat(ledgerPath.c_str(), &st) != 0)
        return {}; // made by the run, in the folder checked with the SAP file
    if (!S_ISREG(st.st_mode))
        return noFile(ledgerPath);
    // access checks against the real user ID, not the effective one.
    if (::access(ledgerPath.c_str(), W_OK) != 0)
        return "Das Laufbuch " + ledgerPath + " ist schreibgeschützt.";
    return {};
}

Ledger readLedger(const std::string& ledgerPath)
{
    // Not blocking: a named pipe is refused as no file, not waited on.
    const int fd = ::open(ledgerPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        throw RuntimeError(FileNotFound, "Kein Laufbuch gefunden: " + ledgerPath);
    if (fd < 0)
        throw RuntimeError(PathAccessError, "Das Laufbuch " + ledgerPath + " kann nicht gelesen werden: " + reason());
    Deskriptor d{fd};
    if (!regular(fd))
        throw RuntimeError(PathAccessError, noFile(ledgerPath));
    LineReader lines(fd, "Das Laufbuch " + ledgerPath, LedgerLineLimit);
    Ledger book;
    std::string line;
    bool tooLong = false;
    // no counts every physical line, including blank and skipped ones, so each entry keeps its
    // line number in the file.
    for (std::int64_t no = 1; lines.next(line, tooLong); ++no) {
        const std::string location = "Laufbuch " + ledgerPath + ", Zeile " + std::to_string(no);
        if (tooLong) {
            // LedgerLineLimit is given in whole MB for the warning: 1024 * 1024 gives 1.
            book.warnings.push_back(location + ": länger als " + std::to_string(LedgerLineLimit / (1024 * 1024))
                                     + " MB, übersprungen");
            continue;
        }
        // Whitespace-only lines are skipped silently, without a warning.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            LedgerEntry e = readLedgerEntry(line);
            e.no = no;
            book.entries.push_back(std::move(e));
        } catch (const std::exception&) {
            // Any exception from parsing, such as bad JSON, a missing key or an unknown end, skips
            // just this line.
            book.warnings.push_back(location + ": unvollständig oder beschädigt, übersprungen");
        }
    }
    return book;
}

void archiveFile(const std::string& sapPath, const std::string& ledgerPath, const std::string& sha256)
{
    const std::string copy = archivePath(ledgerPath, sha256);
    // When a copy with this hash and matching content already exists, nothing is written.
    if (sha256File(copy) == sha256)
        return;
    OutputFolder archive = OutputFolder::of(ledgerPath).subfolder(ArchiveFolderName, true);
    ScratchFile scratch(std::move(archive), fs::path(copy).filename().string());
    // Copied a block at a time: a large client's file is never held whole.
    std::ifstream file(sapPath, std::ios::binary);
    if (!file)
        throw RuntimeError(PathAccessError, sapPath + " kann nicht gelesen werden");
    FileDescriptorSink sink(scratch.fd(), copy);
    std::vector<char> block(1 << 16);
    // A short final block sets failbit but still has gcount > 0, so it is written; the next read
    // returns 0 and the loop ends.
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
        sink.write({block.data(), static_cast<std::size_t>(file.gcount())});
    // Only a real read error fails the copy; end of file alone sets eof and fail, not bad.
    if (file.bad())
        throw RuntimeError(PathAccessError, sapPath + " kann nicht gelesen werden");
    // The scratch file is committed only after the whole file has been copied.
    scratch.commit();
}

std::optional<RunFile> runFile(const LedgerEntry& entry, const std::string& ledgerPath)
{
    if (!entry.hasFile())
        return std::nullopt;
    // The original path is preferred while its hash still matches the record.
    if (sha256File(entry.file) == entry.sha256)
        return RunFile{entry.file, false};
    const std::string copy = archivePath(ledgerPath, entry.sha256);
    // Otherwise the archived copy is used, flagged as copy, when its hash still matches.
    if (sha256File(copy) == entry.sha256)
        return RunFile{copy, true};
    return std::nullopt;
}

} // namespace zelsap
