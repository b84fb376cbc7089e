// The system's own SQL texts, assembled as the export assembles them, run
// through the dialect on a fixture whose expected rows are worked out by
// hand from the Jet semantics (left joins give Null, crosstab columns are
// named by their values, DateValue compares whole days), on the embedded
// engine and on a PostgreSQL server alike.
#include "support/files.h"
#include "support/fixture.h"
#include "support/pg_server.h"

#include "data/database.h"
#include "data/jet_dialect.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

using test::dump;
using Rows = std::vector<std::string>;

// Builds the charge query for one unit of one object over a period, with the arguments pasted in
// as SQL text. "00105" becomes a number literal, and the dates go into datevalue('dd.mm.yyyy'). A
// charge counts when its own period overlaps the period. Its object item must overlap too, unless
// ObjPoAbDatum is Null. That Null means the left join found no item row for the charge, so charges
// of items not listed on the object still come through. Zero amounts are dropped.
std::string periodeVoSelect(const std::string& obj, const std::string& be, const std::string& from,
                            const std::string& to)
{
    return std::string("SELECT ObjPoNr,ObjPoPlazierungNr,ObjPoSchlPos,") +
           "PoKurzBezeich,PoMwstProz,VoPoNr,VoPoMwstProzent,VoPoBetrag,VoPoAbdatum,VoPoBisDatum" +
           " FROM (Vorschreibungen LEFT JOIN ObjEntgPoDaten ON" +
           " (Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr) AND (Vorschreibungen.VoPoObjNr = "
           "ObjEntgPoDaten.ObjPoObjNr))" +
           " LEFT JOIN AllgPostenDaten ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr" + " WHERE VoPoObjNr = " +
           obj + " AND VoPoBeNr = " + be + " AND VoPoBisDatum >= datevalue('" + from + "')" +
           " AND VoPoAbDatum <= datevalue('" + to + "')" + " AND ((ObjPoBisDatum >= datevalue('" + from + "')" +
           " AND ObjPoAbDatum <= datevalue('" + to + "'))" + " OR isnull(ObjPoAbDatum))" +
           " AND VoPoBetrag <> 0 ORDER BY ObjPoPlazierungNr, VoPoAbDatum";
}

// The same as periodeVoSelect for every unit of the object, since there is no VoPoBeNr filter. The
// rate sits between placement and start date in the ordering, so rows of one item are grouped by
// VAT rate before they are ordered by date.
std::string objPeriodeVoSelect(const std::string& obj, const std::string& from, const std::string& to)
{
    return std::string("SELECT ObjPoNr,ObjPoPlazierungNr,ObjPoSchlPos,") + "PoKurzBezeich,PoMwstProz,VoPoNr,VoPoMwstProzent," +
           "VoPoBetrag, VoPoAbdatum, VoPoBisDatum " + "FROM (Vorschreibungen LEFT JOIN ObjEntgPoDaten " +
           "ON Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr " +
           "AND Vorschreibungen.VoPoObjNr = ObjEntgPoDaten.ObjPoObjNr) " +
           "LEFT JOIN AllgPostenDaten ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr " + "WHERE VoPoObjNr = " + obj +
           " AND VoPoBisDatum >= datevalue('" + from + "')" + " AND VoPoAbDatum <= datevalue('" + to + "')" +
           " AND ((ObjPoBisDatum >= datevalue('" + from + "')" + " AND ObjPoAbDatum <= datevalue('" + to + "'))" +
           " OR isnull(ObjPoAbDatum)) AND VoPoBetrag <> 0" + " ORDER BY ObjPoPlazierungNr, VoPoMwstProzent, VoPoAbDatum";
}

