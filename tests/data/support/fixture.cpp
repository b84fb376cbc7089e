#include "support/fixture.h"

#include "data/client_schema.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace zelsap::test {

void fillFixture(Database& db)
{
    const char* const rows[] = {
        "INSERT INTO ObjDaten VALUES (105, 1, 'Praterstraße 12', '1020', 'A', 'Wien', 1, '2024-03-01', NULL, "
        "'ATU1', 'Re Name', 'Re Str', '1021', 'Wien', 0)",
        "INSERT INTO ObjDaten VALUES (106, 1, 'Ausgenommen 1', '1020', 'A', 'Wien', 1, '2024-03-01', NULL, "
        "NULL, NULL, NULL, NULL, NULL, 1)",
        "INSERT INTO ObjDaten VALUES (107, 1, 'Lände 3', '1030', 'A', 'Wien', 1, '2024-02-01', NULL, "
        "NULL, NULL, NULL, NULL, NULL, 0)",
        "INSERT INTO BestandseinheitsDaten VALUES (105, 1, 1, 1, 1, 'A', 'Praterstraße 12', NULL, '1', '2', '7', "
        "'1020', 'Wien')",
        "INSERT INTO BestandseinheitsDaten VALUES (105, 2, 2, 1, 1, 'A', 'Praterstraße 12', NULL, '1', '3', '9', "
        "'1020', 'Wien')",
        "INSERT INTO BestandseinheitsDaten VALUES (105, 3, 1, 1, 99, 'G', 'Praterstraße 12', NULL, NULL, NULL, "
        "'G1', '1020', 'Wien')",
        "INSERT INTO BestandnehmerDaten VALUES (105, 1, 1, 'Müller Jürgen', NULL, 10, 1, 'M', NULL, NULL, "
        "'004711', 1)",
        "INSERT INTO BestandnehmerDaten VALUES (105, 2, 1, 'Alt Anna', NULL, 10, 1, 'M', '2023-12-31', NULL, "
        "NULL, NULL)",
        "INSERT INTO BestandnehmerDaten VALUES (105, 2, 2, 'Größ Öztürk', NULL, 20, 1, 'M', NULL, NULL, "
        "'003980', 0)",
        "INSERT INTO BestandnehmerDaten VALUES (105, 3, 1, 'Garage Äußerl', NULL, 0, 0, 'M', NULL, NULL, "
        "NULL, NULL)",
        "INSERT INTO AllgPostenDaten VALUES (1, 'Hauptmietzins', 99, '7010')",
        "INSERT INTO AllgPostenDaten VALUES (2, 'Betriebskosten', 10, '7020')",
        "INSERT INTO AllgPostenDaten VALUES (3, 'Lift', 10, NULL)",
        "INSERT INTO AllgPostenDaten VALUES (8, 'Waschküche', 20, '7080')",
        "INSERT INTO ObjEntgPoDaten VALUES (105, 1, 1, 1, '2000-01-01', '2099-12-31')",
        "INSERT INTO ObjEntgPoDaten VALUES (105, 2, 2, 2, '2000-01-01', '2099-12-31')",
        "INSERT INTO ObjEntgPoDaten VALUES (105, 3, 3, 1, '2000-01-01', '2024-02-29')",
        // Unit 105/1
        "INSERT INTO Vorschreibungen VALUES (105, 1, 1, 10, 350, '2024-01-01', '2099-12-31')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 2, 10, 80, '2024-01-01', '2024-03-01')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 2, 10, 81, '2024-03-02', '2099-12-31')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 2, 10, 0, '2024-01-01', '2099-12-31')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 2, 10, 79, '2023-01-01', '2024-02-29')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 3, 10, 18.9, '2024-01-01', '2099-12-31')",
        "INSERT INTO Vorschreibungen VALUES (105, 1, 8, 20, 12.5, '2024-01-01', '2099-12-31')",
        // Unit 105/2
        "INSERT INTO Vorschreibungen VALUES (105, 2, 1, 20, 333.33, '2024-01-01', '2099-12-31')",
        "INSERT INTO Vorschreibungen VALUES (105, 2, 2, 20, 100, '2024-01-01', '2099-12-31')",
        // Object 107 (counted in the grand totals of 100 to 200)
        "INSERT INTO Vorschreibungen VALUES (107, 1, 1, 0, 200, '2024-01-01', '2099-12-31')",
        "INSERT INTO AllgSchluesselDaten VALUES (1, 'Nutzfläche')",
        "INSERT INTO AllgSchluesselDaten VALUES (2, 'Personen')",
        "INSERT INTO ObjSchlDaten VALUES (105, 1, 1, '2000-01-01', '2099-12-31')",
        "INSERT INTO ObjSchlDaten VALUES (105, 2, 2, '2000-01-01', '2024-02-29')",
        "INSERT INTO BeSchlDaten VALUES (105, 1, 1, 50.5, '2000-01-01', '2099-12-31')",
        "INSERT INTO BeSchlDaten VALUES (105, 2, 1, 70.25, '2000-01-01', '2099-12-31')",
        "INSERT INTO BeSchlDaten VALUES (105, 3, 1, 10, '2000-01-01', '2099-12-31')",
        "INSERT INTO BeSchlDaten VALUES (105, 1, 1, 999, '2000-01-01', '2024-02-29')",
        "INSERT INTO BeSchlDaten VALUES (105, 1, 2, 3, '2000-01-01', '2099-12-31')",
        "INSERT INTO AllgMandDaten VALUES ('2024-03-01', 13.7603, 'Hausverwaltung Test', NULL, NULL, "
        "'Ring 1', 'A', '1010', 'Wien')",
        "INSERT INTO AllgEinstellungen VALUES (10, '1', 'Gesamtsumme drucken')",
        "INSERT INTO AllgEinstellungen VALUES (13, '0', 'Versandadresse drucken')",
        "INSERT INTO AllgEinstellungen VALUES (99, 'x', 'nicht gefragt')",
        "INSERT INTO AllgMwstDaten VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)",
        "INSERT INTO AllgMwstDaten VALUES ('2016-01-01', 0, 10, 20, 13, 5, 7, 19)",
    };
    for (const char* row : rows)
        db.execute(row);
}

std::string makeFixtureDb(Engine& engine, const std::string& path, const std::string& password)
{
    Database db = engine.createDatabase(path, password.empty() ? std::string() : ";pwd=" + password);
    createClientSchema(db);
    fillFixture(db);
    db.close();
    return path;
}

} // namespace zelsap::test

#include <cstdio>

namespace zelsap::test {

std::string shown(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Null: return "Null";
    case Variant::Kind::Empty: return "Empty";
    case Variant::Kind::Date: return value.asDate().toIso();
    case Variant::Kind::String: return value.asText();
    case Variant::Kind::Double:
    case Variant::Kind::Currency: {
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", value.asDouble());
        return text;
    }
    default: return std::to_string(value.asLong());
    }
}

std::vector<std::string> dump(Recordset& rs, const std::vector<std::string>& fields)
{
    std::vector<std::string> out;
    for (; !rs.eof(); rs.moveNext()) {
        std::string line;
        for (const std::string& f : fields)
            line += (line.empty() ? "" : "|") + shown(rs.field(f));
        out.push_back(line);
    }
    return out;
}

} // namespace zelsap::test
