/*
 * Wraps SQLite's default VFS in one that passes every call on, except that writes and syncs on
 * chosen database files are counted and can fail with a chosen error code or raise a signal at a
 * chosen count. The constructor registers the wrapper as the default VFS and the destructor puts
 * the real one back. arm sets the plan and resets the counters; each file decides at open time
 * whether its calls count. Every file is laid out as the wrapper's record followed directly by the
 * real VFS's file, to which each call is passed.
 */
#include "support/fault_vfs.h"

#include <csignal>
#include <filesystem>
#include <string_view>
#include <stdexcept>

namespace zelsap::test {

// The wrapper's per-file record; SQLite allocates szOsFile bytes for it, and the real VFS's file
// sits in the bytes right after it.
struct FaultVfs::File {
    sqlite3_file base;
    FaultVfs* owner;
    // Fixed when the file is opened, so arming a new plan does not change files already open.
    bool counted;
    // this + 1 points just past the record, to the real file, which is why szOsFile adds the real
    // size to sizeof(File).
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// The io methods: writes and syncs may fail, everything else is passed on.
struct FaultVfsAccess {
    using File = FaultVfs::File;
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f)->real(); }
    static const sqlite3_io_methods* methods(sqlite3_file* f) { return real(f)->pMethods; }

    static int close(sqlite3_file* f) { return methods(f)->xClose(real(f)); }
    static int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return methods(f)->xRead(real(f), b, n, o); }
    static int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
    {
        // pass decides before the real write runs, so a failed write leaves the file untouched.
        const int rc = of(f)->owner->pass(of(f)->counted);
        return rc != SQLITE_OK ? rc : methods(f)->xWrite(real(f), b, n, o);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 s) { return methods(f)->xTruncate(real(f), s); }
    static int sync(sqlite3_file* f, int flags)
    {
        File* file = of(f);
        // Syncs count only when the plan asks for it. A SQLITE_FULL planned for writes comes back
        // from a sync as SQLITE_IOERR_FSYNC.
        const int rc = file->owner->pass(file->counted && file->owner->plan_.countSyncs);
        return rc != SQLITE_OK ? (rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc) : methods(f)->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* s) { return methods(f)->xFileSize(real(f), s); }
    static int lock(sqlite3_file* f, int l) { return methods(f)->xLock(real(f), l); }
    static int unlock(sqlite3_file* f, int l) { return methods(f)->xUnlock(real(f), l); }
    static int checkReservedLock(sqlite3_file* f, int* r) { return methods(f)->xCheckReservedLock(real(f), r); }
    static int fileControl(sqlite3_file* f, int op, void* a) { return methods(f)->xFileControl(real(f), op, a); }
    static int sectorSize(sqlite3_file* f) { return methods(f)->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) { return methods(f)->xShmMap(real(f), i, s, e, p); }
    static int shmLock(sqlite3_file* f, int o, int n, int fl) { return methods(f)->xShmLock(real(f), o, n, fl); }
    static void shmBarrier(sqlite3_file* f) { methods(f)->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int d) { return methods(f)->xShmUnmap(real(f), d); }
    // No memory-mapped reads: every page goes through read and write.
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** p)
    {
        *p = nullptr;
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return methods(f)->xUnfetch(real(f), o, p); }

    static const sqlite3_io_methods ioMethods;

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* owner = static_cast<FaultVfs*>(vfs->pAppData);
        File* file = of(f);
        file->owner = owner;
        // Decided once, from the path, when the file opens.
        file->counted = owner->counts(name);
        // pMethods stays null unless the real open set methods of its own, so a file the real VFS
        // did not open is not closed through the wrapper.
        file->base.pMethods = nullptr;
        const int rc = owner->real_->xOpen(owner->real_, name, file->real(), flags, outFlags);
        if (file->real()->pMethods)
            file->base.pMethods = &ioMethods;
        return rc;
    }
    static int remove(sqlite3_vfs* v, const char* n, int s) { return realOf(v)->xDelete(realOf(v), n, s); }
    static int access(sqlite3_vfs* v, const char* n, int fl, int* r) { return realOf(v)->xAccess(realOf(v), n, fl, r); }
    static int fullPathname(sqlite3_vfs* v, const char* n, int size, char* out)
    {
        return realOf(v)->xFullPathname(realOf(v), n, size, out);
    }
    static void* dlOpen(sqlite3_vfs* v, const char* n) { return realOf(v)->xDlOpen(realOf(v), n); }
    static void dlError(sqlite3_vfs* v, int n, char* m) { realOf(v)->xDlError(realOf(v), n, m); }
    static void (*dlSym(sqlite3_vfs* v, void* h, const char* s))(void) { return realOf(v)->xDlSym(realOf(v), h, s); }
    static void dlClose(sqlite3_vfs* v, void* h) { realOf(v)->xDlClose(realOf(v), h); }
    static int randomness(sqlite3_vfs* v, int n, char* out) { return realOf(v)->xRandomness(realOf(v), n, out); }
    static int sleep(sqlite3_vfs* v, int us) { return realOf(v)->xSleep(realOf(v), us); }
    static int currentTime(sqlite3_vfs* v, double* t) { return realOf(v)->xCurrentTime(realOf(v), t); }
    static int lastError(sqlite3_vfs* v, int n, char* m) { return realOf(v)->xGetLastError(realOf(v), n, m); }
    static int currentTimeInt64(sqlite3_vfs* v, sqlite3_int64* t) { return realOf(v)->xCurrentTimeInt64(realOf(v), t); }
    static sqlite3_vfs* realOf(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData)->real_; }
};