// Joins units to their object and to tenant rows on three keys, BeAktuellBnNr among them, so each
// unit gets only the tenant it currently names. `condition` is pasted after WHERE as raw SQL, so
// the caller must pass a whole predicate. Rows come back ordered by unit number.
std::string unitQuery(const std::string& condition)
{
    return std::string("SELECT ") + "ObjNummer,ObjTypus,ObjAnschrift,ObjPlz,ObjOrt,BeObjNr,BnBeNr," +
           "BeBeNr,BeAktuellBnNr,BeTypus,BeArt,BeKategorie,BeStrasse,BeBlock,BeStiege,BeStock," +
           "BeTuerNr,BePlz,BeOrt,BnName,BnName2,BnMwstProzent,BnMwstAusweis,BnVorschreibArtSymbol," +
           "BnAuszugsDatum,BnBefristungsDatum" + " FROM BestandnehmerDaten " + "INNER JOIN " +
           "(ObjDaten INNER JOIN BestandseinheitsDaten " + "ON ObjDaten.ObjNummer = BestandseinheitsDaten.BeObjNr) " +
           "ON (BestandnehmerDaten.BnBnNr = BestandseinheitsDaten.BeAktuellBnNr) " +
           "AND (BestandnehmerDaten.BnBeNr = BestandseinheitsDaten.BeBeNr) " +
           "AND (BestandnehmerDaten.BnObjNr = BestandseinheitsDaten.BeObjNr) " + "WHERE " + condition +
           " ORDER BY BeBeNr";
}

// Returns the objects whose number lies in the inclusive range and whose ObjMonübKz is not 1. The
// column names with umlauts and the mixed-case "ORDER By" have to get through the dialect as
// written.
std::string objectQuery(const std::string& from, const std::string& to)
{
    return std::string("SELECT ") + "ObjNummer," + "ObjTypus," + "ObjAnschrift," + "ObjPlz," +
           "ObjNationalitätSymb," + "ObjOrt," + "ObjNutzflSchlNr," + "ObjRdStatusDatum," + "ObjGueltigBisDatum, " +
           "ObjDaten.ObjUID, " + "ObjDaten.ObjReName, " + "ObjDaten.ObjReStr, " + "ObjDaten.ObjRePost, " +
           "ObjDaten.ObjReOrt " + "FROM ObjDaten" + " WHERE " + "(ObjDaten.ObjNummer BETWEEN " + from + " AND " + to +
           ")" + " AND ObjMonübKz <> 1 " + "ORDER By ObjNummer";
}

// A crosstab of the key amounts of one key position on one date. The PIVOT lists its values, so
// the result always has the heading BeSchlSchlPos plus three columns named "0", "10" and "20".
// Each amount lands in the column of the unit's current tenant's VAT rate, because the tenant join
// matches on BeAktuellBnNr as well.
std::string keySums(const std::string& obj, const std::string& pos, const std::string& date)
{
    return std::string(" TRANSFORM SUM([BeSchlBetrag]) SELECT BeSchlSchlPos ") +
           " FROM BeSchlDaten INNER JOIN (BestandseinheitsDaten INNER JOIN BestandnehmerDaten ON "
           "(BestandseinheitsDaten.BeAktuellBnNr = BestandnehmerDaten.BnBnNr) AND (BestandseinheitsDaten.BeBeNr = "
           "BestandnehmerDaten.BnBeNr) AND (BestandseinheitsDaten.BeObjNr = BestandnehmerDaten.BnObjNr)) ON "
           "(BeSchlDaten.BeSchlBeNr = BestandseinheitsDaten.BeBeNr) AND (BeSchlDaten.BeSchlObjNr = "
           "BestandseinheitsDaten.BeObjNr) " +
           " WHERE BeSchlObjNr = " + obj + " AND BeSchlSchlPos = " + pos + " AND DateValue('" + date + "') " +
           " BETWEEN BeSchlAbdatum and BeSchlBisdatum " + " GROUP BY BeSchlSchlPos PIVOT BnMwstProzent in (0, 10, 20)";
}

// A crosstab of charge amounts per item across a range of objects on one date. It has three
// heading fields and the three pivot columns, so six fields. ORDER By stands before PIVOT here, as
// Jet writes it.
std::string grandTotals(const std::string& from, const std::string& to, const std::string& date)
{
    return std::string("TRANSFORM SUM([VoPoBetrag]) SELECT") + " VoPoNr, PoKurzBezeich, VoPoMwstProzent" +
           " FROM Vorschreibungen INNER JOIN AllgPostenDaten " + " ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr " +
           " WHERE VoPoObjNr BETWEEN " + from + " AND " + to + " AND DateValue('" + date +
           "') BETWEEN VoPoAbdatum AND VoPoBisdatum" + " GROUP BY VoPoNr, PoKurzBezeich ORDER By VoPoNr" +
           " PIVOT VoPoMwstProzent IN (0, 10, 20)";
}

