// zelsap_bench_gen PATH [--units N] [--per-object M]: a large client
// database for measuring the export. Every unit has one current tenant, an
// employee with a personnel number, and 8 charge rows, one per charge item;
// every item carries a wage code. The status month is March 2024; a VAT
// change in July 2024 lies outside it, so a standard run takes one slice.
#include "cli/parser.h"
#include "cli/validators.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/database.h"
#include "data/sql_connection.h"
#include "data/transaction.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using zelsap::Variant;

// ItemCount sizes Items and every per-unit item loop, so each unit gets exactly this many
// Vorschreibungen rows and the final report prints units times this count.
constexpr int ItemCount = 8;
constexpr int KeyCount = 4;

// vatCode is resolved per row in the unit loop: 99 takes the tenant's rate (10, or 20 for a
// business unit), 98 always takes 20, and any other code is used as the rate itself.
struct Item {
    const char* text;
    int vatCode;
    const char* wageCode;
};

// Item k is stored under number k+1, and the same k+1 links it in ObjEntgPoDaten and
// Vorschreibungen.
const Item Items[ItemCount] = {
    {"Hauptmietzins", 99, "7010"}, {"Betriebskosten", 10, "7020"}, {"Lift", 10, "7030"},
    {"Heizung", 98, "7040"},       {"Garage", 20, "7050"},         {"Erhaltungsbeitrag", 0, "7060"},
    {"Kabel-TV", 20, "7070"},      {"Waschküche", 10, "7080"},
};

// Picked by o % 7, Names by (o + u) % 14 and Given by u % 8, so each modulus must equal its
// array's length.
const char* const Streets[] = {"Praterstraße", "Hietzinger Hauptstraße", "Favoritenstraße", "Ottakringer Straße",
                               "Mariahilfer Straße", "Währinger Gürtel", "Landstraßer Hauptstraße"};
const char* const Names[] = {"Müller", "Gößweiner", "Öllinger", "Größbauer", "Hübner", "Käfer", "Pröll",
                             "Zöchling", "Wagner", "Bauer", "Schön", "Jäger", "Fürst", "Mayr"};
const char* const Given[] = {"Johann", "Brigitte", "Jürgen", "Maria", "Franz", "Elisabeth", "Günther", "Anna"};

// A prepared insert, run once per row.
class Insert {
public:
    // Holds a reference to the connection, which must outlive the Insert; each call passes the SQL
    // and the row's values to prepare and runs the result.
    Insert(zelsap::SqlConnection& c, const std::string& sql) : c_(c), sql_(sql) {}
    void operator()(const std::vector<Variant>& values) { c_.run(c_.prepare(sql_, values)); }

private:
    zelsap::SqlConnection& c_;
    std::string sql_;
};

// Builds n comma-separated markers, e.g. 3 gives "?,?,?" and 0 gives an empty text; each Insert's
// values must match its count.
std::string placeholders(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += i ? ",?" : "?";
    return out;
}

Variant text(const std::string& s) { return Variant(s); }
Variant num(double d) { return Variant(d); }
// The cast to std::int32_t selects the 32-bit integer Variant, kept apart from num's double.
Variant whole(int n) { return Variant(static_cast<std::int32_t>(n)); }

} // namespace

