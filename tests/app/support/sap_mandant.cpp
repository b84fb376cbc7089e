/*
 * Builds a client database for the app tests row by row with SQL inserts, and runs the zelsap
 * binary through the shell. A `Mandant` first wipes its folder under `ZELSAP_TEST_TMP`, creates
 * the database and stores the client, VAT and key 1 rows. `objekt`, `einheit`, `mieter`, `posten`,
 * `objPosten` and `vorschreibung` then each add the rows of one entity, all dated from 2000-01-01
 * to 2099-12-31 where they take dates. `zelsap` quotes every argument for the shell, sends stdout
 * and stderr to files in the scratch folder and reads them back. `pdfText` turns a PDF into layout
 * text through `pdftotext`.
 */
#include "sap_mandant.h"

#include "data/client_connection.h"
#include "data/client_schema.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace zelsap::test {
namespace {

// Makes an SQL string literal by doubling each single quote: O'Brien becomes 'O''Brien'.
std::string q(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Default stream formatting, six significant digits: 291.87 gives "291.87", but 1234567.5 gives
// "1.23457e+06".
std::string n(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// Quotes for the shell by closing the quote, adding an escaped quote and reopening it: it's
// becomes 'it'\''s'.
std::string shell(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Binary mode keeps "\r\n" as written; a file that cannot be opened reads as "<fehlt>" instead of
// an empty text.
std::string lesen(const std::filesystem::path& pfad)
{
    std::ifstream in(pfad, std::ios::binary);
    if (!in)
        return "<fehlt>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

Mandant::Mandant(const std::string& name, const std::string& statusIso)
{
    dir_ = std::filesystem::path(ZELSAP_TEST_TMP) / "app" / name;
    // Removing the folder first means no file of an earlier run is left for a test to find.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "transfer");
    // Created only after its folder exists.
    db_ = createClientDatabase(engine_, dbPfad(), databasePassword());
    sql("INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName, MandAnschrift, MandPlz, MandOrt)"
        " VALUES ('" + statusIso + "', 13.7603, 'Hausverwaltung Test', 'Ring 1', '1010', 'Wien')");
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
        " MwstSatz6) VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)");
    // Key 1, which `objekt` and `einheit` reference through key position 1.
    sql("INSERT INTO AllgSchluesselDaten (SchlNummer, SchlKurzBezeich) VALUES (1, 'Nutzfläche')");
}

Mandant::~Mandant() { db_.close(); }

void Mandant::objekt(int nr, const std::string& statusIso, int monUebKz)
{
    sql("INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjNutzflSchlNr, ObjRdStatusDatum, ObjMonübKz)"
        " VALUES (" + std::to_string(nr) + ", 'Hauptstraße 1', '1010', 'Wien', 1, '" + statusIso + "', "
        + std::to_string(monUebKz) + ")");
    // Gives the object key position 1, pointing at key 1.
    sql("INSERT INTO ObjSchlDaten (ObjSchlObjNr, ObjSchlPos, ObjSchlSchlNr, ObjSchlAbdatum, ObjSchlBisdatum) VALUES ("
        + std::to_string(nr) + ", 1, 1, '2000-01-01', '2099-12-31')");
}

void Mandant::einheit(int obj, int be, int aktuellBn, int art)
{
    sql("INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt, BeStrasse, BePlz, BeOrt) VALUES ("
        + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(aktuellBn) + ", "
        + std::to_string(art) + ", 'Hauptstraße 1', '1010', 'Wien')");
    // Gives the unit a share of 50 under key position 1.
    sql("INSERT INTO BeSchlDaten (BeSchlObjNr, BeSchlBeNr, BeSchlSchlPos, BeSchlBetrag, BeSchlAbdatum, BeSchlBisdatum)"
        " VALUES (" + std::to_string(obj) + ", " + std::to_string(be) + ", 1, 50, '2000-01-01', '2099-12-31')");
}

void Mandant::mieter(int obj, int be, int bn, const std::string& name, const std::string& persnr, int aktpas,
                     double mwst, int mwstAusweis)
{
    sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnName2, BnMwstProzent, BnMwstAusweis,"
        " persnr, aktpas) VALUES (" + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(bn)
        + ", " + q(name) + ", '', " + n(mwst) + ", " + std::to_string(mwstAusweis) + ", "
        + (persnr.empty() ? std::string("NULL") : q(persnr)) + ", " + std::to_string(aktpas) + ")");
}

void Mandant::posten(int nr, const std::string& text, double mwstCode, const std::string& lohncode)
{
    sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (" + std::to_string(nr) + ", "
        + q(text) + ", " + n(mwstCode) + ", " + (lohncode.empty() ? std::string("NULL") : q(lohncode)) + ")");
}

void Mandant::objPosten(int obj, int nr, int plazierung, int schlPos)
{
    sql("INSERT INTO ObjEntgPoDaten (ObjPoObjNr, ObjPoNr, ObjPoPlazierungNr, ObjPoSchlPos, ObjPoAbDatum,"
        " ObjPoBisDatum) VALUES (" + std::to_string(obj) + ", " + std::to_string(nr) + ", "
        + std::to_string(plazierung) + ", " + std::to_string(schlPos) + ", '2000-01-01', '2099-12-31')");
}

void Mandant::vorschreibung(int obj, int be, int nr, double betrag, double mwst, const std::string& abIso,
                            const std::string& bisIso)
{
    sql("INSERT INTO Vorschreibungen (VoPoObjNr, VoPoBeNr, VoPoNr, VoPoMwstProzent, VoPoBetrag, VoPoAbDatum,"
        " VoPoBisDatum) VALUES (" + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(nr) + ", "
        + n(mwst) + ", " + n(betrag) + ", '" + abIso + "', '" + bisIso + "')");
}

std::string Mandant::sapDatei() const { return lesen(transfer() / "wsasap.txt"); }

Ergebnis zelsap(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    std::string befehl = shell(ZELSAP_BINARY);
    for (const auto& a : args)
        befehl += " " + shell(a);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // stdin from /dev/null, so the program never waits for input; each call overwrites the two
    // output files in `scratch`.
    befehl += " >" + shell(out.string()) + " 2>" + shell(err.string()) + " </dev/null";
    const int roh = std::system(befehl.c_str());
    Ergebnis e;
    // A run that ended by a signal rather than by exit reports status -1.
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.out = lesen(out);
    e.err = lesen(err);
    return e;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    const auto txt = pdf.parent_path() / (pdf.stem().string() + ".layout.txt");
    // The text goes to "<stem>.layout.txt" beside the PDF; a failing command, for a missing PDF or
    // a missing `pdftotext`, yields "<kein PDF>".
    const std::string befehl = "pdftotext -layout " + shell(pdf.string()) + " " + shell(txt.string());
    if (std::system(befehl.c_str()) != 0)
        return "<kein PDF>";
    return lesen(txt);
}

} // namespace zelsap::test
