/*
 * Fills a client database with rows through sql(), one INSERT per call, with the values built by
 * the local helpers q, qOrNull, n and i. SampleClient's methods add single records, or whole
 * scenarios (employee, employees, queryClient) built from them. Whether objects and units also get
 * area keys depends on areaKeys_. ClientFolder makes a scratch folder with a transfer subfolder
 * and creates the database in it. It then writes the client rows and key 1 before any test adds
 * more.
 */
#include "support/sample_client.h"

#include "support/files.h"

#include "data/client_connection.h"
#include "data/client_schema.h"

#include <sstream>

namespace zelsap::test {
namespace {

std::string q(const std::string& text)
{
    // Single quotes are doubled: O'Brien becomes 'O''Brien'.
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// An empty text becomes NULL, so an empty string cannot be stored through this helper.
std::string qOrNull(const std::string& text) { return text.empty() ? std::string("NULL") : q(text); }

std::string n(double value)
{
    std::ostringstream s;
    // Default stream formatting keeps six significant digits: 13.7603 and 333.33 stay as they are,
    // but 1234567.5 would become 1.23457e+06.
    s << value;
    return s.str();
}

std::string i(int value) { return std::to_string(value); }

} // namespace

void SampleClient::client(const std::string& statusIso)
{
    // The status date comes from the caller; the exchange rate, name and address are fixed.
    sql("INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName, MandAnschrift, MandPlz, MandOrt)"
        " VALUES (" + q(statusIso) + ", 13.7603, 'Hausverwaltung Test', 'Ring 1', '1010', 'Wien')");
    // One rate row, valid from 2000-01-01, with seven rates.
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
        " MwstSatz6) VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)");
}

void SampleClient::object(int no, const std::string& statusIso, int monthlyRunFlag)
{
    // The area key column is 1 when areaKeys_ is set, else NULL; objectKey below then adds the
    // matching key row at position 1.
    sql("INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjNutzflSchlNr, ObjRdStatusDatum, ObjMonübKz)"
        " VALUES (" + i(no) + ", 'Hauptstraße 1', '1010', 'Wien', " + (areaKeys_ ? "1" : "NULL") + ", " + q(statusIso)
        + ", " + i(monthlyRunFlag) + ")");
    if (areaKeys_)
        objectKey(no, 1, 1);
}

void SampleClient::account(int ktoNr, int obj, std::optional<int> be, const std::string& name)
{
    // A missing unit number is written as NULL.
    sql("INSERT INTO ObjKanzleiKontenstamm (KtoNr, KtoObjNr, KtoBeNr, KtoBezeich) VALUES (" + i(ktoNr) + ", " + i(obj)
        + ", " + (be ? i(*be) : std::string("NULL")) + ", " + q(name) + ")");
}

void SampleClient::unit(int obj, int be, int currentTenant, int kind)
{
    sql("INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt, BeStrasse, BePlz, BeOrt) VALUES ("
        + i(obj) + ", " + i(be) + ", " + i(currentTenant) + ", " + i(kind) + ", 'Hauptstraße 1', '1010', 'Wien')");
    // When areaKeys_ is set, each unit gets share 50 of key position 1.
    if (areaKeys_)
        unitKey(obj, be, 1, 50);
}

void SampleClient::tenant(int obj, int be, int bn, const std::string& name, const std::string& persnr, int active,
                          double vatPercent, int vatShown)
{
    // BnName2 is always empty text; an empty persnr becomes NULL through qOrNull.
    sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnName2, BnMwstProzent, BnMwstAusweis,"
        " persnr, aktpas) VALUES (" + i(obj) + ", " + i(be) + ", " + i(bn) + ", " + q(name) + ", '', "
        + n(vatPercent) + ", " + i(vatShown) + ", " + qOrNull(persnr) + ", " + i(active) + ")");
}

void SampleClient::item(int no, const std::string& text, double vatCode, const std::string& wageCode)
{
    // An empty wage code is written as NULL.
    sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (" + i(no) + ", " + q(text)
        + ", " + n(vatCode) + ", " + qOrNull(wageCode) + ")");
}

void SampleClient::objectItem(int obj, int no, int placement, int keyPos, const std::string& fromIso,
                              const std::string& toIso)
{
    sql("INSERT INTO ObjEntgPoDaten (ObjPoObjNr, ObjPoNr, ObjPoPlazierungNr, ObjPoSchlPos, ObjPoAbDatum,"
        " ObjPoBisDatum) VALUES (" + i(obj) + ", " + i(no) + ", " + i(placement) + ", " + i(keyPos) + ", "
        + q(fromIso) + ", " + q(toIso) + ")");
}

