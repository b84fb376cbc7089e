/*
 * Implements the run context that the protocol content reads and writes, and the fixture that
 * builds it over two database files. ContentFixture first creates the client database with its
 * schema and one VAT-rate row, and a work database holding ZliVorschreibungen. It then builds the
 * context and, after it, the content. The context answers field lookups from maps the test fills
 * and counts the content's callbacks. It runs the test's collect hooks before requerying the
 * shared work recordset, and reads export columns with queries built from the run state's key
 * texts.
 */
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

// The primary key is placement, item, VAT percentage and start date, so one item at one rate from
// one date can be stored only once; ZliAfterKey sorts by the same columns.
const char* const CreateZli =
    "CREATE TABLE ZliVorschreibungen (ObjPoPlazierungNr Integer,"
    "ObjPoNr Integer,VoPoBetrag Currency,PoMwstProz currency,VoPoMwstProzent Currency,"
    " VoPoMwstBetrag Currency,VoPoAbDatum Date,ObjPoSchlPos Long,VoPoBisDatum Date,"
    " PoKurzBezeich Text(20),"
    "CONSTRAINT PrimaerSchluessel PRIMARY KEY (ObjPoPlazierungNr,ObjPonr,VoPomwstprozent,VoPoAbDatum))";

std::string small(std::string_view text)
{
    std::string out(text);
    // Each byte goes through unsigned char because std::tolower on a negative char value is
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A path of the scratch area with no file at it: the tests of one program
// run as parallel processes and share the folder, so only the file goes.
std::string freshFilePath(const std::string& name)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "inhalt";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    // Removing a file that is not there is no error, so a first run and a rerun both start without
    // the file.
    std::filesystem::remove(path);
    return path.string();
}

} // namespace

// messages is declared before vat and euroModule, so it exists when they take it. reporter is the
// frame's error recorder, so content and frame errors land in one list.
ContentContext::ContentContext(FrameFixture& frame, Database& client, Database& work, Recordset& zli,
                               Engine& engine, std::string clientPath)
    : reporter(frame.errors), vat(frame.errors, messages), euroModule(messages, frame.errors), frame_(frame),
      client_(client), work_(work), zli_(zli)
{
    // The VAT table loads its rates through a loader made for the engine, the client file and the
    // fixture password.
    vat.setLaden(vatLoaderFor(engine, std::move(clientPath), Password));
    // Unit 12 of object 105, with both key fields that ExportColumns needs before it queries.
    be = {{"BeObjNr", Variant(std::int32_t{105})}, {"BnBeNr", Variant(std::int32_t{12})},
          {"BnName", Variant("Berger")}, {"BnName2", Variant("Anna")}, {"BnMwstAusweis", Variant(std::int32_t{1})},
          {"BeStrasse", Variant("Hauptplatz 7")}, {"BePlz", Variant("8010")}, {"BeOrt", Variant("Graz")}};
    // Object texts keep trailing blanks as stored, so whatever prints them must trim them.
    obj = {{"ObjAnschrift", Variant("Hauptplatz 7   ")}, {"ObjPlz", Variant("8010")},
           {"ObjOrt", Variant("Graz  ")}, {"ObjRdStatusDatum", Variant(Date::serial(2005, 3, 31))},
           {"ObjNutzflSchlNr", Variant(std::int32_t{1})}};
    // 13.7603 is the rate the euro texts convert with, as the euro totals test traces.
    clientRows = {{"MandMonStatusDatum", Variant(Date::serial(2005, 3, 31))},
            {"MandEurKurs", Variant(Currency::parse("13.7603"))}};
    RunState& run = frame_.state;
    // Run keys and period as a March 2005 run has them; the tests' charge lines use the same
    // dates.
    run.BeNrText = "0012";
    run.BnNrText = "01";
    run.BeMwst = Currency::fromUnits(20);
    run.AllgStatusDatum = Date::serial(2005, 3, 31);
    run.ObjStatusDate = Date::serial(2005, 3, 31);
    run.PeriodeVon = Date::serial(2005, 3, 1);
    run.PeriodeBis = Date::serial(2005, 3, 31);
}

Variant ContentContext::field(const std::map<std::string, Variant>& values, std::string_view name)
{
    // Names match regardless of case by a linear scan. An absent name gives a null Variant, and if
    // two keys differ only in case, the first in map order wins.
    for (const auto& [key, value] : values)
        if (small(key) == small(name))
            return value;
    return Variant::null();
}

void ContentContext::PeriodeVoSelect()
{
    ++periodVoSelects;
    // The hook fills the work table first, and the requery after it lets the shared recordset see
    // those rows.
    if (collectOnUnit)
        collectOnUnit();
    zli_.requery();
}

void ContentContext::ObjPeriodeVoSelect()
{
    ++objPeriodVoSelects;
    if (collectOnObject)
        collectOnObject();
    zli_.requery();
}