// Rounds each charge's VAT to cents before summing. For example 333.33 * 20 / 100 = 66.666, plus
// 0.0051 gives 66.6711, times 100 gives 6667.11, Int gives 6667, and / 100 gives 66.67.
// `percentage` drives the arithmetic, while `rate` only filters VoPoMwstProzent, so the two are
// passed separately.
std::string grandVat(const std::string& percentage, const std::string& from, const std::string& to,
                     const std::string& item, const std::string& rate, const std::string& date)
{
    return std::string("SELECT ") + "SUM(Int(((VoPoBetrag * " + percentage + " / 100) + 0.0051) * 100) / 100) as SelectMwst" +
           " FROM Vorschreibungen WHERE (VoPoObjNr BETWEEN " + from + " AND " + to + ")" + " AND VoPoNr = " + item +
           " AND VoPoMwstProzent = " + rate + " AND DateValue('" + date + "') BETWEEN VoPoAbdatum AND VoPoBisdatum";
}

// Jet DDL with Currency, Long, Date and Text(20) columns and a four-column primary key. The key
// names its columns in other letter cases than the column list (ObjPonr, VoPomwstprozent), so the
// names must match regardless of case.
const std::string WorkTable = std::string("CREATE TABLE ZliVorschreibungen (ObjPoPlazierungNr Integer,") +
                              "ObjPoNr Integer,VoPoBetrag Currency,PoMwstProz currency,VoPoMwstProzent Currency," +
                              " VoPoMwstBetrag Currency,VoPoAbDatum Date,ObjPoSchlPos Long,VoPoBisDatum Date," +
                              " PoKurzBezeich Text(20)," +
                              "CONSTRAINT PrimaerSchluessel PRIMARY KEY (ObjPoPlazierungNr,ObjPonr,VoPomwstprozent,VoPoAbDatum))";

// Asks for seven settings numbers. The settings test expects only two of them (10 and 13) in the
// fixture, so 350 is the one it adds.
const std::string AeSelect = std::string("SELECT * FROM AllgEinstellungen") + " WHERE AllgEinstNr = 10 OR AllgEinstNr = 11" +
                             " OR AllgEinstNr = 12 OR AllgEinstNr = 13" +
                             " OR AllgEinstNr = 201 OR AllgEinstNr = 204 or AllgEinstNr=350";

// Runs every test once per dialect. The engine and the fixture's location are static, so the
// fixture database is built at most once per backend and then shared by all tests. Tests that
// write to it therefore restore what they changed.
class SystemQueries : public ::testing::TestWithParam<SqlDialect> {
protected:
    // Deletes the shared engine after the suite and resets it to null, so that a later SetUp
    // creates a new one instead of using a deleted pointer.
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    // Creates the engine on first use. On the server the fixture database is made once and its
    // address cached. Embedded, the fixture file is made once in a fresh folder and reopened for
    // each test with the same password that makeFixtureDb encrypts with by default.
    void SetUp() override
    {
        if (!engine)
            engine = new Engine;
        if (onServer()) {
            PG_SERVER_OR_SKIP(server);
            if (serverAddress.empty())
                serverAddress = test::makeFixtureDb(*engine, server.newDatabase("system_queries"));
            db = engine->openDatabase(serverAddress);
            return;
        }
        if (path.empty())
            path = test::makeFixtureDb(*engine, test::freshProcessFolder("data/system_queries").string() + "/M001.db");
        db = engine->openDatabase(path, false, false, ";pwd=" + test::FixturePassword);
    }
    static bool onServer() { return GetParam() == SqlDialect::Postgres; }

    // Opens the recordset only for the length of the dump, which reads from the first row to the
    // end.
    Rows query(const std::string& sql, const std::vector<std::string>& fields)
    {
        Recordset rs = db.openRecordset(sql);
        return dump(rs, fields);
    }

    // A database for the work table: a file, or a database of its own on the server.
    Database workDatabase()
    {
        if (onServer())
            return engine->openDatabase(test::PgServer::shared().newDatabase("system_queries_work"));
        return engine->createDatabase(test::freshProcessFolder("data/system_queries_work").string() + "/WRK1.db");
    }

