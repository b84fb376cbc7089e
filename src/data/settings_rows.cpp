/*
 * Reads, creates and writes numbered rows of the AllgEinstellungen table. ReadSettings points the
 * data source at the seven rows. For each entry of RentRollSettingsLines it positions the
 * recordset with findLine, which can add a missing row with standardValue and the entry's text,
 * and converts the stored value into its RentRollSettings field. CreateSettings reuses findLine on
 * its own recordset. WriteSetting edits only an existing row, while SetSetting also adds one.
 */
#include "data/settings_rows.h"

#include "data/database.h"
#include "data/client_location.h"

#include <cmath>
#include <filesystem>
#include <cstdlib>

namespace zelsap {
namespace {

// An unlisted number falls back to the first entry (10), so a row created for it would get row
// 10's text.
const SettingsRow& line(std::int32_t number)
{
    for (const auto& z : RentRollSettingsLines)
        if (z.number == number)
            return z;
    return RentRollSettingsLines.front();
}

// Setting 350 defaults to the database's folder, 204 to "1" and every other number to "0", each
// stored as text.
Variant standardValue(std::int32_t number, const std::string& dbName)
{
    if (number == 350)
        return SettingsPathStandard(dbName);
    return std::string(number == 204 ? "1" : "0");
}

std::string criterion(std::int32_t number) { return "AllgEinstNr = " + std::to_string(number); }

} // namespace

std::string SettingsPathStandard(const std::string& dbName)
{
    // A server database has no folder; the workstation's working folder
    // stands for it until setting 350 names one.
    if (!ClientLocation(dbName).hasFolderBeside()) {
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string();
        // If the working folder cannot be read, the relative "./" is used instead.
        return ec ? std::string("./") : here + "/";
    }
    // Paths here are case-sensitive, so the folder keeps its spelling.
    const auto cut = dbName.find_last_of("/\\");
    // The trailing separator is kept: "/data/m/client.db" gives "/data/m/", and a bare file name
    // gives an empty string.
    return cut == std::string::npos ? std::string() : dbName.substr(0, cut + 1);
}

std::int16_t SettingAsNumber(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return 0;
    if (value.kind() == Variant::Kind::String) {
        const std::string text = value.asText();
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // strtod reads a leading number and ignores the rest, so text with no leading number reads
        // as 0.
        if (end == text.c_str())
            return 0;
        // lround rounds halves away from zero: "2.5" gives 3 and "-1" stays -1.
        return static_cast<std::int16_t>(std::lround(number));
    }
    return value.asInteger();
}

namespace {

// Positions the recordset on the setting's row, creating it with its
// default and text when missing (unless `create` is false); false when
// there is no row.
bool findLine(Recordset& r, std::int32_t number, const std::string& dbName, bool create)
{
    r.findFirst(criterion(number));
    if (!r.noMatch())
        return true;
    if (!create)
        return false;
    r.addNew();
    r.setField("AllgEinstNr", number);
    r.setField("AllgEinstWert", standardValue(number, dbName));
    r.setField("AllgEinstText", line(number).text);
    r.update();
    // Moves back onto the row just added, so the caller reads its value.
    r.setBookmark(r.lastModified());
    return true;
}

} // namespace

void FindSetting(DataSource& aeData, std::int32_t number, const std::string& dbName)
{
    findLine(aeData.recordset(), number, dbName, true);
}

void CreateSettings(Database& db)
{
    Recordset r = db.openRecordset("SELECT * FROM AllgEinstellungen");
    for (const auto& z : RentRollSettingsLines)
        if (z.number != 350)
            findLine(r, z.number, {}, true);
}

void WriteSetting(DataSource& aeData, std::int32_t number, const Variant& value)
{
    Recordset& r = aeData.recordset();
    r.findFirst(criterion(number));
    // A missing row stays missing: nothing is written and nothing is reported.
    if (r.noMatch())
        return;
    r.edit();
    r.setField("AllgEinstWert", value);
    r.update();
}

void SetSetting(DataSource& aeData, std::int32_t number, const Variant& value)
{
    Recordset& r = aeData.recordset();
    r.findFirst(criterion(number));
    if (r.noMatch()) {
        r.addNew();
        // A row added here has no AllgEinstText.
        r.setField("AllgEinstNr", number);
    } else {
        r.edit();
    }
    r.setField("AllgEinstWert", value);
    r.update();
}

void selectSettingRow(DataSource& aeData, std::int32_t number)
{
    aeData.setRecordSource("SELECT * FROM AllgEinstellungen WHERE AllgEinstNr = " + std::to_string(number));
    aeData.refresh();
}

RentRollSettings ReadSettings(DataSource& aeData, const std::string& dbName, ErrorReporter& errors,
                                          const std::string& location, bool create)
{
    RentRollSettings e;
    Procedure p(errors, location);
    // If setting the record source fails, the error goes to the reporter and every field keeps its
    // default.
    if (!p.step([&] {
            aeData.setRecordSource(std::string("SELECT * FROM AllgEinstellungen")
                                   + " WHERE AllgEinstNr = 10 OR AllgEinstNr = 11"
                                   + " OR AllgEinstNr = 12 OR AllgEinstNr = 13"
                                   + " OR AllgEinstNr = 201 OR AllgEinstNr = 204 or AllgEinstNr=350");
            aeData.refresh();
        }))
        return e;
    for (const auto& z : RentRollSettingsLines) {
        bool found = false;
        // A failed lookup, or a missing row when create is false, leaves that field at its default
        // and goes on to the next setting.
        if (!p.step([&] { found = findLine(aeData.recordset(), z.number, dbName, create); }) || !found)
            continue;
        p.step([&] {
            const Variant value = aeData.recordset().field("AllgEinstWert");
            switch (z.number) {
            case 10: e.printGrandTotals = SettingAsNumber(value); break;
            // Any nonzero number counts as true, so "1" and "-1" both switch it on.
            case 11: e.euroAusweisen = SettingAsNumber(value) != 0; break;
            case 12: e.poNrDrucken = SettingAsNumber(value) != 0; break;
            case 13: e.printShippingAddress = SettingAsNumber(value); break;
            case 201: e.bsstSeperat = SettingAsNumber(value); break;
            // Kept as the Variant read, without conversion.
            case 204: e.emptyFixedTerm = value; break;
            // A Null path reads as an empty string.
            case 350: e.sapPath = value.isNull() ? std::string() : value.asText(); break;
            }
        });
    }
    return e;
}

} // namespace zelsap
