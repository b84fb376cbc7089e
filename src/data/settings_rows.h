#pragma once
// The seven settings rows of AllgEinstellungen the export uses: reading
// them (creating a missing row with its default and text) and writing a
// changed value back.
#include "common/error_reporter.h"
#include "values/variant.h"
#include "data/data_source.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelsap {

struct SettingsRow {
    std::int32_t number;
    const char* text; // AllgEinstText of a new row
};

inline constexpr std::array<SettingsRow, 7> RentRollSettingsLines = {{
    {10, "Zinsliste Gesamtsummen drucken"},
    {11, "Zinsliste Euro ausweisen (1=ausweisen)"},
    {12, "Zinsliste PostenNr mitdrucken (1=mitdrucken)"},
    {13, "Zinsliste Versandadr.mitdrucken (0=Nein,1=Ja)"},
    {201, "Zinsliste BlockStiegeStockTuer seperat (0=Nein,1=Ja)"},
    {204, "Zinsliste Leer/Befr-Felder einblenden (0=Nein,1=Ja)"},
    {350, "Pfad für die SAP-Ausgabe Datei"},
}};

// The values as read (a row that could not be read keeps the default).
struct RentRollSettings {
    std::int16_t printGrandTotals = 0; // 10
    bool euroAusweisen = false;       // 11
    bool poNrDrucken = false;         // 12
    std::int16_t printShippingAddress = 0; // 13
    std::int16_t bsstSeperat = 0;     // 201
    Variant emptyFixedTerm = std::int16_t{1}; // 204, as stored
    std::string sapPath;              // 350
};

// The folder of the client database with its trailing separator: the
// default of setting 350.
std::string SettingsPathStandard(const std::string& dbName);

// AESelect: points the settings data source at the seven rows, creates the
// missing ones (unless `create` is false: they then read as their
// defaults), and reads them all. Errors are reported under `location` and the
// next setting is read.
RentRollSettings ReadSettings(DataSource& aeData, const std::string& dbName, ErrorReporter& errors,
                                          const std::string& location, bool create = true);

// The rows with their defaults and texts in a new client database; rows
// there are kept. Row 350 is left to the first load: its default is the
// folder the database is used in, which a path stored at its making would
// not follow when the file is moved or copied to a server. Throws the
// engine's errors.
void CreateSettings(Database& db);

// Positions the data source on the setting's row, creating it when missing.
// Throws the engine's errors.
void FindSetting(DataSource& aeData, std::int32_t number, const std::string& dbName);

// Points the data source at the one settings row `number` (the options
// dialog reads and writes only its own row). Throws the engine's errors.
void selectSettingRow(DataSource& aeData, std::int32_t number);

// Finds the row of the setting in the data source's current result and
// writes the value. Throws the engine's errors.
void WriteSetting(DataSource& aeData, std::int32_t number, const Variant& value);

// Writes the value into the setting's row, adding the row (number and
// value, no descriptive text) when it is missing. Throws the engine's errors.
void SetSetting(DataSource& aeData, std::int32_t number, const Variant& value);

// A stored flag value as an integer ("1", 1, "-1", Null -> 0).
std::int16_t SettingAsNumber(const Variant& value);

} // namespace zelsap
