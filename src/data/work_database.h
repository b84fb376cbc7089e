#pragma once
// The per-workstation work database beside the client database:
// client directory + "TEMP/WRK" + call parameter 53 + ".db", a plain
// (unencrypted) database that the run writes its work table into. It never
// touches the client database.
#include "common/error_reporter.h"
#include "component/shared_state.h"
#include "data/database.h"
#include "ui/message_box.h"

#include <string>

namespace zelsap {

// A path whose folder is the client's: the client database's own, or with
// a client database on a server the local folder that stands for it.
std::string clientFolderPath(const SharedState& state);

// The work database's path for a client database and a workstation number.
std::string workDatabasePath(const std::string& clientDbPath, std::int64_t workstation);

// Makes sure a valid, closed work database exists and stores its path in
// state.gWorkDbPfad: a missing file (and missing directories, level by
// level) is created, a file that is not a valid database is replaced, and
// a file in use by another run leads to the alternative names (parameter
// 53 + 10, + 20, ... below + 10000). Errors are reported under
// "WorkDbChkAnlRD, in WorkDbsCheckAnlegen"; "Datei konnte nicht erstellt
// werden..." is shown when the file cannot be made.
void WorkDbsCheckAnlegen(SharedState& state, Engine& engine, ErrorReporter& reporter,
                         MessageBoxPort& messages);

// True when the file opens as a valid, undamaged work database (and is not
// in use by another run). Never throws.
bool WorkDbOeffnenTest(Engine& engine, const std::string& path);

// Opens the work database for a run: exclusively, so that other runs see
// it in use until it is closed; readable by its owner only. A missing file
// is made anew.
Database openWorkDatabase(Engine& engine, const std::string& path);

// Closes the work database at the end of a run and removes its file: what
// the run put there is the client's data, and no later run needs it.
void closeAndRemoveWorkDatabase(Database& db);

} // namespace zelsap
