// Giving an encrypted database file another key without risking it: the
// new file is written beside it and takes its place only once it is known
// to hold the same rows.
#include "data/sql_connection.h"

#include "files/output_lock.h"
#include "files/scratch_file.h"
#include "data/jet_error.h"

#include <cstring>
#include <vector>

namespace zelsap {

namespace {

constexpr int StepsBetweenQuestions = 1000;

std::string quotedName(const std::string& name)
{
    char* q = sqlite3_mprintf("\"%w\"", name.c_str());
    std::string out(q);
    sqlite3_free(q);
    return out;
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &handle, nullptr) != SQLITE_OK)
            handle = nullptr;
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Exactly the same value: type and bytes, so that neither 1 and 1.0 nor
// "a" and "A" count as equal.
bool sameValue(sqlite3_stmt* a, sqlite3_stmt* b, int column)
{
    const int type = sqlite3_column_type(a, column);
    if (type != sqlite3_column_type(b, column))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_column_int64(a, column) == sqlite3_column_int64(b, column);
    case SQLITE_FLOAT: {
        const double x = sqlite3_column_double(a, column), y = sqlite3_column_double(b, column);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        const void* x = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(a, column)) : sqlite3_column_blob(a, column);
        const void* y = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(b, column)) : sqlite3_column_blob(b, column);
        const int size = sqlite3_column_bytes(a, column);
        return size == sqlite3_column_bytes(b, column) && (size == 0 || std::memcmp(x, y, static_cast<std::size_t>(size)) == 0);
    }
    }
}

// Whether a query gives the same rows, in the same order, on both. The
// export copies each table in its own order, so a plain scan of the copy
// meets the rows in the order of the original.
bool sameRows(sqlite3* original, sqlite3* copy, const std::string& sql)
{
    Statement a(original, sql), b(copy, sql);
    if (!a.handle || !b.handle || sqlite3_column_count(a.handle) != sqlite3_column_count(b.handle))
        return false;
    for (;;) {
        const int stepA = sqlite3_step(a.handle), stepB = sqlite3_step(b.handle);
        if (stepA != stepB || (stepA != SQLITE_ROW && stepA != SQLITE_DONE))
            return false;
        if (stepA == SQLITE_DONE)
            return true;
        for (int c = 0; c < sqlite3_column_count(a.handle); ++c)
            if (!sameValue(a.handle, b.handle, c))
                return false;
    }
}

std::vector<std::string> tables(sqlite3* db)
{
    std::vector<std::string> names;
    Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (list.handle && sqlite3_step(list.handle) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.handle, 0)));
    return names;
}

// What of the original the copy does not hold alike (the schema, the
// version, a table's rows); empty when nothing.
std::string firstDifference(sqlite3* original, sqlite3* copy)
{
    if (!sameRows(original, copy, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"))
        return "Tabellen und Indizes";
    if (!sameRows(original, copy, "PRAGMA user_version"))
        return "Version";
    for (const std::string& table : tables(original))
        if (!sameRows(original, copy, "SELECT * FROM " + quotedName(table)))
            return "Tabelle " + table;
    return {};
}

} // namespace

RewriteSeams& rewriteSeams()
{
    static RewriteSeams seams;
    return seams;
}

void SqlConnection::stopWhen(std::function<bool()> cancelled)
{
    cancelled_ = std::move(cancelled);
    // SQLite asks now and then during a long statement; non-zero interrupts it.
    int (*ask)(void*) = [](void* connection) { return static_cast<SqlConnection*>(connection)->cancelled_() ? 1 : 0; };
    sqlite3_progress_handler(handle(), StepsBetweenQuestions, cancelled_ ? ask : nullptr, this);
}

void SqlConnection::rewriteWithPassword(const std::string& newPassword)
{
    // The lock keeps the scratch file from being taken for one of a run that
    // died; holding it, the scratch files of dead rewrites are ours to remove.
    const std::string target = resolvedOutputPath(request_.path);
    OutputLock lock;
    std::string heldBy;
    if (!lock.tryLock(target, LockHolder::ofThisProcess("Schlüsselwechsel"), heldBy))
        throw jetError(jet_error::FileInUse, request_.path);
    removeStaleScratchFiles(target);
    ScratchFile scratch(target);

    // Both bound: the key goes to the engine byte for byte, whatever it holds.
    runDirect("ATTACH DATABASE ? AS rekeyed KEY ?", {Variant(scratch.path()), Variant(newPassword)});
    try {
        // A copy that fails is thrown away whole: it needs no journal, and
        // leaves none behind.
        runDirect("PRAGMA rekeyed.journal_mode = OFF");
        runDirect("SELECT sqlcipher_export('rekeyed')");
        Statement version(handle(), "PRAGMA main.user_version");
        const int userVersion = version.handle && sqlite3_step(version.handle) == SQLITE_ROW
                                    ? sqlite3_column_int(version.handle, 0) : 0;
        runDirect("PRAGMA rekeyed.user_version = " + std::to_string(userVersion));
    } catch (...) {
        sqlite3_exec(db_, "DETACH DATABASE rekeyed", nullptr, nullptr, nullptr);
        throw;
    }
    runDirect("DETACH DATABASE rekeyed");
    if (rewriteSeams().written)
        rewriteSeams().written(scratch.path());

    OpenRequest check = request_;
    check.path = scratch.path();
    check.password = newPassword;
    check.exclusive = false;
    check.readOnly = true;
    check.create = false;
    SqlConnection copy(check);
    copy.openHandle();
    if (!copy.isWhole())
        throw jetError(jet_error::DatabaseCorrupt, scratch.path());
    if (const std::string differs = firstDifference(handle(), copy.handle()); !differs.empty())
        throw jetError(jet_error::Unexpected, {},
                       "die neu verschlüsselte Datei hält nicht dasselbe wie " + request_.path + ": " + differs);
    copy.close();
    if (cancelled_ && cancelled_())
        throw jetError(jet_error::Unexpected, {}, "abgebrochen");

    closeHandleKeepLock();
    try {
        scratch.commit();
    } catch (...) {
        openHandle();
        throw;
    }
    // From here on the file is the rewrite: whatever fails now must not be
    // told as if the file were as before.
    request_.password = newPassword;
    try {
        if (rewriteSeams().replaced)
            rewriteSeams().replaced();
        reopenReplaced();
    } catch (const RuntimeError& error) {
        throw AfterReplacementError(error);
    }
}

} // namespace zelsap
