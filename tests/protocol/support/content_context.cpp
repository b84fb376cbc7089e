#include "protocol/support/content_context.h"

#include "data/client_schema.h"
#include "data/vat_loading.h"
#include "protocol/content_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zelsap::test {

namespace {

constexpr const char* Password = "test-passwort";

const char* const CreateZli =
    "CREATE TABLE ZliVorschreibungen (ObjPoPlazierungNr Integer,"
    "ObjPoNr Integer,VoPoBetrag Currency,PoMwstProz currency,VoPoMwstProzent Currency,"
    " VoPoMwstBetrag Currency,VoPoAbDatum Date,ObjPoSchlPos Long,VoPoBisDatum Date,"
    " PoKurzBezeich Text(20),"
    "CONSTRAINT PrimaerSchluessel PRIMARY KEY (ObjPoPlazierungNr,ObjPonr,VoPomwstprozent,VoPoAbDatum))";

std::string small(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A path of the scratch area with no file at it: the tests of one program
// run as parallel processes and share the folder, so only the file goes.
std::string freshFilePath(const std::string& name)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "inhalt";
    std::filesystem::create_directories(dir);
    const auto pfad = dir / name;
    std::filesystem::remove(pfad);
    return pfad.string();
}

} // namespace

ContentContext::ContentContext(FrameFixture& frame, Database& client, Database& work, Recordset& zli,
                               Engine& engine, std::string clientPath)
    : reporter(frame.errors), mwst(frame.errors, messages), euroModul(messages, frame.errors), frame_(frame),
      client_(client), work_(work), zli_(zli)
{
    mwst.setLaden(vatLoaderFor(engine, std::move(clientPath), Password));
    be = {{"BeObjNr", Variant(std::int32_t{105})}, {"BnBeNr", Variant(std::int32_t{12})},
          {"BnName", Variant("Berger")}, {"BnName2", Variant("Anna")}, {"BnMwstAusweis", Variant(std::int32_t{1})},
          {"BeStrasse", Variant("Hauptplatz 7")}, {"BePlz", Variant("8010")}, {"BeOrt", Variant("Graz")}};
    obj = {{"ObjAnschrift", Variant("Hauptplatz 7   ")}, {"ObjPlz", Variant("8010")},
           {"ObjOrt", Variant("Graz  ")}, {"ObjRdStatusDatum", Variant(Date::serial(2005, 3, 31))},
           {"ObjNutzflSchlNr", Variant(std::int32_t{1})}};
    mand = {{"MandMonStatusDatum", Variant(Date::serial(2005, 3, 31))},
            {"MandEurKurs", Variant(Currency::parse("13.7603"))}};
    RunState& lauf = frame_.state;
    lauf.BeNrText = "0012";
    lauf.BnNrText = "01";
    lauf.BeMwst = Currency::fromUnits(20);
    lauf.AllgStatusDatum = Date::serial(2005, 3, 31);
    lauf.ObjStatusDate = Date::serial(2005, 3, 31);
    lauf.PeriodeVon = Date::serial(2005, 3, 1);
    lauf.PeriodeBis = Date::serial(2005, 3, 31);
}

Variant ContentContext::feld(const std::map<std::string, Variant>& werte, std::string_view name)
{
    for (const auto& [schluessel, wert] : werte)
        if (small(schluessel) == small(name))
            return wert;
    return Variant::null();
}

void ContentContext::PeriodeVoSelect()
{
    ++periodeVoSelects;
    if (aufUnitSammeln)
        aufUnitSammeln();
    zli_.requery();
}

void ContentContext::ObjPeriodeVoSelect()
{
    ++objPeriodeVoSelects;
    if (aufObjektSammeln)
        aufObjektSammeln();
    zli_.requery();
}

Recordset ContentContext::ZliAfterKey()
{
    return work_.openRecordset(
        "SELECT * FROM ZliVorschreibungen ORDER BY ObjPoPlazierungNr, ObjPoNr, VoPoMwstProzent, VoPoAbDatum");
}

