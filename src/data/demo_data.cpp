// A small Viennese client for trying the export: three objects with their
// own status months (and one left out of monthly processing), tenants with
// umlauts, employees among them with personnel numbers, charge items with
// and without wage codes over the VAT codes 0, 10, 20, 98 and 99, a
// VAT-rate change inside the demo year, and a few accounts of the account
// master.
#include "data/client_schema.h"

#include "data/transaction.h"

#include <string>
#include <vector>

namespace zelsap {

namespace {

struct Tenant {
    int obj, be, bn;
    const char* name;
    double vat;     // the tenant's VAT percentage: 0, 10 or 20
    const char* persnr; // empty: not an employee
    int aktpas;
};

// Current tenants; unit 105/2 also keeps its former tenant (number 1).
const std::vector<Tenant> Tenants = {
    {105, 1, 1, "Müller Johann", 10, "004711", 1},
    {105, 2, 2, "Gößweiner Brigitte", 10, "004712", 1},
    {105, 3, 1, "Bäckerei Schön OG", 20, "", 0},
    {105, 4, 1, "Dr. Jürgen Öllinger", 0, "", 0},
    {105, 90, 1, "Müller Johann", 20, "004711", 1},
    {210, 1, 1, "Größbauer Maria", 10, "003980", 0},
    {210, 2, 1, "Hübner Franz", 10, "", 0},
    {210, 3, 1, "Käfer Elisabeth", 10, "005120", 1},
    {318, 1, 1, "Pröll Günther", 10, "002233", 0},
    {318, 2, 1, "Würstelstand Zöchling KG", 20, "", 0},
};

struct Item {
    int no;
    const char* text;
    int code;
    const char* lohncode; // empty: no wage code
};

const std::vector<Item> Items = {
    {1, "Hauptmietzins", 99, "7010"}, {2, "Betriebskosten", 10, "7020"}, {3, "Lift", 10, ""},
    {4, "Heizung", 98, "7040"},       {5, "Garage", 20, "7050"},         {6, "Erhaltungsbeitrag", 0, ""},
    {7, "Kabel-TV", 20, ""},          {8, "Waschküche", 10, "7080"},
};

std::string q(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string num(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// The VAT percentage a charge row of an item carries for a tenant.
double rowVat(int code, double tenantVat)
{
    if (code == 99)
        return tenantVat;
    if (code == 98)
        return tenantVat == 0 ? 0 : 20;
    return code;
}

void objects(Database& db, const std::string& y)
{
    db.execute("INSERT INTO ObjDaten VALUES (105, 1, 'Praterstraße 12', '1020', 'A', 'Wien', 1, '" + y +
               "-03-01', NULL, 'ATU12345678', NULL, NULL, NULL, NULL, 0)");
    db.execute("INSERT INTO ObjDaten VALUES (210, 1, 'Hietzinger Hauptstraße 40', '1130', 'A', 'Wien', 1, '" + y +
               "-02-01', NULL, NULL, 'Wohnungseigentümergemeinschaft Hietzing', 'Postfach 17', '1131', 'Wien', 0)");
    db.execute("INSERT INTO ObjDaten VALUES (318, 2, 'Favoritenstraße 77', '1100', 'A', 'Wien', 1, '" + y +
               "-03-01', NULL, NULL, NULL, NULL, NULL, NULL, 0)");
    db.execute("INSERT INTO ObjDaten VALUES (420, 1, 'Ottakringer Straße 5', '1160', 'A', 'Wien', 1, '" + y +
               "-01-01', NULL, NULL, NULL, NULL, NULL, NULL, 1)");
    const char* streets[] = {"Praterstraße 12", "Hietzinger Hauptstraße 40", "Favoritenstraße 77"};
    const char* postCode[] = {"1020", "1130", "1100"};
    for (const Tenant& t : Tenants) {
        const int o = t.obj == 105 ? 0 : t.obj == 210 ? 1 : 2;
        const bool garage = t.be == 90;
        db.execute("INSERT INTO BestandseinheitsDaten VALUES (" + std::to_string(t.obj) + ", " + std::to_string(t.be) +
                   ", " + std::to_string(t.bn) + ", 1, " + (garage ? "99" : "1") + ", " + q(garage ? "G" : "A") + ", " +
                   q(streets[o]) + ", NULL, " + q(garage ? "" : "1") + ", " + q(garage ? "" : std::to_string(t.be)) +
                   ", " + q(garage ? "G1" : std::to_string(t.be)) + ", " + q(postCode[o]) + ", 'Wien')");
    }
}

void tenants(Database& db, const std::string& y)
{
    // The former tenant of 105/2, moved out before the demo year.
    db.execute("INSERT INTO BestandnehmerDaten VALUES (105, 2, 1, 'Ömer Ayhan', NULL, 10, 1, 'M', '" +
               std::to_string(std::stoi(y) - 1) + "-06-30', NULL, NULL, NULL)");
    for (const Tenant& t : Tenants) {
        const std::string persnr = *t.persnr ? q(t.persnr) : "NULL";
        const std::string aktpas = *t.persnr ? std::to_string(t.aktpas) : "NULL";
        db.execute("INSERT INTO BestandnehmerDaten VALUES (" + std::to_string(t.obj) + ", " + std::to_string(t.be) +
                   ", " + std::to_string(t.bn) + ", " + q(t.name) + ", NULL, " + num(t.vat) + ", " +
                   (t.vat > 0 ? "1" : "0") + ", 'M', NULL, NULL, " + persnr + ", " + aktpas + ")");
    }
    db.execute("INSERT INTO Versandadressen VALUES (105, 3, 1, 'Bäckerei Schön OG', 'Taborstraße 3', '2', '1020', "
               "'Wien')");
    db.execute("INSERT INTO Versandadressen VALUES (210, 1, 1, 'Maria Größbauer', 'Lainzer Straße 9', '4', '1130', "
               "'Wien')");
}

void items(Database& db, const std::string&)
{
    for (const Item& i : Items)
        db.execute("INSERT INTO AllgPostenDaten VALUES (" + std::to_string(i.no) + ", " + q(i.text) + ", " +
                   std::to_string(i.code) + ", " + (*i.lohncode ? q(i.lohncode) : "NULL") + ")");
    // Every object lists its items with a placement and a key position,
    // except that object 210 does not list the laundry room (item 8).
    const int keyOf[] = {0, 1, 1, 3, 4, 0, 2, 0, 1};
    for (int obj : {105, 210, 318})
        for (const Item& i : Items)
            if (!(obj == 210 && i.no == 8))
                db.execute("INSERT INTO ObjEntgPoDaten VALUES (" + std::to_string(obj) + ", " + std::to_string(i.no) +
                           ", " + std::to_string(i.no * 2) + ", " + std::to_string(keyOf[i.no]) +
                           ", '2000-01-01', '2099-12-31')");
}

void keys(Database& db, const std::string&)
{
    db.execute("INSERT INTO AllgSchluesselDaten VALUES (1, 'Nutzfläche')");
    db.execute("INSERT INTO AllgSchluesselDaten VALUES (2, 'Nutzwert')");
    db.execute("INSERT INTO AllgSchluesselDaten VALUES (3, 'Personen Lift')");
    db.execute("INSERT INTO AllgSchluesselDaten VALUES (4, 'Heizfläche')");
    for (int obj : {105, 210, 318})
        for (int pos = 1; pos <= 4; ++pos)
            db.execute("INSERT INTO ObjSchlDaten VALUES (" + std::to_string(obj) + ", " + std::to_string(pos) + ", " +
                       std::to_string(pos) + ", '2000-01-01', '2099-12-31')");
    for (const Tenant& t : Tenants) {
        const double area = 38.5 + 11.25 * t.be;
        const double amounts[] = {area, 100.0 + t.be * 7, 1.0 + t.be % 3, area * 0.9};
        for (int pos = 1; pos <= 4; ++pos)
            db.execute("INSERT INTO BeSchlDaten VALUES (" + std::to_string(t.obj) + ", " + std::to_string(t.be) +
                       ", " + std::to_string(pos) + ", " + num(amounts[pos - 1]) + ", '2000-01-01', '2099-12-31')");
    }
}

void charges(Database& db, const std::string& y)
{
    auto charge = [&](const Tenant& t, const Item& i, double amount, const std::string& from, const std::string& to) {
        db.execute("INSERT INTO Vorschreibungen VALUES (" + std::to_string(t.obj) + ", " + std::to_string(t.be) + ", " +
                   std::to_string(i.no) + ", " + num(rowVat(i.code, t.vat)) + ", " + num(amount) + ", '" + from +
                   "', '" + to + "')");
    };
    for (const Tenant& t : Tenants) {
        if (t.be == 90) {
            charge(t, Items[4], 65.00, y + "-01-01", "2099-12-31");
            continue;
        }
        const double base = 300.0 + 45.5 * t.be + (t.obj - 100) * 0.25;
        // A rent increase in April: two rows for the main rent.
        charge(t, Items[0], base, y + "-01-01", y + "-03-31");
        charge(t, Items[0], base * 1.038, y + "-04-01", "2099-12-31");
        charge(t, Items[1], 92.40 + t.be, y + "-01-01", "2099-12-31");
        charge(t, Items[3], 55.15 + 3 * t.be, y + "-01-01", "2099-12-31");
        if (t.obj != 318)
            charge(t, Items[2], 18.90, y + "-01-01", "2099-12-31");
        charge(t, Items[5], t.obj == 210 ? 0.0 : 41.30, y + "-01-01", "2099-12-31");
        if (t.be % 2 == 1)
            charge(t, Items[6], 12.50, y + "-01-01", "2099-12-31");
        if (t.obj == 210 || t.obj == 105)
            charge(t, Items[7], 8.00, y + "-01-01", "2099-12-31");
    }
}

// Accounts for the account-number export: one over two units of 105 and
// every unit of 210, one over all of 318, one over the object left out of
// monthly processing.
void accounts(Database& db, const std::string&)
{
    db.execute("INSERT INTO ObjKanzleiKontenstamm VALUES (1000, 105, 1, 'Personalwohnungen')");
    db.execute("INSERT INTO ObjKanzleiKontenstamm VALUES (1000, 105, 2, 'Personalwohnungen')");
    db.execute("INSERT INTO ObjKanzleiKontenstamm VALUES (1000, 210, NULL, 'Personalwohnungen')");
    db.execute("INSERT INTO ObjKanzleiKontenstamm VALUES (2000, 318, NULL, 'Hausbesorger Favoriten')");
    db.execute("INSERT INTO ObjKanzleiKontenstamm VALUES (3000, 420, NULL, 'Ottakring')");
}

void client(Database& db, const std::string& y)
{
    db.execute("INSERT INTO AllgMandDaten VALUES ('" + y +
               "-03-01', 13.7603, '" + DemoClientName + "', 'Immobilientreuhand', NULL, "
               "'Praterstraße 12/5', 'A', '1020', 'Wien')");
    // A change of slot 3 in July of the demo year: periods across it are
    // taken in two slices.
    db.execute("INSERT INTO AllgMwstDaten VALUES ('1995-01-01', 0, 10, 20, 15, 5, 7, 19)");
    db.execute("INSERT INTO AllgMwstDaten VALUES ('" + y + "-07-01', 0, 10, 20, 13, 5, 7, 19)");
}

} // namespace

void fillDemoData(Database& db, int year)
{
    const std::string y = std::to_string(year);
    Transaction transaction(db);
    objects(db, y);
    tenants(db, y);
    items(db, y);
    keys(db, y);
    charges(db, y);
    accounts(db, y);
    client(db, y);
    transaction.commit();
}

} // namespace zelsap