// Version 3 makes SQLite use the shared-memory members and the fetch and unfetch given here.
const sqlite3_io_methods FaultVfsAccess::ioMethods = {
    3, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl, sectorSize,
    deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};

FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr))
{
    // The wrapper forwards xCurrentTimeInt64, a version 2 member, so an older default VFS is
    // refused.
    if (!real_ || real_->iVersion < 2)
        throw std::runtime_error("no default VFS to wrap");
    using A = FaultVfsAccess;
    vfs_.iVersion = 2;
    // Per file SQLite allocates the record plus the real file behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "zelsap-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = A::open;
    vfs_.xDelete = A::remove;
    vfs_.xAccess = A::access;
    vfs_.xFullPathname = A::fullPathname;
    vfs_.xDlOpen = A::dlOpen;
    vfs_.xDlError = A::dlError;
    vfs_.xDlSym = A::dlSym;
    vfs_.xDlClose = A::dlClose;
    vfs_.xRandomness = A::randomness;
    vfs_.xSleep = A::sleep;
    vfs_.xCurrentTime = A::currentTime;
    vfs_.xGetLastError = A::lastError;
    vfs_.xCurrentTimeInt64 = A::currentTimeInt64;
    // Registered as the default (second argument 1), so every connection opened without a VFS name
    // goes through it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs()
{
    // The real VFS becomes the default again before the wrapper is removed.
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
}

void FaultVfs::arm(Plan plan)
{
    // SQLite opens files by their absolute path.
    for (std::string& database : plan.databases)
        database = std::filesystem::absolute(database).lexically_normal().string();
    // Counters restart with each plan, so failAt counts from the first counted call after arm.
    plan_ = std::move(plan);
    calls_ = 0;
    failures_ = 0;
}

bool FaultVfs::counts(const char* path) const
{
    if (!path)
        return false;
    for (const std::string& database : plan_.databases) {
        if (database.ends_with('*') && std::string_view(path).starts_with(std::string_view(database).substr(0, database.size() - 1)))
            return true;
        for (const char* suffix : {"", "-journal", "-wal"})
            if (database + suffix == path)
                return true;
    }
    return false;
}

int FaultVfs::pass(bool counted)
{
    if (!counted)
        return SQLITE_OK;
    ++calls_;
    // With a signal set, the call at failAt raises it and every call returns OK; errorCode and
    // staysFailed are not used then.
    if (plan_.signal != 0) {
        if (calls_ == plan_.failAt)
            ::raise(plan_.signal);
        return SQLITE_OK;
    }
    // failAt 0 never fails. With failAt 3, calls 1 and 2 pass and call 3 fails; call 4 passes
    // again unless staysFailed, which makes every call from 3 on fail.
    const bool fails = plan_.failAt > 0 && (calls_ == plan_.failAt || (plan_.staysFailed && calls_ > plan_.failAt));
    if (!fails)
        return SQLITE_OK;
    // failures_ counts only the calls that failed, not those that passed.
    ++failures_;
    return plan_.errorCode;
}

} // namespace zelsap::test