    // Owned by the suite through TearDownTestSuite. path and serverAddress stay empty until the
    // fixture is first built.
    static inline Engine* engine = nullptr;
    static inline std::string path, serverAddress;
    Database db;
};

// Names the two instantiations "Embedded" and "Server" in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, SystemQueries, ::testing::Values(SqlDialect::Sqlite, SqlDialect::Postgres),
                         [](const auto& dialect) { return dialect.param == SqlDialect::Sqlite ? "Embedded" : "Server"; });

const std::vector<std::string> ChargeFields = {"VoPoNr", "ObjPoNr", "ObjPoPlazierungNr", "ObjPoSchlPos", "PoKurzBezeich",
                                               "VoPoMwstProzent", "VoPoBetrag", "VoPoAbDatum"};

// Item 8 is not on the object's item list, so the left joins give Null placement, key position and
// item number, and its row comes before placement 1. The row of 80 ends on 01.03. and still
// belongs to a period that starts that day.
TEST_P(SystemQueries, unitChargesOfAMonthWithUnlistedItemFirstAndNullsFromTheLeftJoins)
{
    EXPECT_EQ(query(periodeVoSelect("00105", "0001", "01.03.2024", "31.03.2024"), ChargeFields),
              (Rows{"8|Null|Null|Null|Waschküche|20|12.5|2024-01-01",
                    "1|1|1|1|Hauptmietzins|10|350|2024-01-01",
                    "2|2|2|2|Betriebskosten|10|80|2024-01-01",
                    "2|2|2|2|Betriebskosten|10|81|2024-03-02"}));
}

TEST_P(SystemQueries, dateValueComparisonIncludesTheBoundaryDayOnly)
{
    // The row of 80 ends on 01.03.2024: in from that day, out from the next.
    EXPECT_EQ(query(periodeVoSelect("00105", "0001", "02.03.2024", "31.03.2024"), {"VoPoBetrag"}),
              (Rows{"12.5", "350", "81"}));
    // February: the lift (listed only until 29.02.) and the older row count.
    EXPECT_EQ(query(periodeVoSelect("00105", "0001", "01.02.2024", "29.02.2024"), {"VoPoNr", "VoPoBetrag"}),
              (Rows{"8|12.5", "1|350", "2|79", "2|80", "3|18.9"}));
}

// All units together: item 1 shows up at 10 % and at 20 %, and within placement 2 the rate comes
// before the start date, so 80 and 81 at 10 % precede 100 at 20 %.
TEST_P(SystemQueries, objectChargesOrderedByPlacementRateAndStart)
{
    EXPECT_EQ(query(objPeriodeVoSelect("00105", "01.03.2024", "31.03.2024"), {"VoPoNr", "VoPoMwstProzent", "VoPoBetrag"}),
              (Rows{"8|20|12.5", "1|10|350", "1|20|333.33", "2|10|80", "2|10|81", "2|20|100"}));
}

TEST_P(SystemQueries, unitQueryJoinsOnlyTheCurrentTenantInEachMode)
{
    const std::vector<std::string> fields = {"BeBeNr", "BnName", "BnMwstProzent", "BeArt", "ObjAnschrift"};
    // Written as callers write it: a table name in other letter case, a number with leading zeros,
    // and doubled spaces. BeArt < 99 is what drops unit 3, since unit 3 lies inside 0..9999 and
    // comes back once that filter is gone.
    const std::string standard = " Bestandseinheitsdaten.BeObjNr = 00105 AND (Bestandseinheitsdaten.BeBeNr between 0 and 9999)  "
                                 "AND Bestandseinheitsdaten.BeArt < 99";
    EXPECT_EQ(query(unitQuery(standard), fields),
              (Rows{"1|Müller Jürgen|10|1|Praterstraße 12", "2|Größ Öztürk|20|1|Praterstraße 12"}));
    const std::string month = " Bestandseinheitsdaten.BeObjNr = 00105 AND (Bestandseinheitsdaten.BeBeNr between 2 and 9999) ";
    EXPECT_EQ(query(unitQuery(month), {"BeBeNr", "BnName"}), (Rows{"2|Größ Öztürk", "3|Garage Äußerl"}));
    EXPECT_EQ(query(unitQuery("BeObjNr = 00105"), {"BeBeNr"}), (Rows{"1", "2", "3"}));
}

