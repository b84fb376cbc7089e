#pragma once
// The ledger of runs beside the SAP file ("wsasap.ledger": one JSON line
// per run) and the copies of the files it records ("wsasap.archiv/<hash>.txt"),
// which keep a month's file comparable after the next run has replaced it.
#include "payroll/ledger_entry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

// The names the ledger takes in the SAP file's folder.
inline constexpr const char* LedgerFileName = "wsasap.ledger";
inline constexpr const char* ArchiveFolderName = "wsasap.archiv";

// The ledger of the folder a SAP file is written to.
std::string ledgerPathFor(const std::string& sapPath);
// Where the ledger keeps the copy of a file with this hash.
std::string archivePath(const std::string& ledgerPath, const std::string& sha256);

// Appends the entry as one line with one write, synced to the disk. A line
// that a crash cut off before is closed first, so that it cannot swallow
// this one. The ledger and the archive are opened in their folder without
// following a link. Throws a RuntimeError when the ledger cannot be written.
void appendToLedger(const std::string& ledgerPath, const LedgerEntry& entry);

// Why a run could not record itself in the ledger and its archive (a link,
// no regular file, write-protected), checked before the run writes
// anything; an empty text when it can.
std::string checkLedger(const std::string& ledgerPath);

struct Ledger {
    std::vector<LedgerEntry> entries; // in the order of the file
    std::vector<std::string> warnings;     // lines skipped, one German sentence each
};

// Reads the ledger line by line; lines that are no entry (cut off, damaged,
// longer than LedgerLineLimit) are skipped with a warning. Throws a
// RuntimeError when the file cannot be read or is no regular file; a
// missing ledger throws 53 ("Datei nicht gefunden").
inline constexpr std::size_t LedgerLineLimit = 1024 * 1024;
Ledger readLedger(const std::string& ledgerPath);

// Keeps a copy of the file with its hash beside the ledger (once per hash).
// Throws a RuntimeError when it cannot.
void archiveFile(const std::string& sapPath, const std::string& ledgerPath, const std::string& sha256);

// Where the file of a run can be read with the hash the ledger recorded: the
// file itself when unchanged, else the ledger's copy; nullopt when neither.
struct RunFile {
    std::string path;
    bool copy = false; // the file itself has changed or is gone since the run
};
std::optional<RunFile> runFile(const LedgerEntry& entry, const std::string& ledgerPath);

} // namespace zelsap