Variant ContentContext::AllgSchlDataSelect(std::int32_t schlNr)
{
    Recordset rs = client_.openRecordset("SELECT SchlKurzBezeich FROM AllgSchluesselDaten WHERE SchlNummer = "
                                         + std::to_string(schlNr));
    return rs.recordCount() > 0 ? rs.field("SchlKurzBezeich") : Variant::null();
}

ExportColumnsValues ContentContext::ExportColumns(std::int32_t objPoNr, const Variant&)
{
    exportSpaltenFuer.push_back(objPoNr);
    ExportColumnsValues werte;
    werte.persnr = Variant::null();
    werte.aktpas = Variant::null();
    werte.lohncode = Variant::null();
    werte.beSchluesselVorhanden = isPresent(UnitField("BnBeNr")) && isPresent(UnitField("BeObjNr"));
    if (!werte.beSchluesselVorhanden)
        return werte;
    const RunState& lauf = frame_.state;
    Recordset bn = client_.openRecordset("SELECT persnr, aktpas FROM BestandnehmerDaten WHERE BnObjNr = "
                                         + lauf.ObjNrText + " AND BnBeNr = " + lauf.BeNrText
                                         + " AND BnBnNr = " + lauf.BnNrText);
    if (bn.recordCount() > 0) {
        werte.persnr = bn.field("persnr");
        werte.aktpas = bn.field("aktpas");
    }
    Recordset po = client_.openRecordset("SELECT Lohncode FROM AllgPostenDaten WHERE PoNr = "
                                         + std::to_string(objPoNr));
    if (po.recordCount() > 0)
        werte.lohncode = po.field("Lohncode");
    // Stands in for the record writer, which writes every such line here.
    werte.geschrieben = isPresent(werte.persnr) && isPresent(werte.lohncode);
    return werte;
}

ContentFixture::ContentFixture(const std::string& name)
    : clientPath(freshFilePath(name + ".db")),
      client(createClientDatabase(engine, clientPath, Password)),
      work(engine.createDatabase(freshFilePath(name + "-wrk.db")))
{
    work.execute(CreateZli);
    zli = work.openRecordset("SELECT * FROM ZliVorschreibungen");
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, "
        "MwstSatz5, MwstSatz6) VALUES ('1990-01-01', 0, 10, 20, 15, 5, 7, 19)");
    ctx = std::make_unique<ContentContext>(frame, client, work, zli, engine, clientPath);
    inhalt = std::make_unique<ProtocolContent>(*ctx, frame.frame);
}

void ContentFixture::zeile(std::int32_t plazierung, std::int32_t poNr, const std::string& text, double betrag,
                           double poMwstProz, double mwstProzent, double vatAmount, Date ab, Date bis)
{
    zli.addNew();
    zli.setField("ObjPoPlazierungNr", Variant(plazierung));
    zli.setField("ObjPoNr", Variant(poNr));
    zli.setField("VoPoBetrag", Variant(betrag));
    zli.setField("PoMwstProz", Variant(poMwstProz));
    zli.setField("VoPoMwstProzent", Variant(mwstProzent));
    zli.setField("VoPoMwstBetrag", Variant(vatAmount));
    zli.setField("VoPoAbDatum", Variant(ab));
    zli.setField("VoPoBisDatum", Variant(bis));
    zli.setField("ObjPoSchlPos", Variant(std::int32_t{0}));
    zli.setField("PoKurzBezeich", Variant(text));
    zli.update();
    zli.requery();
}

void ContentFixture::empty()
{
    work.execute("DELETE * FROM ZliVorschreibungen");
    zli.requery();
}

Variant ContentFixture::wert(const std::string& query)
{
    Recordset rs = client.openRecordset(query);
    return rs.recordCount() > 0 ? rs.field(0) : Variant::null();
}

} // namespace zelsap::test
