#include "export/support/export_fixture.h"

#include "common/ansi_text.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/mwst_laden.h"

#include <fstream>
#include <sstream>

namespace zelsap::test {
namespace {

std::string q(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string n(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

} // namespace

double EinfacheFlaeche::measureWidth(const FontSpec& font, const std::string& text)
{
    std::size_t zeichen = 0;
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++zeichen;
    return static_cast<double>(zeichen) * font.size * 0.2;
}

ExportFixture::ExportFixture(const std::string& name, Date statusMonat)
{
    dir_ = std::filesystem::path(ZELSAP_TEST_TMP) / "export" / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "transfer");
    const std::string pfad = (dir_ / "mandant.db").string();
    db_ = createClientDatabase(engine, pfad, databasePassword());
    sql("INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName, MandOrt) VALUES ('"
        + statusMonat.toIso() + "', 13.7603, 'Hausverwaltung Test', 'Wien')");
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
        " MwstSatz6) VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)");
    state.gDbName = pfad;
    state.gStatusMonat = statusMonat;
    state.gAufrufParameter[0] = pfad;
    state.gAufrufParameter[5] = statusMonat;
    state.gAufrufParameter[53] = std::int32_t{1};
    mwst = std::make_unique<MwstTabelle>(errors, messages);
    mwst->setLaden(mwstLaderFuer(engine, pfad, databasePassword()));
    messages.defaultAnswer = MsgResult::Yes;
}

ExportFixture::~ExportFixture()
{
    form_.reset();
    db_.close();
}

void ExportFixture::objekt(int nr, const std::string& statusIso, int monUebKz)
{
    sql("INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjRdStatusDatum, ObjMonübKz) VALUES ("
        + std::to_string(nr) + ", 'Hauptstraße 1', '1010', 'Wien', '" + statusIso + "', " + std::to_string(monUebKz)
        + ")");
}

void ExportFixture::einheit(int obj, int be, int aktuellBn, int art)
{
    sql("INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt, BeStrasse, BePlz, BeOrt) VALUES ("
        + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(aktuellBn) + ", "
        + std::to_string(art) + ", 'Hauptstraße 1', '1010', 'Wien')");
}

void ExportFixture::mieter(int obj, int be, int bn, const std::string& name, const std::string& persnr, int aktpas,
                           double mwst, int mwstAusweis)
{
    sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnName2, BnMwstProzent, BnMwstAusweis,"
        " persnr, aktpas) VALUES (" + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(bn)
        + ", " + q(name) + ", '', " + n(mwst) + ", " + std::to_string(mwstAusweis) + ", "
        + (persnr.empty() ? std::string("NULL") : q(persnr)) + ", " + std::to_string(aktpas) + ")");
}

void ExportFixture::posten(int nr, const std::string& text, double mwstCode, const std::string& lohncode)
{
    sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (" + std::to_string(nr) + ", "
        + q(text) + ", " + n(mwstCode) + ", " + (lohncode.empty() ? std::string("NULL") : q(lohncode)) + ")");
}

void ExportFixture::objPosten(int obj, int nr, int plazierung, const std::string& abIso, const std::string& bisIso)
{
    sql("INSERT INTO ObjEntgPoDaten (ObjPoObjNr, ObjPoNr, ObjPoPlazierungNr, ObjPoSchlPos, ObjPoAbDatum,"
        " ObjPoBisDatum) VALUES (" + std::to_string(obj) + ", " + std::to_string(nr) + ", "
        + std::to_string(plazierung) + ", 1, '" + abIso + "', '" + bisIso + "')");
}

void ExportFixture::vorschreibung(int obj, int be, int nr, double betrag, double mwst, const std::string& abIso,
                                  const std::string& bisIso)
{
    sql("INSERT INTO Vorschreibungen (VoPoObjNr, VoPoBeNr, VoPoNr, VoPoMwstProzent, VoPoBetrag, VoPoAbDatum,"
        " VoPoBisDatum) VALUES (" + std::to_string(obj) + ", " + std::to_string(be) + ", " + std::to_string(nr) + ", "
        + n(mwst) + ", " + n(betrag) + ", '" + abIso + "', '" + bisIso + "')");
}

FrmZelsap& ExportFixture::form()
{
    if (!form_) {
        form_ = std::make_unique<FrmZelsap>(
            FrmZelsapUmgebung{state, engine, *mwst, errors, messages, view, yield, abbruch, drucker, fonts, nullptr});
        form_->Form_Initialize();
        form_->Form_Load();
        form_->inpVonObnr = "0";
        form_->inpBisObnr = "99999";
    }
    return *form_;
}

std::string ExportFixture::sapDatei() const
{
    std::ifstream in(sapPfad(), std::ios::binary);
    if (!in)
        return "<fehlt>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace zelsap::test
