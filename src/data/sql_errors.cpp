// The Jet error of a failed SQLite call.
#include "data/jet_error.h"
#include "data/sql_connection.h"

namespace zelsap {

namespace {

// A text shorter than the prefix compares unequal, so this is false rather than an out-of-range
// read.
bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The name after a prefix in an engine message, up to the end.
std::string nameAfter(const std::string& message, std::string_view prefix)
{
    // For a NOT NULL message the last dot splits table from column, so "NOT NULL constraint
    // failed: Kunden.Name" gives "Name"; other messages keep every dot they hold.
    std::string name = message.substr(prefix.size());
    if (const auto dot = name.rfind('.'); dot != std::string::npos && startsWith(message, "NOT NULL"))
        name = name.substr(dot + 1);
    return name;
}

} // namespace

RuntimeError SqlConnection::errorOf(int code, const TranslatedSql* context) const
{
    // Without a handle the message is empty, so every text test below fails and only the code
    // decides.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "";
    // Extended constraint codes are matched whole here; below, the mask keeps only the primary
    // code in the low byte, so SQLITE_IOERR_READ (266) becomes SQLITE_IOERR (10).
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return jetError(jet_error::DuplicateKey, {}, message);
    case SQLITE_CONSTRAINT_NOTNULL:
        return jetError(jet_error::NullNotAllowed, nameAfter(message, "NOT NULL constraint failed: "));
    case SQLITE_CONSTRAINT_CHECK: return jetError(jet_error::ValidationRule, {}, message);
    default: break;
    }
    // An error inside a function (sqlcipher_export writing another file)
    // comes back as a plain SQLITE_ERROR with the engine's words.
    const bool full = (code & 0xff) == SQLITE_FULL || message.find("database or disk is full") != std::string::npos;
    // Full, read-only and I/O failures are tested before the switch, so one reported as
    // SQLITE_ERROR with the engine's words still stops the run.
    if (full)
        return jetError(jet_error::DiskFull, request_.path, message).markStopsRun();
    if ((code & 0xff) == SQLITE_READONLY || message.find("attempt to write a readonly database") != std::string::npos)
        return jetError(jet_error::NotUpdatable, {}, message).markStopsRun();
    if ((code & 0xff) == SQLITE_IOERR || message.find("disk I/O error") != std::string::npos)
        return jetError(jet_error::DeviceIo, request_.path, message).markStopsRun();
    switch (code & 0xff) {
    // The disk refused: a run cannot go on from these.
    case SQLITE_CANTOPEN:
    case SQLITE_NOLFS: return jetError(jet_error::Unexpected, {}, message).markStopsRun();
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return jetError(jet_error::Locked, {}, message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return jetError(jet_error::DatabaseCorrupt, request_.path, message);
    case SQLITE_CONSTRAINT: return jetError(jet_error::ValidationRule, {}, message);
    case SQLITE_MISMATCH: return jetError(jet_error::DataTypeMismatch, {}, message);
    // Only plain SQLITE_ERROR goes on to the message tests below.
    case SQLITE_ERROR: break;
    default: return jetError(jet_error::Unexpected, {}, message);
    }
    // The same missing table is TableNotFound when the statement was a DROP TABLE, and
    // InputTableNotFound in every other case, including when no context is given.
    if (startsWith(message, "no such table: ")) {
        const std::string table = nameAfter(message, "no such table: ");
        const bool drop = context && context->isDropTable;
        return jetError(drop ? jet_error::TableNotFound : jet_error::InputTableNotFound, table);
    }
    if (startsWith(message, "table ") && message.find("already exists") != std::string::npos)
        return jetError(jet_error::TableExists, message.substr(6, message.find(' ', 6) - 6));
    if (startsWith(message, "no such column: "))
        return jetError(jet_error::TooFewParameters, {}, message);
    if (startsWith(message, "DateValue") || startsWith(message, "Int:"))
        return jetError(jet_error::DataTypeMismatch, {}, message);
    // Any SQLITE_ERROR whose message matched nothing above is reported as a syntax error.
    return jetError(jet_error::SqlSyntax, {}, message);
}

} // namespace zelsap
