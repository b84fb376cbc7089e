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

struct EndName {
    RunEnd ende;
    const char* schluessel; // as stored
    const char* text;       // as listed
};
constexpr std::array<EndName, 5> EndNames = {{
    {RunEnd::Ended, "beendet", "beendet"},
    {RunEnd::Incomplete, "unvollstaendig", "unvollständig"},
    {RunEnd::Cancelled, "abgebrochen", "abgebrochen"},
    {RunEnd::Paused, "angehalten", "durch Frage angehalten"},
    {RunEnd::Failed, "fehlgeschlagen", "fehlgeschlagen"},
}};

const EndName& endName(RunEnd ende)
{
    for (const EndName& n : EndNames)
        if (n.ende == ende)
            return n;
    return EndNames[0];
}

RunEnd endFromKey(const std::string& schluessel)
{
    for (const EndName& n : EndNames)
        if (schluessel == n.schluessel)
            return n.ende;
    throw std::invalid_argument("unbekanntes Laufende " + schluessel);
}

// Whole cents with a point: "-1234.50".
std::string amountText(Currency betrag)
{
    const std::int64_t cent = betrag.roundedToCents().raw() / 100;
    const std::int64_t betragCent = cent < 0 ? -cent : cent;
    std::string text = std::to_string(betragCent / 100) + "." + (betragCent % 100 < 10 ? "0" : "")
        + std::to_string(betragCent % 100);
    return cent < 0 ? "-" + text : text;
}

json dateJson(const std::optional<Date>& datum) { return datum ? json(datum->toIso()) : json(nullptr); }

std::optional<Date> dateFromJson(const json& wert)
{
    if (wert.is_null())
        return std::nullopt;
    const auto datum = Date::fromIso(wert.get<std::string>());
    if (!datum)
        throw std::invalid_argument("kein Datum");
    return datum;
}

} // namespace

std::string runEndText(RunEnd ende) { return endName(ende).text; }

std::string ledgerTimeNow()
{
    const std::time_t jetzt = std::time(nullptr);
    std::tm lokal{};
    localtime_r(&jetzt, &lokal);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &lokal);
    return text;
}

std::string loginName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "?";
}

std::string ledgerLine(const LedgerEntry& e)
{
    json summen = json::array();
    for (const ControlTotal& k : e.controlTotals.lines())
        summen.push_back({{"lohncode", k.lohncode}, {"aktiv", k.aktiv}, {"saetze", k.saetze}, {"summe", amountText(k.summe)}});
    json stichtage = json::array();
    for (Date d : e.stichtage)
        stichtage.push_back(d.toIso());
    json j = {
        {"zeit", e.zeit},
        {"arbeitsplatz", e.arbeitsplatz},
        {"benutzer", e.benutzer},
        {"modus", e.modus},
        {"periode", {{"von", dateJson(e.periodeVon)}, {"bis", dateJson(e.periodeBis)}}},
        {"bereich", {{"art", e.bereichArt}, {"von", e.bereichVon}, {"bis", e.bereichBis}}},
        {"datei", e.datei},
        {"sha256", e.sha256.empty() ? json(nullptr) : json(e.sha256)},
        {"saetze", e.saetze},
        {"summe", amountText(e.summe)},
        {"kontrollsummen", summen},
        {"stichtage", stichtage},
        {"ende", endName(e.ende).schluessel},
        {"fehler", e.fehler},
    };
    if (!e.protokoll.empty())
        j["protokoll"] = e.protokoll;
    // Texts the ledger cannot hold as UTF-8 are replaced, never a reason to lose the entry.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

LedgerEntry readLedgerEntry(const std::string& zeile)
{
    const json j = json::parse(zeile);
    LedgerEntry e;
    e.zeit = j.at("zeit").get<std::string>();
    e.arbeitsplatz = j.at("arbeitsplatz").get<std::string>();
    e.benutzer = j.at("benutzer").get<std::string>();
    e.modus = j.at("modus").get<std::string>();
    e.periodeVon = dateFromJson(j.at("periode").at("von"));
    e.periodeBis = dateFromJson(j.at("periode").at("bis"));
    e.bereichArt = j.at("bereich").at("art").get<std::string>();
    e.bereichVon = j.at("bereich").at("von").get<std::string>();
    e.bereichBis = j.at("bereich").at("bis").get<std::string>();
    e.datei = j.at("datei").get<std::string>();
    e.protokoll = j.value("protokoll", std::string());
    e.sha256 = j.at("sha256").is_null() ? std::string() : j.at("sha256").get<std::string>();
    e.saetze = j.at("saetze").get<std::int64_t>();
    e.summe = Currency::parse(j.at("summe").get<std::string>());
    for (const json& k : j.at("kontrollsummen"))
        e.controlTotals.add(ControlTotal{k.at("lohncode").get<std::string>(), k.at("aktiv").get<bool>(),
                                                   k.at("saetze").get<std::int64_t>(),
                                                   Currency::parse(k.at("summe").get<std::string>())});
    for (const json& d : j.at("stichtage"))
        if (const auto datum = dateFromJson(d))
            e.stichtage.push_back(*datum);
    e.ende = endFromKey(j.at("ende").get<std::string>());
    // Entries of earlier versions name no errors.
    if (j.contains("fehler"))
        e.fehler = j.at("fehler").get<std::vector<std::string>>();
    return e;
}

} // namespace zelsap
