#include "data/work_database.h"

#include "files/output_folder.h"

#include "data/jet_error.h"
#include "data/sql_connection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace zelsap {

namespace fs = std::filesystem;

namespace {

constexpr const char* Location = "WorkDbChkAnlRD, in WorkDbsCheckAnlegen";
constexpr std::int64_t NameStep = 10;
constexpr std::int64_t NameLimit = 10000;

// Another run holds the file (it keeps an exclusive lock while it runs).
bool inUseElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

std::int64_t workstationNumber(const Variant& parameter)
{
    if (parameter.isEmpty() || parameter.isNull())
        return 0;
    return parameter.asLong();
}

// The folder TEMP/ of the work database, opened the way an output folder
// is: others may write into the client's folder, so TEMP/ is never a link
// (made when `create` and missing).
OutputFolder workFolder(const std::string& path, bool create)
{
    const fs::path temp = fs::path(path).parent_path();
    if (create) {
        // The client's own folders, level by level where missing.
        std::error_code ec;
        fs::create_directories(temp.parent_path(), ec);
    }
    return OutputFolder(temp.parent_path().string()).subfolder(temp.filename().string(), create);
}

// The work database's file, never through a link: neither TEMP/ nor the
// file's own name is followed (see OpenRequest::noLinks).
Database openWorkFile(Engine& engine, const std::string& path, bool exclusive, bool readOnly, bool create)
{
    workFolder(path, false);
    OpenRequest request;
    request.path = path;
    request.exclusive = exclusive;
    request.readOnly = readOnly;
    request.create = create;
    request.noLinks = true;
    request.cacheSizeKiB = engine.options().cacheSizeKiB;
    return Database(SqlConnection::open(request));
}

// Replaces whatever is at `path` by an empty database; false when its
// folder cannot be made.
bool newWorkDatabase(Engine& engine, const std::string& path)
{
    std::optional<OutputFolder> folder;
    try {
        folder.emplace(workFolder(path, true));
    } catch (const RuntimeError& error) {
        // A link in place of TEMP/ is refused by name; a folder that cannot
        // be made is the caller's "Datei konnte nicht erstellt werden...".
        if (isSymbolicLink(fs::path(path).parent_path().string()))
            throw;
        return false;
    }
    // Names only: a link there goes, what it points at is never touched.
    const std::string name = fs::path(path).filename().string();
    ::unlinkat(folder->fd(), name.c_str(), 0);
    ::unlinkat(folder->fd(), (name + "-journal").c_str(), 0); // never replayed into the new one
    try {
        Database made = openWorkFile(engine, path, true, false, true);
        made.close();
    } catch (const RuntimeError& error) {
        if (error.number() != jet_error::DatabaseExists)
            throw;
    }
    return true;
}

// Its journal is kept in memory, so a run that died in the middle of a
// write (a full disk, a killed process) can leave the file damaged or
// unreadable. It holds nothing that a run does not build anew: such a file
// is replaced by an empty one.
Database openedWhole(Engine& engine, const std::string& path)
{
    try {
        Database db = openWorkFile(engine, path, true, false, false);
        if (embeddedConnection(db).isWhole())
            return db;
    } catch (const RuntimeError& error) {
        // A missing file too: the previous run removed it at its end.
        if (error.number() != jet_error::DatabaseCorrupt && error.number() != jet_error::UnrecognizedFormat &&
            error.number() != jet_error::FileNotFound && error.number() != jet_error::PathNotFound)
            throw;
    }
    newWorkDatabase(engine, path);
    return openWorkFile(engine, path, true, false, false);
}

// Makes the work database at `path` valid; false when it cannot be made.
bool ensureWorkDatabase(Engine& engine, const std::string& path, bool access2000)
{
    if (inUseElsewhere(path))
        throw jetError(jet_error::FileInUse, path);
    if (access2000 && WorkDbOeffnenTest(engine, path))
        return true;
    return newWorkDatabase(engine, path) && WorkDbOeffnenTest(engine, path);
}

bool quiet(std::int32_t number)
{
    return number == jet_error::FileNotFound || number == 53 || number == jet_error::PathNotFound ||
           number == jet_error::TableNotFound || number == jet_error::PathFileAccess;
}

} // namespace

std::string workDatabasePath(const std::string& clientDbPath, std::int64_t workstation)
{
    fs::path dir = fs::path(clientDbPath).parent_path();
    if (dir.empty())
        dir = ".";
    return (dir / "TEMP" / ("WRK" + std::to_string(workstation) + ".db")).string();
}

std::string clientFolderPath(const SharedState& state)
{
    if (!isServerAddress(state.gDbName))
        return state.gDbName;
    const std::string folder = state.gLocalFolder.empty() ? std::string("./") : state.gLocalFolder;
    return (fs::path(folder) / "mandant").string();
}

bool WorkDbOeffnenTest(Engine& engine, const std::string& path)
{
    try {
        Database db = openWorkFile(engine, path, false, true, false);
        return embeddedConnection(db).isWhole();
    } catch (const std::exception&) {
        return false;
    }
}

Database openWorkDatabase(Engine& engine, const std::string& path)
{
    Database db = openedWhole(engine, path);
    embeddedConnection(db).restrictToOwner();
    // Scratch data, rebuilt by every run: no need to wait for the disk.
    db.execute("PRAGMA synchronous = OFF");
    db.execute("PRAGMA journal_mode = MEMORY");
    // Keeps the file locked between statements instead of locking for each.
    db.execute("PRAGMA locking_mode = EXCLUSIVE");
    return db;
}

void closeAndRemoveWorkDatabase(Database& db)
{
    if (!db.isOpen())
        return;
    // Removed while this run still holds the file, so that no other run
    // has opened it meanwhile; by name in its folder, never through a link.
    try {
        const OutputFolder folder = workFolder(db.name(), false);
        ::unlinkat(folder.fd(), fs::path(db.name()).filename().string().c_str(), 0);
    } catch (const RuntimeError&) {
    }
    db.close();
}

void WorkDbsCheckAnlegen(SharedState& state, Engine& engine, ErrorReporter& reporter, MessageBoxPort& messages)
{
    Procedure procedure(reporter, Location);
    std::int64_t workstation = 0;
    bool access2000 = false;
    procedure.step([&] {
        workstation = workstationNumber(state.gAufrufParameter[53]);
        const Variant& prefix = state.gAufrufParameter[4];
        access2000 = prefix.kind() == Variant::Kind::String && prefix.asText() == "Access 2000;";
    });
    // Without a client database there is no folder to put it beside (and
    // the working directory is no place for one).
    if (state.gDbName.empty())
        return;
    for (std::int64_t offset = 0;; offset += NameStep) {
        const std::string path = workDatabasePath(clientFolderPath(state), workstation + offset);
        state.gWorkDbPfad = path;
        try {
            if (!ensureWorkDatabase(engine, path, access2000))
                messages.show("Datei konnte nicht erstellt werden...");
            return;
        } catch (const RuntimeError& error) {
            const bool inUse = error.number() == jet_error::FileInUse || error.number() == jet_error::PermissionDenied;
            if (inUse && offset + NameStep < NameLimit)
                continue;
            if (!quiet(error.number()))
                procedure.step([&] { throw error; });
            return;
        }
    }
}

} // namespace zelsap