Recordset ContentContext::ZliAfterKey()
{
    // Returns a fresh recordset in primary-key order, apart from the shared one and its position.
    return work_.openRecordset(
        "SELECT * FROM ZliVorschreibungen ORDER BY ObjPoPlazierungNr, ObjPoNr, VoPoMwstProzent, VoPoAbDatum");
}

Variant ContentContext::AllgSchlDataSelect(std::int32_t keyNo)
{
    // The key number goes into the SQL as text; with no matching row the result is null.
    Recordset rs = client_.openRecordset("SELECT SchlKurzBezeich FROM AllgSchluesselDaten WHERE SchlNummer = "
                                         + std::to_string(keyNo));
    return rs.recordCount() > 0 ? rs.field("SchlKurzBezeich") : Variant::null();
}

ExportColumnsValues ContentContext::ExportColumns(std::int32_t objPoNr, const Variant&)
{
    // Every call is recorded, even when the unit key is missing and no query runs.
    exportColumnsFor.push_back(objPoNr);
    ExportColumnsValues values;
    values.persnr = Variant::null();
    values.aktpas = Variant::null();
    values.lohncode = Variant::null();
    // Both unit key fields must be present; otherwise all three columns stay null and no query
    // runs.
    values.unitKeyPresent = isPresent(UnitField("BnBeNr")) && isPresent(UnitField("BeObjNr"));
    if (!values.unitKeyPresent)
        return values;
    const RunState& run = frame_.state;
    // The current tenant is looked up by object, unit and tenant number from the run state's
    // texts; with no row, persnr and aktpas stay null.
    Recordset bn = client_.openRecordset("SELECT persnr, aktpas FROM BestandnehmerDaten WHERE BnObjNr = "
                                         + run.ObjNrText + " AND BnBeNr = " + run.BeNrText
                                         + " AND BnBnNr = " + run.BnNrText);
    if (bn.recordCount() > 0) {
        values.persnr = bn.field("persnr");
        values.aktpas = bn.field("aktpas");
    }
    Recordset po = client_.openRecordset("SELECT Lohncode FROM AllgPostenDaten WHERE PoNr = "
                                         + std::to_string(objPoNr));
    if (po.recordCount() > 0)
        values.lohncode = po.field("Lohncode");
    // Stands in for the record writer, which writes every such line here.
    values.written = isPresent(values.persnr) && isPresent(values.lohncode);
    return values;
}

// The initialiser list relies on declaration order: engine and clientPath come before client,
// which is created at that path, and work comes after both.
ContentFixture::ContentFixture(const std::string& name)
    : clientPath(freshFilePath(name + ".db")),
      client(createClientDatabase(engine, clientPath, Password)),
      work(engine.createDatabase(freshFilePath(name + "-wrk.db")))
{
    // The work table must exist before the shared recordset opens on it.
    work.execute(CreateZli);
    zli = work.openRecordset("SELECT * FROM ZliVorschreibungen");
    // One VAT-rate row valid from 1990, so it applies to every period the tests use.
    sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, "
        "MwstSatz5, MwstSatz6) VALUES ('1990-01-01', 0, 10, 20, 15, 5, 7, 19)");
    // The context is built before the content, which takes it by reference.
    ctx = std::make_unique<ContentContext>(frame, client, work, zli, engine, clientPath);
    content = std::make_unique<ProtocolContent>(*ctx, frame.frame);
}

void ContentFixture::line(std::int32_t plazierung, std::int32_t poNr, const std::string& text, double amount,
                           double poMwstProz, double mwstProzent, double vatAmount, Date ab, Date to)
{
    zli.addNew();
    zli.setField("ObjPoPlazierungNr", Variant(plazierung));
    zli.setField("ObjPoNr", Variant(poNr));
    zli.setField("VoPoBetrag", Variant(amount));
    zli.setField("PoMwstProz", Variant(poMwstProz));
    zli.setField("VoPoMwstProzent", Variant(mwstProzent));
    zli.setField("VoPoMwstBetrag", Variant(vatAmount));
    zli.setField("VoPoAbDatum", Variant(ab));
    zli.setField("VoPoBisDatum", Variant(to));
    zli.setField("ObjPoSchlPos", Variant(std::int32_t{0}));
    zli.setField("PoKurzBezeich", Variant(text));
    zli.update();
    // Requerying reloads the shared recordset, so content reading it sees the new line.
    zli.requery();
}

void ContentFixture::empty()
{
    work.execute("DELETE * FROM ZliVorschreibungen");
    zli.requery();
}

Variant ContentFixture::value(const std::string& query)
{
    Recordset rs = client.openRecordset(query);
    // First column of the first row, or null when the query finds nothing.
    return rs.recordCount() > 0 ? rs.field(0) : Variant::null();
}

} // namespace zelsap::test