TEST_P(SystemQueries, objectQueryLeavesOutObjectsMarkedForMonthlyTransfer)
{
    // Only 105 and 107 of the range come back. A missing UID and an open-ended validity show as
    // Null.
    Recordset rs = db.openRecordset(objectQuery("100", "200"));
    EXPECT_EQ(dump(rs, {"ObjNummer", "ObjNationalitätSymb", "ObjRdStatusDatum", "ObjUID", "ObjGueltigBisDatum"}),
              (Rows{"105|A|2024-03-01|ATU1|Null", "107|A|2024-02-01|Null|Null"}));
    // The dump leaves the recordset at its end, so it is moved back before a field is read. The
    // lower-case field name checks that lookups ignore case.
    rs.moveFirst();
    EXPECT_EQ(rs.field("objrdstatusdatum").kind(), Variant::Kind::Date);
}

TEST_P(SystemQueries, keySumsCrosstabHasOneColumnPerTenantVatClass)
{
    Recordset rs = db.openRecordset(keySums("00105", "1", "01.03.2024"));
    // The heading plus the three pivot columns. The pivot columns are named by their values as
    // text.
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.fieldName(1), "0");
    EXPECT_EQ(rs.fieldName(2), "10");
    EXPECT_EQ(rs.fieldName(3), "20");
    // Unit 105/2's former tenant (VAT 10) does not count; the row ending in
    // February does not either.
    EXPECT_EQ(dump(rs, {"BeSchlSchlPos", "0", "10", "20"}), (Rows{"1|10|50.5|70.25"}));
    // Pivot columns with no amounts are Null, not 0.
    EXPECT_EQ(query(keySums("00105", "2", "01.03.2024"), {"0", "10", "20"}), (Rows{"Null|3|Null"}));
    // Object 107 has no key rows for the position, so the crosstab has no row at all.
    EXPECT_EQ(query(keySums("00107", "1", "01.03.2024"), {"0"}), Rows{});
}

TEST_P(SystemQueries, grandTotalsCrosstabAndItsVatSum)
{
    Recordset rs = db.openRecordset(grandTotals("100", "200", "01.03.2024"));
    // Three headings, VoPoNr, PoKurzBezeich and VoPoMwstProzent, plus the pivot columns 0, 10 and
    // 20.
    ASSERT_EQ(rs.fieldCount(), 6);
    std::vector<std::string> byPosition;
    // Reads by index and leaves out index 2, so each row compares item number, text and the three
    // rate columns.
    for (; !rs.eof(); rs.moveNext())
        byPosition.push_back(test::shown(rs.field(0)) + "|" + test::shown(rs.field(1)) + "|" + test::shown(rs.field(3)) +
                             "|" + test::shown(rs.field(4)) + "|" + test::shown(rs.field(5)));
    EXPECT_EQ(byPosition, (Rows{"1|Hauptmietzins|200|350|333.33", "2|Betriebskosten|Null|80|100",
                                "3|Lift|Null|18.9|Null", "8|Waschküche|Null|Null|12.5"}));

    // Each charge's VAT is cut to cents after adding 0.0051: 66.666 -> 66.67.
    EXPECT_EQ(query(grandVat("20", "100", "200", "1", "20", "01.03.2024"), {"SelectMwst"}), Rows{"66.67"});
    // Only the row of 80 covers 01.03. (81 starts on the 2nd): 80 * 10 / 100 = 8, plus 0.0051
    // gives 8.0051, times 100 gives 800.51, Int gives 800, so the result is 8.
    EXPECT_EQ(query(grandVat("10", "100", "200", "2", "10", "01.03.2024"), {"SelectMwst"}), Rows{"8"});
    // Item 5 has no matching charges, and SUM over no rows is Null, not 0.
    EXPECT_EQ(query(grandVat("10", "100", "200", "5", "10", "01.03.2024"), {"SelectMwst"}), Rows{"Null"});
}