int main(int argc, char** argv)
{
    std::string path;
    int units = 50000;
    int perObject = 100;
    const auto parser = zelsap::cli::newParser("zelsap_bench_gen", "Eine große Mandantendatenbank, um den Export zu messen.");
    parser->add_option("PFAD", path, zelsap::cli::help("die neue Mandantendatenbank", "keiner, Pflichtangabe", "zelsap_bench_gen bench/gross.db"))
        ->required();
    parser->add_option("--units", units, zelsap::cli::help("Einheiten, jede mit einem Mieter und 8 Vorschreibungen", "50000", "--units 1000"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(1, 100000000));
    parser->add_option("--per-object", perObject, zelsap::cli::help("Einheiten je Objekt", "100", "--per-object 40"))
        ->type_name("M")->check(zelsap::cli::wholeNumber(1, 9999));
    // A returned status means parsing has ended the run, for help or a bad option, and becomes the
    // exit code.
    if (const auto status = zelsap::cli::parse(*parser, argc, argv, std::cout, std::cerr))
        return *status;
    // Ceiling division, so a partial last object still gets its units: 1000 units at 40 per object
    // give 25 objects, and 1001 give 26, the last holding one unit.
    const int objects = (units + perObject - 1) / perObject;
    try {
        // Creates the database's folder and a "transfer" folder beside it, e.g. bench/transfer for
        // bench/gross.db; a bare file name gives "transfer" in the current directory.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path() / "transfer");
        zelsap::Engine engine;
        zelsap::Database db = zelsap::createClientDatabase(engine, path, zelsap::databasePassword());
        zelsap::SqlConnection& c = zelsap::embeddedConnection(db);
        // All rows below go into this one transaction; commit is reached only if no error is
        // thrown before it.
        zelsap::Transaction transaction(db);

        Insert obj(c, "INSERT INTO ObjDaten VALUES (" + placeholders(15) + ")");
        Insert be(c, "INSERT INTO BestandseinheitsDaten VALUES (" + placeholders(13) + ")");
        Insert bn(c, "INSERT INTO BestandnehmerDaten VALUES (" + placeholders(12) + ")");
        Insert vo(c, "INSERT INTO Vorschreibungen VALUES (" + placeholders(7) + ")");
        Insert objPo(c, "INSERT INTO ObjEntgPoDaten VALUES (" + placeholders(6) + ")");
        Insert objSchl(c, "INSERT INTO ObjSchlDaten VALUES (" + placeholders(5) + ")");
        Insert beSchl(c, "INSERT INTO BeSchlDaten VALUES (" + placeholders(6) + ")");
        Insert shipping(c, "INSERT INTO Versandadressen VALUES (" + placeholders(8) + ")");

        for (int k = 0; k < ItemCount; ++k)
            c.runDirect("INSERT INTO AllgPostenDaten VALUES (?,?,?,?)",
                        {whole(k + 1), text(Items[k].text), whole(Items[k].vatCode), text(Items[k].wageCode)});
        const char* keyNames[KeyCount] = {"Nutzfläche", "Nutzwert", "Personen Lift", "Heizfläche"};
        for (int k = 0; k < KeyCount; ++k)
            c.runDirect("INSERT INTO AllgSchluesselDaten VALUES (?,?)", {whole(k + 1), text(keyNames[k])});
        c.runDirect("INSERT INTO AllgMandDaten VALUES ('2024-03-01', 13.7603, 'Hausverwaltung Praterstern GmbH', "
                    "'Immobilientreuhand', NULL, 'Praterstraße 12/5', 'A', '1020', 'Wien')");
        c.runDirect("INSERT INTO AllgMwstDaten VALUES ('1995-01-01', 0, 10, 20, 15, 5, 7, 19)");
        c.runDirect("INSERT INTO AllgMwstDaten VALUES ('2024-07-01', 0, 10, 20, 13, 5, 7, 19)");

        // Counts units written across all objects; it caps the last object and numbers the
        // personnel numbers.
        int made = 0;
        for (int o = 0; o < objects; ++o) {
            const int objNr = 100 + o;
            // E.g. o = 8 gives Streets[1] with house number 9.
            const std::string street = std::string(Streets[o % 7]) + " " + std::to_string(1 + o % 90);
            // Steps of 10 over 23 values, from 1010 at o = 0 to 1230 at o = 22.
            const std::string postCode = std::to_string(1010 + 10 * (o % 23));
            // Only every fifth object gets the text field, e.g. "ATU12345000" for o = 0; the other
            // objects leave it NULL.
            obj({whole(objNr), whole(1), text(street), text(postCode), text("A"), text("Wien"), whole(1),
                 text("2024-03-01"), Variant::null(), o % 5 == 0 ? text("ATU1234" + std::to_string(5000 + o)) : Variant::null(),
                 Variant::null(), Variant::null(), Variant::null(), Variant::null(), whole(0)});
            // Item k uses key k % 4 + 1, so items 1 and 5 share key 1, and so on; the third value
            // is 2(k+1).
            for (int k = 0; k < ItemCount; ++k)
                objPo({whole(objNr), whole(k + 1), whole(2 * (k + 1)), whole(k % KeyCount + 1), text("2000-01-01"),
                       text("2099-12-31")});
            for (int k = 0; k < KeyCount; ++k)
                objSchl({whole(objNr), whole(k + 1), whole(k + 1), text("2000-01-01"), text("2099-12-31")});
            // Full objects take perObject units; the last takes only what remains.
            const int here = std::min(perObject, units - made);
            for (int u = 1; u <= here; ++u, ++made) {
                // Every tenth unit is a business: rate 20 and flag 1, otherwise rate 10 and flag
                // 0.
                const bool business = u % 10 == 0;
                const double vat = business ? 20 : 10;
                be({whole(objNr), whole(u), whole(1), whole(1), whole(1), text("A"), text(street), Variant::null(),
                    text(std::to_string(1 + u % 4)), text(std::to_string(u / 8)), text(std::to_string(u)), text(postCode),
                    text("Wien")});
                const std::string name = std::string(Names[(o + u) % 14]) + " " + Given[u % 8];
                char persnr[16];
                // Six digits from 100000 upward, e.g. "100000" for the first unit; made grows by
                // one per unit, so each number is distinct, and the largest allowed count still
                // fits the buffer.
                std::snprintf(persnr, sizeof persnr, "%06d", 100000 + made);
                bn({whole(objNr), whole(u), whole(1), text(name), u % 7 == 0 ? text("und Partner") : Variant::null(),
                    num(vat), whole(business ? 1 : 0), text("M"), Variant::null(), Variant::null(), text(persnr),
                    whole(u % 3 == 0 ? 0 : 1)});
                for (int k = 0; k < ItemCount; ++k) {
                    const int code = Items[k].vatCode;
                    // E.g. item 1 (code 99) in a business unit gets 20, item 4 (code 98) gets 20,
                    // and item 2 gets 10.
                    const double rowVat = code == 99 ? vat : code == 98 ? 20 : code;
                    // E.g. k = 1, u = 40, o = 0 gives 12.5 + 37.25 = 49.75.
                    const double amount = 12.5 + 37.25 * k + 0.35 * (u % 40) + 0.05 * (o % 17);
                    vo({whole(objNr), whole(u), whole(k + 1), num(rowVat), num(amount), text("2024-01-01"),
                        text("2099-12-31")});
                }
                // u % 60 keeps the area between 38.5 (u = 60) and 82.75 (u = 59); the fourth key
                // is 90 percent of it.
                const double area = 38.5 + 0.75 * (u % 60);
                const double keyAmounts[KeyCount] = {area, 100.0 + u % 50, 1.0 + u % 3, area * 0.9};
                for (int k = 0; k < KeyCount; ++k)
                    beSchl({whole(objNr), whole(u), whole(k + 1), num(keyAmounts[k]), text("2000-01-01"),
                            text("2099-12-31")});
                // Only every 25th unit gets a separate shipping address.
                if (u % 25 == 0)
                    shipping({whole(objNr), whole(u), whole(1), text(name), text("Postfach " + std::to_string(u)),
                             text("1"), text("1010"), text("Wien")});
            }
        }
        // Committed before closing so the rows are in the file when it is closed.
        transaction.commit();
        db.close();
        std::cout << path << ": " << objects << " Objekte, " << units << " Bestandseinheiten, "
                  << static_cast<long long>(units) * ItemCount << " Vorschreibungen\n";
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        // Prints the error's number and description and exits with 1.
        std::cerr << "zelsap_bench_gen: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}
