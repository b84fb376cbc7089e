#pragma once
// A test seam below the database engine: an SQLite VFS that wraps the
// default one and fails the Nth write or sync of chosen database files
// (each with its journal), as a full disk or a failing device would.
// While installed it is the default VFS, so every connection opened then
// goes through it.
#include <sqlcipher/sqlite3.h>

#include <string>
#include <vector>

namespace zelsap::test {

class FaultVfs {
public:
    struct Plan {
        std::vector<std::string> databases; // paths of the main files; their journals count too;
                                            // a path ending in "*" names every file it begins
        int failAt = 0;                     // the Nth counted call fails; 0: none (count only)
        int errorCode = SQLITE_FULL;        // e.g. SQLITE_FULL, SQLITE_IOERR_WRITE
        bool countSyncs = true;             // syncs count (and fail) like writes
        bool staysFailed = true;            // every later call fails too, as on a full disk
        int signal = 0;                     // instead of failing, the Nth call raises this signal
                                            // (SIGKILL: the program dies there), then goes on
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Starts counting afresh under a new plan; it applies to files opened
    // from now on.
    void arm(Plan plan);
    // Writes and syncs of the planned files so far (the failed ones included).
    int calls() const { return calls_; }
    // Calls that were made to fail.
    int failures() const { return failures_; }

private:
    struct File;
    friend struct FaultVfsAccess;
    bool counts(const char* path) const;
    int pass(bool counted);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Plan plan_;
    int calls_ = 0;
    int failures_ = 0;
};

} // namespace zelsap::test
