// The Jet error of a failed statement on the server, by its SQLSTATE.
#include "data/jet_error.h"
#include "data/postgres/pg_connection.h"

namespace zelsap {

namespace {

// Returns an empty string when there is no result or the server did not send that field, so
// callers can compare and test the text without null checks.
std::string field(const PGresult* result, int code)
{
    const char* text = result ? PQresultErrorField(result, code) : nullptr;
    return text ? text : "";
}

// True when the state starts with the prefix (rfind from position 0 only checks the start); for
// example "08006" is in class "08", while an empty state is in no class.
bool classOf(const std::string& state, const char* prefix) { return state.rfind(prefix, 0) == 0; }

} // namespace

RuntimeError PgConnection::errorOf(const PGresult* result, const TranslatedSql* context) const
{
    const std::string state = field(result, PG_DIAG_SQLSTATE);
    // A result with no primary message, such as a null result, takes the connection's own error
    // text instead; the newlines that text may end with are trimmed below.
    std::string message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.empty() && conn_)
        message = PQerrorMessage(conn_);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    // The connection is gone: nothing more can be read or written.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || classOf(state, "08") || classOf(state, "57P"))
        return jetError(jet_error::ConnectionFailed, name_, message).markStopsRun();
    // The single codes of class 23 come before the class-wide test below, which would otherwise
    // take them.
    if (state == "23505")
        return jetError(jet_error::DuplicateKey, {}, message);
    if (state == "23502")
        return jetError(jet_error::NullNotAllowed, field(result, PG_DIAG_COLUMN_NAME));
    if (classOf(state, "23"))
        return jetError(jet_error::ValidationRule, {}, message);
    // A missing table is TableNotFound only when the failing statement was a DROP TABLE; every
    // other statement reports it as a missing input table.
    if (state == "42P01") {
        const bool drop = context && context->isDropTable;
        return jetError(drop ? jet_error::TableNotFound : jet_error::InputTableNotFound, {}, message);
    }
    if (state == "42P07")
        return jetError(jet_error::TableExists, {}, message);
    if (state == "42703")
        return jetError(jet_error::TooFewParameters, {}, message);
    if (state == "25006")
        return jetError(jet_error::NotUpdatable, {}, message);
    if (state == "40001" || state == "40P01" || state == "55P03")
        return jetError(jet_error::Locked, {}, message);
    // Classes 22 and 42 are tested after their single codes (42P01, 42P07, 42703, 42501), which
    // would otherwise fall into SqlSyntax or DataTypeMismatch.
    if (classOf(state, "22"))
        return jetError(jet_error::DataTypeMismatch, {}, message);
    if (state == "42501")
        return jetError(jet_error::NoPermission, name_, message);
    if (classOf(state, "42"))
        return jetError(jet_error::SqlSyntax, {}, message);
    // Class 53 failures stop the run; 53100 alone is named DiskFull with the connection's name.
    if (state == "53100")
        return jetError(jet_error::DiskFull, name_, message).markStopsRun();
    if (classOf(state, "53"))
        return jetError(jet_error::Unexpected, {}, message).markStopsRun();
    return jetError(jet_error::Unexpected, {}, message);
}

} // namespace zelsap
