#include "data/postgres/pg_connection.h"

#include "data/address_redaction.h"
#include "data/jet_error.h"
#include "data/postgres/pg_dialect.h"

#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

namespace zelsap {

namespace {

constexpr std::size_t StatementCacheLimit = 512;

// The server's words for a failed connection, as libpq passes them on.
bool says(const std::string& message, const char* words) { return message.find(words) != std::string::npos; }

std::string firstLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

void refusePasswordInAddress(const std::string& address)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (!options) {
        const std::string reason = error ? redactedAddress(firstLine(error), address) : std::string();
        PQfreemem(error);
        // libpq's text may quote the address; it is ours, not the server's.
        throw RuntimeError(jet_error::ConnectionFailed, "Die Adresse des Datenbankservers ist ungültig (" + reason + ").");
    }
    bool password = false;
    for (PQconninfoOption* option = options; option->keyword; ++option)
        password = password || (std::string(option->keyword) == "password" && option->val && *option->val) ||
                   // "user%3Apassword@": the colon encoded, the password then taken as part of the name
                   (std::string(option->keyword) == "user" && option->val && std::strchr(option->val, ':'));
    PQconninfoFree(options);
    if (password)
        throw RuntimeError(jet_error::ConnectionFailed,
                           "Die Adresse des Datenbankservers darf kein Passwort enthalten: "
                           "es gehört in PGPASSWORD oder ~/.pgpass.");
}

// What libpq's TLS checks refused, in words an administrator can act on;
// empty when the failure was none of them.
std::string tlsRefusal(const std::string& message)
{
    if (says(message, "does not match host name"))
        return "Das Zertifikat des Datenbankservers gilt nicht für den Rechnernamen der Adresse; die Verbindung "
               "wurde abgelehnt, damit kein anderer Rechner sich als der Server ausgeben kann";
    if (says(message, "certificate verify failed"))
        return "Das Zertifikat des Datenbankservers ist nicht von der Zertifizierungsstelle (sslrootcert) "
               "beglaubigt; die Verbindung wurde abgelehnt";
    if (says(message, "root certificate file"))
        return "Die Datei der Zertifizierungsstelle (sslrootcert) fehlt oder ist nicht lesbar";
    if (says(message, "no encryption"))
        return "Der Datenbankserver nimmt Verbindungen nur mit TLS an (sslmode=verify-full in der Adresse)";
    if (says(message, "server does not support SSL"))
        return "Der Datenbankserver bietet kein TLS an, die Adresse verlangt es (sslmode)";
    return {};
}

RuntimeError connectError(PGconn* conn, const std::string& rawAddress)
{
    const std::string message = redactedAddress(firstLine(PQerrorMessage(conn)), rawAddress);
    const std::string address = redactedAddress(rawAddress);
    if (const std::string tls = tlsRefusal(message); !tls.empty())
        return RuntimeError(jet_error::ConnectionFailed, tls + ": " + address);
    if (PQconnectionNeedsPassword(conn))
        return RuntimeError(jet_error::NotAValidPassword,
                            "Der Datenbankserver verlangt ein Passwort (PGPASSWORD oder ~/.pgpass): " + address);
    if (says(message, "password authentication failed") || says(message, "authentication failed") ||
        says(message, "no pg_hba.conf entry") || says(message, "role \""))
        return RuntimeError(jet_error::NotAValidPassword,
                            "Der Datenbankserver hat die Anmeldung abgelehnt (Benutzer oder Passwort falsch): " + address);
    if (says(message, "database \"") && says(message, "does not exist"))
        return RuntimeError(jet_error::FileNotFound, "Die Datenbank gibt es auf dem Server nicht: " + address);
    return jetError(jet_error::ConnectionFailed, address, message);
}

// How long a statement waits for the server's answer before the server
// counts as not answering (ZELSAP_DB_SERVER_TIMEOUT, seconds). The server
// is told the same bound for its own work (statement_timeout).
int serverWaitSeconds()
{
    const char* text = std::getenv("ZELSAP_DB_SERVER_TIMEOUT");
    const long seconds = text && *text ? std::strtol(text, nullptr, 10) : 0;
    return seconds > 0 && seconds < 86400 ? static_cast<int>(seconds) : 120;
}

std::function<bool()>& interruptedWait()
{
    static std::function<bool()> interrupted;
    return interrupted;
}

bool waitInterrupted() { return interruptedWait() && interruptedWait()(); }

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events`, Ctrl-C or the deadline;
// false for the last two (`why` says which).
bool socketReady(int socket, short events, Clock::time_point deadline, std::string& why)
{
    for (;;) {
        if (waitInterrupted()) {
            why = "abgebrochen (Strg+C)";
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            why = "timeout";
            return false;
        }
        pollfd watched{socket, events, 0};
        // Short slices, so that Ctrl-C acts at once even where the signal
        // does not interrupt the wait.
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 200)));
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true;
    }
}

// What the address says of where the server is and of TLS.
struct AddressFacts {
    enum class Tls { Unsaid, Disabled, Said } tls = AddressFacts::Tls::Unsaid;
    bool offMachine = false;
    int connectSeconds = 10;
};

bool isThisMachine(const std::string& host)
{
    if (host.empty() || host.front() == '/' || host == "localhost" || host == "::1" || host.starts_with("127."))
        return true;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return false;
    const std::string own(name);
    return ::strcasecmp(host.c_str(), own.c_str()) == 0 ||
           (host.size() > own.size() && ::strncasecmp(host.c_str(), own.c_str(), own.size()) == 0 && host[own.size()] == '.');
}

AddressFacts addressFacts(const std::string& address)
{
    AddressFacts facts;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
    if (!options)
        return facts;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        const std::string keyword = option->keyword;
        const std::string value = option->val ? option->val : "";
        if (keyword == "sslmode" && !value.empty())
            facts.tls = value == "disable" ? AddressFacts::Tls::Disabled : AddressFacts::Tls::Said;
        if (keyword == "connect_timeout" && !value.empty())
            facts.connectSeconds = std::max(2, std::atoi(value.c_str()));
        if (keyword == "host") {
            // A list of hosts: off the machine when any of them is.
            std::size_t start = 0;
            for (;;) {
                const std::size_t comma = value.find(',', start);
                if (!isThisMachine(value.substr(start, comma == std::string::npos ? comma : comma - start)))
                    facts.offMachine = true;
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
    }
    PQconninfoFree(options);
    // A plain-text connection on this machine's own socket or loopback is
    // nobody else's business.
    if (facts.tls == AddressFacts::Tls::Disabled && !facts.offMachine)
        facts.tls = AddressFacts::Tls::Said;
    return facts;
}

std::function<void(const std::string&)>& warningSink()
{
    static std::function<void(const std::string&)> sink = [](const std::string& text) {
        std::cerr << "zelsap: Warnung: " << text << '\n';
    };
    return sink;
}

// Once per process and address: a process is one run.
void warnOnce(const std::string& address, const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(address).second && warningSink())
        warningSink()(text);
}

// Follows libpq's connection steps, each wait bounded and Ctrl-C honoured.
void awaitConnection(PGconn* conn, const std::string& address, int seconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        std::string why;
        if (!socketReady(PQsocket(conn), status == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline, why)) {
            const std::string shown = redactedAddress(address);
            if (why == "timeout")
                throw RuntimeError(jet_error::ConnectionFailed,
                                   "Der Datenbankserver " + shown + " antwortet nicht (keine Verbindung nach " +
                                       std::to_string(seconds) + " s).").markStopsRun();
            throw RuntimeError(jet_error::ConnectionFailed, "Verbindung zum Datenbankserver " + shown + " " + why + ".")
                .markStopsRun();
        }
        status = PQconnectPoll(conn);
    }
}

// A cancel request for what the connection is running. A frozen server
// never answers it, so it is waited for a moment only.
void cancelBounded(PGconn* conn)
{
    PGcancel* cancel = PQgetCancel(conn);
    if (!cancel)
        return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([cancel, done] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
        done->set_value();
    }).detach();
    finished.wait_for(std::chrono::seconds(2));
}


constexpr Oid Int2 = 21, Int4 = 23, Int8 = 20, Numeric = 1700, DateOid = 1082, Unknown = 0;

std::string exactText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Bumped by every write through any connection of the process.
std::atomic<std::uint64_t> writes{0};

// A read ahead is kept for the rest of an object's units only while it is
// small; a larger one answers the asks it was made for and is not made
// again at once for the next values of the other parameters.
constexpr int ReadAheadRowLimit = 20000;

// A read ahead costs one round trip and reads the rows of every value of
// the changing parameters; each ask it answers saves one. Once a read has
// answered two asks it has paid for itself, and the text is read ahead for
// the next values of the other parameters too.
constexpr std::size_t AnswersThatPay = 2;
// A read that answered one ask only cost more than the ask alone: its rows
// for the other values were read for nothing. One now and then is the price
// of trying (an object of one unit); three in a row, with no write between
// that dropped them, show that the text is not asked in runs, and it is
// asked as it is from then on.
constexpr int WastedReadsToGiveUp = 3;

// The rows of `read` by the values of the fields showing `columns` (each
// value followed by a separator); false when a column is not shown as a
// whole number. Rows with a Null there answer no ask.
bool rowsByValues(const PGresult* read, const std::vector<std::string>& columns,
                  std::unordered_map<std::string, std::vector<int>>& rows)
{
    std::vector<int> fields;
    for (const std::string& column : columns) {
        int field = -1;
        for (int f = 0; f < PQnfields(read) && field < 0; ++f) {
            const Oid type = PQftype(read, f);
            if (column == PQfname(read, f) && (type == Int8 || type == Int2 || type == Int4))
                field = f;
        }
        if (field < 0)
            return false;
        fields.push_back(field);
    }
    for (int row = 0; row < PQntuples(read); ++row) {
        std::string values;
        bool null = false;
        for (const int f : fields) {
            null = null || PQgetisnull(read, row, f);
            (values += PQgetvalue(read, row, f)) += '\x1f';
        }
        if (!null)
            rows[values].push_back(row);
    }
    return true;
}

} // namespace

// Parameters as text, each with the type the server is to take it as: texts
// as "unknown", so that the server reads them as what they are compared
// with or stored in (a date column's ISO text).
PgConnection::Bound PgConnection::bind(const std::vector<Variant>& parameters, const TranslatedSql* context)
{
    Bound out;
    out.texts.resize(parameters.size());
    out.values.resize(parameters.size(), nullptr);
    out.types.resize(parameters.size(), Unknown);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        Variant value = parameters[i];
        if (context)
            for (const std::size_t at : context->dateValueParameters)
                if (at == i && value.kind() == Variant::Kind::String) {
                    const auto date = jetDateValue(value.asText());
                    if (!date)
                        throw jetError(jet_error::DataTypeMismatch, {}, "DateValue: kein Datum: '" + value.asText() + "'");
                    value = Variant(*date);
                }
        using K = Variant::Kind;
        switch (value.kind()) {
        case K::Empty:
        case K::Null: out.signature += 'n'; continue;
        case K::Boolean: out.texts[i] = value.asBoolean() ? "1" : "0"; out.types[i] = Int8; break;
        case K::Byte:
        case K::Integer:
        case K::Long: out.texts[i] = std::to_string(value.asLong()); out.types[i] = Int8; break;
        case K::Currency: out.texts[i] = value.asCurrency().toPlainText(); out.types[i] = Numeric; break;
        case K::Double: out.texts[i] = exactText(value.asDouble()); out.types[i] = Numeric; break;
        case K::Date: out.texts[i] = value.asDate().toIso(); out.types[i] = DateOid; break;
        case K::String: out.texts[i] = value.asText(); break;
        case K::IntegerArray: throwTypeMismatch("Datenfeld als Feldwert");
        }
        out.values[i] = out.texts[i].c_str();
        out.signature += out.types[i] == Int8 ? 'i' : out.types[i] == Numeric ? 'm' : out.types[i] == DateOid ? 'd' : 't';
    }
    return out;
}

PgConnection::PgConnection(PGconn* conn, std::string name) : conn_(conn), name_(std::move(name)) {}

std::shared_ptr<PgConnection> PgConnection::open(const std::string& address, bool readOnly)
{
    refusePasswordInAddress(address);
    const AddressFacts facts = addressFacts(address);
    if (facts.tls == AddressFacts::Tls::Disabled)
        warnOnce(address, "Die Verbindung zum Datenbankserver " + redactedAddress(address) +
                              " geht unverschlüsselt über das Netz (sslmode=disable): Anmeldung und Daten des "
                              "Mandanten sind für jeden im Netz lesbar.");
    // Defaults before the address, which may set each of them otherwise;
    // off this machine without a word on TLS, TLS checked in full.
    std::vector<const char*> keywords = {"connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
                                         "keepalives_count"};
    std::vector<const char*> values = {"10", "1", "30", "10", "3"};
    if (facts.tls == AddressFacts::Tls::Unsaid && facts.offMachine) {
        keywords.push_back("sslmode");
        values.push_back("verify-full");
    }
    keywords.insert(keywords.end(), {"dbname", "fallback_application_name", "client_encoding", nullptr});
    values.insert(values.end(), {address.c_str(), "zelsap", "UTF8", nullptr});
    PGconn* conn = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (!conn)
        throw jetError(jet_error::ConnectionFailed, address, "kein Speicher");
    try {
        awaitConnection(conn, address, facts.connectSeconds);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        RuntimeError error = connectError(conn, address);
        PQfinish(conn);
        throw error;
    }
    // The server's notices are no business of the user's terminal.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    std::shared_ptr<PgConnection> connection(new PgConnection(conn, address));
    // ISO dates whatever the server's settings; doubles read back exactly.
    // A statement the server itself works on too long ends there as well.
    std::string settings = "SET DateStyle = ISO, YMD; SET extra_float_digits = 3; SET TimeZone = 'UTC'; "
                           "SET statement_timeout = " + std::to_string(serverWaitSeconds() * 1000);
    if (readOnly)
        settings += "; SET default_transaction_read_only = on";
    PgResult result = connection->exec(settings);
    if (!succeeded(result.get()))
        throw connection->errorOf(result.get(), nullptr);
    return connection;
}

PgConnection::~PgConnection() { close(); }

void PgConnection::close()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    prepared_.clear();
    tables_.clear();
    asked_.clear();
}

bool PgConnection::inTransaction() const
{
    // A broken connection has none: the server drops it with the session.
    const PGTransactionStatusType status = conn_ ? PQtransactionStatus(conn_) : PQTRANS_UNKNOWN;
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

PGconn* PgConnection::handle() const
{
    if (!conn_)
        throw jetError(jet_error::ObjectInvalid);
    return conn_;
}

const TranslatedSql& PgConnection::translate(std::string_view jetSql) { return translations_.translate(jetSql); }

std::int64_t PgConnection::execute(const TranslatedSql& sql)
{
    // The dialect gives text columns Jet's comparison without regard to case.
    if (sql.isCreateTable && !collationMade_) {
        run("CREATE COLLATION IF NOT EXISTS jet_ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false)", {});
        collationMade_ = true;
    }
    written();
    PgResult result = run(sql.sql, sql.parameters, &sql);
    if (sql.isCreateTable || sql.isDropTable) {
        // A table made anew may have other columns than the one the
        // prepared statements were planned for.
        tables_.clear();
        PgResult dropped = exec("DEALLOCATE ALL");
        prepared_.clear();
    }
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::stoll(changed) : 0;
}

PgResult PgConnection::run(const std::string& sql, const std::vector<Variant>& parameters, const TranslatedSql* context)
{
    return run(sql, bind(parameters, context), context);
}

PgResult PgConnection::run(const std::string& sql, const Bound& bound, const TranslatedSql* context)
{
    PGconn* conn = handle();
    const int count = static_cast<int>(bound.values.size());
    // Statements that come again and again (the system's queries, the
    // writes of recordsets, the look-ups of a table's columns) are
    // prepared; the rest (DDL, transactions) run once as they are.
    const bool prepare = count > 0 || (context && context->isQuery);
    PgResult result;
    if (!prepare) {
        sent(PQsendQueryParams(conn, sql.c_str(), count, bound.types.data(), bound.values.data(), nullptr, nullptr, 0));
        result = awaitResult();
    } else {
        const std::string key = sql + '\x1f' + bound.signature;
        auto found = prepared_.find(key);
        if (found == prepared_.end()) {
            if (prepared_.size() >= StatementCacheLimit) {
                PgResult dropped = exec("DEALLOCATE ALL");
                prepared_.clear();
            }
            const std::string name = "z" + std::to_string(prepared_.size() + 1);
            sent(PQsendPrepare(conn, name.c_str(), sql.c_str(), count, bound.types.data()));
            PgResult made = awaitResult();
            if (!succeeded(made.get()))
                throw errorOf(made.get(), context);
            found = prepared_.emplace(key, name).first;
        }
        sent(PQsendQueryPrepared(conn, found->second.c_str(), count, bound.values.data(), nullptr, nullptr, 0));
        result = awaitResult();
    }
    if (!succeeded(result.get()))
        throw errorOf(result.get(), context);
    return result;
}

void PgConnection::sent(int accepted)
{
    if (!accepted) {
        const std::string message = redactedAddress(firstLine(PQerrorMessage(conn_)), name_);
        throw jetError(jet_error::ConnectionFailed, name_, message).markStopsRun();
    }
}

PgResult PgConnection::awaitResult()
{
    PGconn* conn = handle();
    const int seconds = serverWaitSeconds();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    PgResult kept;
    for (;;) {
        while (PQisBusy(conn)) {
            std::string why;
            if (!socketReady(PQsocket(conn), POLLIN, deadline, why))
                abandon(why == "timeout" ? "antwortet seit " + std::to_string(seconds) + " s nicht" : why);
            if (!PQconsumeInput(conn))
                break;
        }
        PGresult* next = PQgetResult(conn);
        if (!next)
            break;
        // Of several statements in one text, the first that failed, else the last.
        if (!kept || succeeded(kept.get()))
            kept.reset(next);
        else
            PQclear(next);
        if (PQstatus(conn) == CONNECTION_BAD)
            break;
    }
    if (!kept)
        throw jetError(jet_error::ConnectionFailed, name_, redactedAddress(firstLine(PQerrorMessage(conn)), name_))
            .markStopsRun();
    return kept;
}

PgResult PgConnection::exec(const std::string& sql)
{
    sent(PQsendQuery(handle(), sql.c_str()));
    return awaitResult();
}

void PgConnection::abandon(const std::string& why)
{
    cancelBounded(conn_);
    close();
    throw RuntimeError(jet_error::ConnectionFailed,
                       "Der Datenbankserver " + redactedAddress(name_) + " " + why +
                           "; die Verbindung ist beendet, was die Läufe zuvor geschrieben haben, bleibt.")
        .markStopsRun();
}

void stopServerWaitsWhen(std::function<bool()> interrupted) { interruptedWait() = std::move(interrupted); }

void setServerWarnings(std::function<void(const std::string&)> sink) { warningSink() = std::move(sink); }

const PgConnection::Table& PgConnection::table(const std::string& name)
{
    const std::string folded = serverFoldedName(name);
    if (const auto found = tables_.find(folded); found != tables_.end())
        return found->second;
    const std::vector<Variant> relation = {Variant(serverQuotedName(folded))};
    Table table;
    PgResult columns = run("SELECT attnum, attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 "
                           "ORDER BY attnum",
                           relation);
    for (int row = 0; row < PQntuples(columns.get()); ++row) {
        const auto number = static_cast<std::size_t>(std::stoi(PQgetvalue(columns.get(), row, 0)));
        table.columns.resize(std::max(table.columns.size(), number));
        table.columns[number - 1] = PQgetvalue(columns.get(), row, 1);
    }
    PgResult key = run("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                       "AND a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass($1) AND i.indisprimary "
                       "ORDER BY array_position(i.indkey::int2[], a.attnum)",
                       relation);
    for (int row = 0; row < PQntuples(key.get()); ++row)
        table.key.emplace_back(PQgetvalue(key.get(), row, 0));
    return tables_.emplace(folded, std::move(table)).first->second;
}

void PgConnection::setPassword(const std::string&, const std::string&)
{
    // The server's logins are its administrator's business.
    throw jetError(jet_error::NotAValidPassword, {}, "Datenbankserver");
}

void PgConnection::written() { ++writes; }

PgConnection::Answer PgConnection::query(const std::string& sql, const std::vector<Variant>& parameters,
                                         const TranslatedSql* context)
{
    Bound bound = bind(parameters, context);
    auto found = asked_.find(sql);
    if (found == asked_.end()) {
        if (asked_.size() >= StatementCacheLimit)
            asked_.clear();
        found = asked_.emplace(sql, Asked{}).first;
        found->second.shape = readAheadShape(sql);
    }
    Asked& asked = found->second;
    Answer answer;
    if (!asked.shape.conditions.empty() && readAhead(asked, sql, bound, context)) {
        std::string values;
        for (const std::size_t p : asked.varying)
            (values += bound.texts[p]) += '\x1f';
        static const std::vector<int> none;
        const auto rows = asked.rowsByValues.find(values);
        answer.result = asked.read.get();
        answer.all = false;
        answer.rows = rows == asked.rowsByValues.end() ? &none : &rows->second;
        ++asked.answered;
    } else {
        answer.own = run(sql, bound, context);
        answer.result = answer.own.get();
    }
    asked.lastTexts = std::move(bound.texts);
    asked.lastSignature = std::move(bound.signature);
    return answer;
}

// The parameters a read ahead leaves open: those changed since the last ask
// (or, once reads have paid, those of the last read, for the next values of
// the other parameters), if each is a shown whole-number equality and
// another equality stays; none otherwise.
std::vector<std::size_t> PgConnection::varyingParameters(const Asked& asked, const Bound& bound)
{
    const std::size_t count = bound.texts.size();
    const auto usable = [&](const std::vector<std::size_t>& candidate) {
        if (candidate.empty())
            return false;
        for (const std::size_t p : candidate) {
            const ReadAheadShape::Condition* condition = asked.shape.condition(p);
            // Whole numbers only: their text on both sides is the one text
            // of their value, so rows are found by it exactly.
            if (!condition || !condition->shown || bound.signature[p] != 'i')
                return false;
        }
        for (const ReadAheadShape::Condition& c : asked.shape.conditions)
            if (std::find(candidate.begin(), candidate.end(), c.parameter) == candidate.end())
                return true; // an equality that stays keeps the read to a part of the table
        return false;
    };
    if (asked.proven && usable(asked.varying))
        return asked.varying;
    std::vector<std::size_t> changed;
    if (!asked.lastTexts.empty() && asked.lastSignature == bound.signature && asked.lastTexts.size() == count) {
        for (std::size_t p = 0; p < count; ++p)
            if (asked.lastTexts[p] != bound.texts[p])
                changed.push_back(p);
    }
    return usable(changed) ? changed : std::vector<std::size_t>{};
}

// Whether the ask can be answered from a read ahead, made now if need be:
// when only parameters of "column = $n" conditions changed since the last
// ask and at least one such condition stays, the rows for every value of
// the changing ones are read once.
bool PgConnection::readAhead(Asked& asked, const std::string& sql, const Bound& bound, const TranslatedSql* context)
{
    const std::size_t count = bound.texts.size();
    const auto groupOf = [&](const std::vector<std::size_t>& varying) {
        std::vector<std::string> group;
        for (std::size_t p = 0; p < count; ++p)
            if (std::find(varying.begin(), varying.end(), p) == varying.end())
                group.push_back(bound.signature[p] + bound.texts[p]);
        return group;
    };
    if (asked.read && asked.readGeneration == writes && groupOf(asked.varying) == asked.group)
        return true;
    if (asked.read) {
        if (asked.answered >= AnswersThatPay) {
            asked.proven = true;
            asked.wasted = 0;
        } else if (asked.readGeneration == writes && ++asked.wasted >= WastedReadsToGiveUp) {
            asked.shape.conditions.clear();
            asked.read.reset();
            return false;
        }
    }
    asked.read.reset();
    asked.rowsByValues.clear();
    asked.answered = 0;

    const std::vector<std::size_t> varying = varyingParameters(asked, bound);
    if (varying.empty())
        return false;
    if (varying != asked.varying || asked.readText.empty()) {
        asked.varying = varying;
        asked.readText = readAheadText(sql, asked.shape, varying);
    }
    // Inside a transaction a failed read would end it: there every ask is
    // run as it is.
    if (PQtransactionStatus(handle()) != PQTRANS_IDLE)
        return false;
    PgResult read;
    try {
        read = run(asked.readText, bound, context);
    } catch (const RuntimeError&) {
        // The rows of other values may fail where the asked ones do not (a
        // division by zero); a lost connection fails the ask run next.
        asked.shape.conditions.clear();
        return false;
    }
    std::vector<std::string> columns;
    for (const std::size_t p : varying)
        columns.push_back(asked.shape.condition(p)->column);
    if (!rowsByValues(read.get(), columns, asked.rowsByValues)) {
        asked.shape.conditions.clear(); // never again for this text
        return false;
    }
    const int rows = PQntuples(read.get());
    asked.read = std::move(read);
    asked.readGeneration = writes;
    asked.group = groupOf(varying);
    asked.answered = 0;
    if (rows > ReadAheadRowLimit)
        asked.proven = false;
    return true;
}

} // namespace zelsap
