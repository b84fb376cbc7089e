#include "data/settings_rows.h"

#include "data/database.h"
#include "data/client_location.h"

#include <cmath>
#include <filesystem>
#include <cstdlib>

namespace zelsap {
namespace {

const SettingsRow& zeile(std::int32_t nummer)
{
    for (const auto& z : RentRollSettingsLines)
        if (z.nummer == nummer)
            return z;
    return RentRollSettingsLines.front();
}

Variant standardValue(std::int32_t nummer, const std::string& dbName)
{
    if (nummer == 350)
        return SettingsPathStandard(dbName);
    return std::string(nummer == 204 ? "1" : "0");
}

std::string criterion(std::int32_t nummer) { return "AllgEinstNr = " + std::to_string(nummer); }

} // namespace

std::string SettingsPathStandard(const std::string& dbName)
{
    // A server database has no folder; the workstation's working folder
    // stands for it until setting 350 names one.
    if (!ClientLocation(dbName).hasFolderBeside()) {
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string();
        return ec ? std::string("./") : here + "/";
    }
    // Paths here are case-sensitive, so the folder keeps its spelling.
    const auto schnitt = dbName.find_last_of("/\\");
    return schnitt == std::string::npos ? std::string() : dbName.substr(0, schnitt + 1);
}

std::int16_t SettingAsNumber(const Variant& wert)
{
    if (wert.isNull() || wert.isEmpty())
        return 0;
    if (wert.kind() == Variant::Kind::String) {
        const std::string text = wert.asText();
        char* ende = nullptr;
        const double zahl = std::strtod(text.c_str(), &ende);
        if (ende == text.c_str())
            return 0;
        return static_cast<std::int16_t>(std::lround(zahl));
    }
    return wert.asInteger();
}

namespace {

// Positions the recordset on the setting's row, creating it with its
// default and text when missing (unless `anlegen` is false); false when
// there is no row.
bool findLine(Recordset& r, std::int32_t nummer, const std::string& dbName, bool anlegen)
{
    r.findFirst(criterion(nummer));
    if (!r.noMatch())
        return true;
    if (!anlegen)
        return false;
    r.addNew();
    r.setField("AllgEinstNr", nummer);
    r.setField("AllgEinstWert", standardValue(nummer, dbName));
    r.setField("AllgEinstText", zeile(nummer).text);
    r.update();
    r.setBookmark(r.lastModified());
    return true;
}

} // namespace

void FindSetting(DataSource& aeData, std::int32_t nummer, const std::string& dbName)
{
    findLine(aeData.recordset(), nummer, dbName, true);
}

void CreateSettings(Database& db)
{
    Recordset r = db.openRecordset("SELECT * FROM AllgEinstellungen");
    for (const auto& z : RentRollSettingsLines)
        if (z.nummer != 350)
            findLine(r, z.nummer, {}, true);
}

void WriteSetting(DataSource& aeData, std::int32_t nummer, const Variant& wert)
{
    Recordset& r = aeData.recordset();
    r.findFirst(criterion(nummer));
    if (r.noMatch())
        return;
    r.edit();
    r.setField("AllgEinstWert", wert);
    r.update();
}

void SetSetting(DataSource& aeData, std::int32_t nummer, const Variant& wert)
{
    Recordset& r = aeData.recordset();
    r.findFirst(criterion(nummer));
    if (r.noMatch()) {
        r.addNew();
        r.setField("AllgEinstNr", nummer);
    } else {
        r.edit();
    }
    r.setField("AllgEinstWert", wert);
    r.update();
}

void selectSettingRow(DataSource& aeData, std::int32_t nummer)
{
    aeData.setRecordSource("SELECT * FROM AllgEinstellungen WHERE AllgEinstNr = " + std::to_string(nummer));
    aeData.refresh();
}

RentRollSettings ReadSettings(DataSource& aeData, const std::string& dbName, ErrorReporter& errors,
                                          const std::string& ort, bool anlegen)
{
    RentRollSettings e;
    Procedure p(errors, ort);
    if (!p.step([&] {
            aeData.setRecordSource(std::string("SELECT * FROM AllgEinstellungen")
                                   + " WHERE AllgEinstNr = 10 OR AllgEinstNr = 11"
                                   + " OR AllgEinstNr = 12 OR AllgEinstNr = 13"
                                   + " OR AllgEinstNr = 201 OR AllgEinstNr = 204 or AllgEinstNr=350");
            aeData.refresh();
        }))
        return e;
    for (const auto& z : RentRollSettingsLines) {
        bool gefunden = false;
        if (!p.step([&] { gefunden = findLine(aeData.recordset(), z.nummer, dbName, anlegen); }) || !gefunden)
            continue;
        p.step([&] {
            const Variant wert = aeData.recordset().field("AllgEinstWert");
            switch (z.nummer) {
            case 10: e.gesSummeDrucken = SettingAsNumber(wert); break;
            case 11: e.euroAusweisen = SettingAsNumber(wert) != 0; break;
            case 12: e.poNrDrucken = SettingAsNumber(wert) != 0; break;
            case 13: e.versandadrDrucken = SettingAsNumber(wert); break;
            case 201: e.bsstSeperat = SettingAsNumber(wert); break;
            case 204: e.leerBefristet = wert; break;
            case 350: e.sapPfad = wert.isNull() ? std::string() : wert.asText(); break;
            }
        });
    }
    return e;
}

} // namespace zelsap