void SampleClient::charge(int obj, int be, int no, double amount, double vatPercent, const std::string& fromIso,
                          const std::string& toIso)
{
    sql("INSERT INTO Vorschreibungen (VoPoObjNr, VoPoBeNr, VoPoNr, VoPoMwstProzent, VoPoBetrag, VoPoAbDatum,"
        " VoPoBisDatum) VALUES (" + i(obj) + ", " + i(be) + ", " + i(no) + ", " + n(vatPercent) + ", " + n(amount)
        + ", " + q(fromIso) + ", " + q(toIso) + ")");
}

void SampleClient::key(int no, const std::string& text)
{
    sql("INSERT INTO AllgSchluesselDaten (SchlNummer, SchlKurzBezeich) VALUES (" + i(no) + ", " + q(text) + ")");
}

void SampleClient::objectKey(int obj, int pos, int keyNo)
{
    // Valid from 2000-01-01 through 2099-12-31, the same period unitKey uses.
    sql("INSERT INTO ObjSchlDaten (ObjSchlObjNr, ObjSchlPos, ObjSchlSchlNr, ObjSchlAbdatum, ObjSchlBisdatum) VALUES ("
        + i(obj) + ", " + i(pos) + ", " + i(keyNo) + ", '2000-01-01', '2099-12-31')");
}

void SampleClient::unitKey(int obj, int be, int pos, double share)
{
    sql("INSERT INTO BeSchlDaten (BeSchlObjNr, BeSchlBeNr, BeSchlSchlPos, BeSchlBetrag, BeSchlAbdatum, BeSchlBisdatum)"
        " VALUES (" + i(obj) + ", " + i(be) + ", " + i(pos) + ", " + n(share) + ", '2000-01-01', '2099-12-31')");
}

void SampleClient::employee(const Employee& e)
{
    // One employee on object 105: item 3 with wage code 815 placed on the object, unit e.unit with
    // current tenant 1, and tenant Huber Anna with persnr 4711.
    object(105, e.statusIso);
    item(3, "Hauptmiete", 10, "815");
    objectItem(105, 3, 1);
    unit(105, e.unit, 1);
    tenant(105, e.unit, 1, "Huber Anna", "4711");
    // Without e.charged the unit has no charge of item 3, which would be 350 at 10 percent for
    // 2005.
    if (e.charged)
        charge(105, e.unit, 3, 350, 10, "2005-01-01", "2005-12-31");
}

void SampleClient::employees(int objects, int units)
{
    // The item is inserted once, outside the loop, since every object shares it.
    item(3, "Hauptmiete", 10, "815");
    // One transaction around all rows. objects=2 and units=3 give 2 objects, 6 units, 6 tenants
    // and 6 charges, with persnr 1001 to 1003 repeating on each object.
    sql("BEGIN");
    for (int obj = 1; obj <= objects; ++obj) {
        object(obj, "2005-03-31");
        objectItem(obj, 3, 1);
        for (int be = 1; be <= units; ++be) {
            unit(obj, be, 1);
            tenant(obj, be, 1, "Mieter", std::to_string(1000 + be));
            charge(obj, be, 3, 100, 10, "2005-01-01", "2005-12-31");
        }
    }
    sql("COMMIT");
}

void SampleClient::queryClient()
{
    // Rows are given by position, so each must match the column order of the schema. The data
    // straddles the date 2024-03-01 of the client row: item 3's placement, key position 2 and a
    // share of 999 for unit 105/1 end on 2024-02-29. Unit 105/1 holds item 2 four times with
    // overlapping periods, one of them with amount 0. The two rate rows from 2000 and 2016 differ
    // in one rate, and setting 99 sits beside 10 and 13.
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
    // Each row is its own statement, with no transaction around them.
    for (const char* row : rows)
        sql(row);
}

ClientFolder::ClientFolder(const std::string& name, const std::string& statusIso,
                           const std::optional<std::string>& password)
    : SampleClient(database_, true)
{
    // freshFolder first deletes whatever an earlier test left under the same name.
    dir_ = freshFolder("app/" + name);
    std::filesystem::create_directories(dir_ / "transfer");
    // Uses the given password, or databasePassword() when none is given. The base was handed
    // database_ before this assignment, and client() and key() below are the first writes through
    // it.
    database_ = createClientDatabase(engine_, dbPath(), password.value_or(databasePassword()));
    client(statusIso);
    key(1, "Nutzfläche");
}

// The database is closed before the members are destroyed.
ClientFolder::~ClientFolder() { database_.close(); }

// nullopt when the program wrote no SAP file, so a missing file never equals an empty one.
std::optional<std::string> ClientFolder::sapFile() const { return readFile(transfer() / "wsasap.txt"); }

} // namespace zelsap::test