TEST_P(SystemQueries, objectTotalsLookups)
{
    // Ends with "ObjPoNr = " so that the item number can be appended, and keyDate follows. Both
    // the item's period and its key's period must contain the date.
    const std::string itemKey = std::string("SELECT ObjPoSchlPos, ObjSchlSchlNr") + " FROM ObjEntgPoDaten INNER JOIN ObjSchlDaten" +
                                " ON (ObjEntgPoDaten.ObjPoSchlPos = ObjSchlDaten.ObjSchlPos)" +
                                " AND (ObjEntgPoDaten.ObjPoObjNr = ObjSchlDaten.ObjSchlObjNr)" + " WHERE ObjPoObjNr = 00105" +
                                " AND ObjPoNr = ";
    const std::string keyDate = " AND DateValue('01.03.2024') BETWEEN ObjPoAbdatum AND ObjPoBisdatum"
                                " AND DateValue('01.03.2024') BETWEEN ObjSchlAbdatum AND ObjSchlBisdatum";
    EXPECT_EQ(query(itemKey + "1" + keyDate, {"ObjPoSchlPos", "ObjSchlSchlNr"}), Rows{"1|1"});
    EXPECT_EQ(query(itemKey + "2" + keyDate, {"ObjPoSchlPos"}), Rows{}); // its key ended in February

    const std::string area = std::string(" SELECT SUM(BeSchlBetrag) as NflSchlüsselSumme") +
                             " FROM BeSchlDaten WHERE BeSchlObjNr = 00105 AND BeSchlSchlPos = 1" +
                             " AND DateValue('01.03.2024') BETWEEN BeSchlAbdatum and BeSchlBisdatum";
    EXPECT_EQ(query(area, {"NflSchlüsselSumme"}), Rows{"130.75"});
    // The alias is in Jet's bracket form.
    EXPECT_EQ(query(std::string("SELECT") + " COUNT(*) as [AnzBe]" + " FROM Bestandseinheitsdaten " + " WHERE" + " BeObjNr = 00105",
                    {"AnzBe"}),
              Rows{"3"});
    EXPECT_EQ(query("SELECT SchlKurzBezeich FROM AllgSchluesselDaten WHERE SchlNummer = 1", {"SchlKurzBezeich"}),
              Rows{"Nutzfläche"});
    EXPECT_EQ(query("SELECT MAX(PoNr) AS PoNrMax FROM AllgPostenDaten", {"PoNrMax"}), Rows{"8"});
}

TEST_P(SystemQueries, recordLookupsOfTheSapFileAndTheClientRecord)
{
    // SELECT * with field names in lower case. The leading zeros of "004711" survive because
    // shown() writes texts as they are.
    EXPECT_EQ(query("SELECT * from Bestandnehmerdaten where bnobjnr=105 and bnbenr=1", {"persnr", "aktpas"}),
              Rows{"004711|1"});
    EXPECT_EQ(query("select * from allgpostendaten where ponr=8", {"lohncode", "PoKurzbezeich"}), Rows{"7080|Waschküche"});
    // The statement ends in a semicolon and a space.
    EXPECT_EQ(query("SELECT * FROM AllgMandDaten; ", {"MandEurKurs", "MandMonStatusDatum"}), Rows{"13.7603|2024-03-01"});
}

TEST_P(SystemQueries, vatCorrectionOfAChargeRowWritesTheClientDatabase)
{
    // The charge row of item 2 on unit 0002 that starts on 01.01.2024. objPeriodeVoSelect expects
    // it at 20 %.
    const std::string select = std::string("SELECT VoPoMwstProzent FROM Vorschreibungen WHERE ") + "VoPoObjNr = 00105" +
                               " AND VoPoBeNr = 0002" + " AND VoPoNr = 2" + " AND VoPoAbdatum = DATEVALUE('01.01.2024')";
    Recordset rs = db.openRecordset(select);
    // edit() needs a current row, so an empty result stops the test here.
    ASSERT_GT(rs.recordCount(), 0);
    rs.edit();
    rs.setField("VoPoMwstProzent", Variant(Currency::fromUnits(10)));
    rs.update();
    // A second recordset sees the update, so the write reached the database.
    EXPECT_EQ(query(select, {"VoPoMwstProzent"}), Rows{"10"});
    // Puts the rate back to 20, because the fixture is shared and other tests expect 20.
    rs.edit();
    rs.setField("VoPoMwstProzent", Variant(Currency::fromUnits(20)));
    rs.update();
    EXPECT_EQ(query(select, {"VoPoMwstProzent"}), Rows{"20"});
}

