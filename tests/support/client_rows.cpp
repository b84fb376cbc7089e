/*
 * Each call becomes one INSERT statement, built as text from its arguments and run on the database
 * given at construction. Small helpers quote strings, write NULL for empty ones and format
 * numbers. Dates arrive as ISO text and are stored as given. Columns not taken as arguments, such
 * as addresses and validity ranges, get fixed values.
 */
#include "support/client_rows.h"

#include <fstream>
#include <sstream>

namespace zelsap::test {
namespace {

// Wraps the text in single quotes and doubles each quote inside it, so it's becomes 'it''s' and
// stays one SQL literal.
std::string q(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// An empty string is written as the keyword NULL, never as '', so empty text and no value end up
// the same.
std::string qOrNull(const std::string& text) { return text.empty() ? std::string("NULL") : q(text); }

// Default stream formatting keeps six significant digits: 10 stays 10, 1234.5678 becomes 1234.57.
std::string n(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string i(int value) { return std::to_string(value); }

} // namespace

void ClientRows::mandant(const std::string& statusIso)
{
    sql("INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName, MandAnschrift, MandPlz, MandOrt)"
        " VALUES (" + q(statusIso) + ", 13.7603, 'Hausverwaltung Test', 'Ring 1', '1010', 'Wien')");
    // One VAT row valid from 2000-01-01 with seven fixed rates; calling mandant twice adds a
    // second such row.
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
        " MwstSatz6) VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)");
}

void ClientRows::objekt(int nr, const std::string& statusIso, int monUebKz, int nutzflSchlNr)
{
    // A usable-area key number of 0 is written as NULL, so key 0 is never stored; address,
    // postcode and town are the same fixed values for every object.
    sql("INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjNutzflSchlNr, ObjRdStatusDatum, ObjMonübKz)"
        " VALUES (" + i(nr) + ", 'Hauptstraße 1', '1010', 'Wien', "
        + (nutzflSchlNr ? i(nutzflSchlNr) : std::string("NULL")) + ", " + q(statusIso) + ", " + i(monUebKz) + ")");
}

void ClientRows::konto(int ktoNr, int obj, std::optional<int> be, const std::string& name)
{
    // Without a unit KtoBeNr is NULL, which stands for an account over every unit of the object.
    sql("INSERT INTO ObjKanzleiKontenstamm (KtoNr, KtoObjNr, KtoBeNr, KtoBezeich) VALUES (" + i(ktoNr) + ", " + i(obj)
        + ", " + (be ? i(*be) : std::string("NULL")) + ", " + q(name) + ")");
}

void ClientRows::einheit(int obj, int be, int aktuellBn, int art)
{
    sql("INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt, BeStrasse, BePlz, BeOrt) VALUES ("
        + i(obj) + ", " + i(be) + ", " + i(aktuellBn) + ", " + i(art) + ", 'Hauptstraße 1', '1010', 'Wien')");
}

void ClientRows::tenant(int obj, int be, int bn, const std::string& name, const std::string& persnr, int aktpas,
                        double mwst, int mwstAusweis)
{
    // BnName2 is always empty text, not NULL; an empty personnel number becomes NULL through
    // qOrNull, and the VAT rate is formatted by n.
    sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnName2, BnMwstProzent, BnMwstAusweis,"
        " persnr, aktpas) VALUES (" + i(obj) + ", " + i(be) + ", " + i(bn) + ", " + q(name) + ", '', " + n(mwst)
        + ", " + i(mwstAusweis) + ", " + qOrNull(persnr) + ", " + i(aktpas) + ")");
}

void ClientRows::posten(int nr, const std::string& text, double mwstCode, const std::string& lohncode)
{
    // An empty wage code becomes NULL; the VAT code is stored as a number in PoMwstProz.
    sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (" + i(nr) + ", " + q(text)
        + ", " + n(mwstCode) + ", " + qOrNull(lohncode) + ")");
}

void ClientRows::objPosten(int obj, int nr, int plazierung, int schlPos, const std::string& abIso,
                           const std::string& bisIso)
{
    sql("INSERT INTO ObjEntgPoDaten (ObjPoObjNr, ObjPoNr, ObjPoPlazierungNr, ObjPoSchlPos, ObjPoAbDatum,"
        " ObjPoBisDatum) VALUES (" + i(obj) + ", " + i(nr) + ", " + i(plazierung) + ", " + i(schlPos) + ", "
        + q(abIso) + ", " + q(bisIso) + ")");
}

void ClientRows::vorschreibung(int obj, int be, int nr, double betrag, double mwst, const std::string& abIso,
                               const std::string& bisIso)
{
    // The call takes betrag before mwst, but the column list names the rate first, and the values
    // follow the column order.
    sql("INSERT INTO Vorschreibungen (VoPoObjNr, VoPoBeNr, VoPoNr, VoPoMwstProzent, VoPoBetrag, VoPoAbDatum,"
        " VoPoBisDatum) VALUES (" + i(obj) + ", " + i(be) + ", " + i(nr) + ", " + n(mwst) + ", " + n(betrag) + ", "
        + q(abIso) + ", " + q(bisIso) + ")");
}

void ClientRows::schluessel(int nr, const std::string& text)
{
    sql("INSERT INTO AllgSchluesselDaten (SchlNummer, SchlKurzBezeich) VALUES (" + i(nr) + ", " + q(text) + ")");
}

void ClientRows::objektSchluessel(int obj, int pos, int schlNr)
{
    // The assignment is valid from 2000-01-01 to 2099-12-31, fixed here.
    sql("INSERT INTO ObjSchlDaten (ObjSchlObjNr, ObjSchlPos, ObjSchlSchlNr, ObjSchlAbdatum, ObjSchlBisdatum) VALUES ("
        + i(obj) + ", " + i(pos) + ", " + i(schlNr) + ", '2000-01-01', '2099-12-31')");
}

void ClientRows::einheitSchluessel(int obj, int be, int pos, double betrag)
{
    // Same fixed validity range as the object's key assignment.
    sql("INSERT INTO BeSchlDaten (BeSchlObjNr, BeSchlBeNr, BeSchlSchlPos, BeSchlBetrag, BeSchlAbdatum, BeSchlBisdatum)"
        " VALUES (" + i(obj) + ", " + i(be) + ", " + i(pos) + ", " + n(betrag) + ", '2000-01-01', '2099-12-31')");
}

// Reads in binary so line ends and other bytes come back unchanged; a file that cannot be opened
// yields the marker text in place of content.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<fehlt>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace zelsap::test
