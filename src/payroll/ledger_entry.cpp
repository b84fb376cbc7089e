/*
 * Converts a LedgerEntry to one JSON line with German keys, and back. ledgerLine writes amounts as
 * whole-cent text, dates as ISO text or null, and the run's end by the key stored in EndNames.
 * readLedgerEntry reverses each field and throws on a missing key, a bad date or an unknown end,
 * which lets the ledger reader skip the line. ledgerTimeNow and loginName supply the time and user
 * for a new entry.
 */
#include "payroll/ledger_entry.h"

#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace zelsap {
namespace {

using json = nlohmann::json;

// Each run end has two names: the ASCII key written to the ledger and the text shown in lists.
struct EndName {
    RunEnd end;
    const char* key; // as stored
    const char* text;       // as listed
};
constexpr std::array<EndName, 5> EndNames = {{
    {RunEnd::Ended, "beendet", "beendet"},
    {RunEnd::Incomplete, "unvollstaendig", "unvollständig"},
    {RunEnd::Cancelled, "abgebrochen", "abgebrochen"},
    {RunEnd::Paused, "angehalten", "durch Frage angehalten"},
    {RunEnd::Failed, "fehlgeschlagen", "fehlgeschlagen"},
}};

const EndName& endName(RunEnd end)
{
    for (const EndName& n : EndNames)
        if (n.end == end)
            return n;
    // Never reached for the five listed ends; any other value falls back to the first row.
    return EndNames[0];
}

RunEnd endFromKey(const std::string& key)
{
    for (const EndName& n : EndNames)
        if (key == n.key)
            return n.end;
    // An unknown key makes the whole entry unreadable.
    throw std::invalid_argument("unbekanntes Laufende " + key);
}

// Whole cents with a point: "-1234.50".
std::string amountText(Currency amount)
{
    // The amount is rounded to cents first; raw() divided by 100 then gives the count of cents.
    const std::int64_t cent = amount.roundedToCents().raw() / 100;
    const std::int64_t amountCent = cent < 0 ? -cent : cent;
    // For cent -123450 the text becomes "1234" + "." + "50"; for cent 5 it becomes "0.05", the
    // padding supplying the zero before single-digit cents.
    std::string text = std::to_string(amountCent / 100) + "." + (amountCent % 100 < 10 ? "0" : "")
        + std::to_string(amountCent % 100);
    return cent < 0 ? "-" + text : text;
}

json dateJson(const std::optional<Date>& date) { return date ? json(date->toIso()) : json(nullptr); }

std::optional<Date> dateFromJson(const json& value)
{
    if (value.is_null())
        return std::nullopt;
    const auto date = Date::fromIso(value.get<std::string>());
    if (!date)
        throw std::invalid_argument("kein Datum");
    return date;
}

} // namespace

std::string runEndText(RunEnd end) { return endName(end).text; }

std::string ledgerTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40] = {};
    // Local time in ISO form with the numeric UTC offset appended, as %z writes it.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return text;
}

std::string loginName()
{
    // The account name of the effective user comes first; USER is used only when the password
    // database has no name, and "?" when neither exists.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "?";
}

std::string ledgerLine(const LedgerEntry& e)
{
    json totals = json::array();
    for (const ControlTotal& k : e.controlTotals.lines())
        totals.push_back({{"lohncode", k.lohncode}, {"aktiv", k.active}, {"saetze", k.records}, {"summe", amountText(k.sum)}});
    json keyDates = json::array();
    for (Date d : e.keyDates)
        keyDates.push_back(d.toIso());
    // Field keys are fixed German names; readLedgerEntry looks up the same ones.
    json j = {
        {"zeit", e.time},
        {"arbeitsplatz", e.workstation},
        {"benutzer", e.user},
        {"modus", e.mode},
        {"periode", {{"von", dateJson(e.periodeVon)}, {"bis", dateJson(e.periodeBis)}}},
        {"bereich", {{"art", e.rangeKind}, {"von", e.rangeFrom}, {"bis", e.rangeTo}}},
        {"datei", e.file},
        {"sha256", e.sha256.empty() ? json(nullptr) : json(e.sha256)},
        {"saetze", e.records},
        {"summe", amountText(e.sum)},
        {"kontrollsummen", totals},
        {"stichtage", keyDates},
        {"ende", endName(e.end).key},
        {"fehler", e.error},
    };
    // protokoll is written only when set; the reader then defaults it to empty.
    if (!e.protocol.empty())
        j["protokoll"] = e.protocol;
    // Texts the ledger cannot hold as UTF-8 are replaced, never a reason to lose the entry.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

LedgerEntry readLedgerEntry(const std::string& line)
{
    // Throws on text that is not JSON, and every at() below throws on a missing key.
    const json j = json::parse(line);
    LedgerEntry e;
    e.time = j.at("zeit").get<std::string>();
    e.workstation = j.at("arbeitsplatz").get<std::string>();
    e.user = j.at("benutzer").get<std::string>();
    e.mode = j.at("modus").get<std::string>();
    e.periodeVon = dateFromJson(j.at("periode").at("von"));
    e.periodeBis = dateFromJson(j.at("periode").at("bis"));
    e.rangeKind = j.at("bereich").at("art").get<std::string>();
    e.rangeFrom = j.at("bereich").at("von").get<std::string>();
    e.rangeTo = j.at("bereich").at("bis").get<std::string>();
    e.file = j.at("datei").get<std::string>();
    e.protocol = j.value("protokoll", std::string());
    // A null hash comes back as an empty string, the form ledgerLine writes as null.
    e.sha256 = j.at("sha256").is_null() ? std::string() : j.at("sha256").get<std::string>();
    e.records = j.at("saetze").get<std::int64_t>();
    // Amounts are parsed from the text amountText wrote.
    e.sum = Currency::parse(j.at("summe").get<std::string>());
    // Control totals go back through add, so lines with the same code and flag merge.
    for (const json& k : j.at("kontrollsummen"))
        e.controlTotals.add(ControlTotal{k.at("lohncode").get<std::string>(), k.at("aktiv").get<bool>(),
                                                   k.at("saetze").get<std::int64_t>(),
                                                   Currency::parse(k.at("summe").get<std::string>())});
    // Null dates in the list are skipped.
    for (const json& d : j.at("stichtage"))
        if (const auto date = dateFromJson(d))
            e.keyDates.push_back(*date);
    e.end = endFromKey(j.at("ende").get<std::string>());
    // Entries of earlier versions name no errors.
    if (j.contains("fehler"))
        e.error = j.at("fehler").get<std::vector<std::string>>();
    return e;
}

} // namespace zelsap