TEST_P(SystemQueries, settingsRowsAreFoundOrAddedAndPositionedOn)
{
    Recordset rs = db.openRecordset(AeSelect);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.findFirst("AllgEinstNr = 10");
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(test::shown(rs.field("AllgEinstWert")), "1");

    rs.findFirst("AllgEinstNr = 350");
    ASSERT_TRUE(rs.noMatch());
    // The row is added only because findFirst found no match, which is the pattern this test
    // follows for settings rows.
    rs.addNew();
    rs.setField("AllgEinstNr", Variant(std::int32_t{350}));
    rs.setField("AllgEinstWert", Variant("0"));
    rs.setField("AllgEinstText", Variant("Kontonummer statt Objekt"));
    rs.update();
    // Moves to the row just added, and the next check reads its number from there.
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(test::shown(rs.field("AllgEinstNr")), "350");
    EXPECT_EQ(query(AeSelect, {"AllgEinstNr"}), (Rows{"10", "13", "350"}));
    // Removes the added row again so that the shared fixture keeps its two settings rows.
    // recordsAffected proves exactly one row went.
    db.execute("DELETE * FROM AllgEinstellungen WHERE AllgEinstNr = 350");
    EXPECT_EQ(db.recordsAffected(), 1);
}

TEST_P(SystemQueries, workTableIsCreatedWithMoneyAsRealAndItsKeyEnforced)
{
    Database work = workDatabase();
    try {
        // Jet reports dropping a missing table as an error, and the dialect must raise it with
        // Jet's number.
        work.execute("DROP TABLE ZliVorschreibungen");
        ADD_FAILURE() << "dropping a missing table must fail";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::TableNotFound);
    }
    work.execute(WorkTable);
    Recordset zli = work.openRecordset("SELECT * FROM ZliVorschreibungen");
    ASSERT_TRUE(zli.updatable());
    // Fills only some columns. The rest (PoMwstProz, VoPoMwstBetrag, ObjPoSchlPos, VoPoBisDatum)
    // are left empty. Each call adds one row and saves it.
    auto add = [&](int placement, int item, const char* amount) {
        zli.addNew();
        zli.setField("ObjPoPlazierungNr", Variant(std::int32_t{placement}));
        zli.setField("ObjPoNr", Variant(std::int32_t{item}));
        zli.setField("VoPoBetrag", Variant(Currency::parse(amount)));
        zli.setField("VoPoMwstProzent", Variant(Currency::fromUnits(10)));
        zli.setField("VoPoAbDatum", Variant(Date::serial(2024, 3, 1)));
        zli.setField("PoKurzBezeich", Variant("Hauptmietzins"));
        zli.update();
    };
    add(1, 1, "350");
    add(31, 8, "12.5");
    // The last row added is item 8. Reading it back checks that the Date value comes back equal.
    zli.setBookmark(zli.lastModified());
    EXPECT_EQ(test::shown(zli.field("ObjPoNr")), "8");
    EXPECT_EQ(zli.field("VoPoAbDatum"), Variant(Date::serial(2024, 3, 1)));

    // 7 % of 350: a money column declared Currency divides as Jet does, not
    // as whole numbers (which would give 24).
    EXPECT_EQ(test::shown(work.openRecordset("SELECT VoPoBetrag * 7 / 100 AS v FROM ZliVorschreibungen WHERE ObjPoNr = 1")
                              .field("v")),
              "24.5");
    Recordset rs = work.openRecordset("SELECT VoPoBetrag FROM ZliVorschreibungen WHERE ObjPoNr = 1");
    // A Currency column reads back as Double here.
    EXPECT_EQ(rs.field("VoPoBetrag").kind(), Variant::Kind::Double);

    try {
        // Placement 1, item 1, 10 % and 01.03.2024 repeat the first row's key. The amount differs
        // but is not part of the key.
        add(1, 1, "1");
        ADD_FAILURE() << "a duplicate key must fail";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::DuplicateKey);
    }
    // The failed add leaves no row behind.
    EXPECT_EQ(zli.recordCount(), 2);
    work.execute("DELETE * FROM ZliVorschreibungen");
    // The DELETE went through the database rather than this recordset, so the recordset sees it
    // only after requery.
    zli.requery();
    EXPECT_EQ(zli.recordCount(), 0);
    EXPECT_TRUE(zli.eof());
}

} // namespace
} // namespace zelsap::test
