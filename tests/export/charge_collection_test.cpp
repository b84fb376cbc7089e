#include "export/support/export_fixture.h"
#include "support/error_entries.h"

#include "data/client_connection.h"
#include "data/work_database.h"
#include "export/charge_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace zelsap::test {
namespace {

struct Line {
    std::int32_t plazierung;
    std::int32_t poNr;
    std::string net;
    std::string vat;
    std::string mwstProzent;
    std::string ab;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& z)
{
    return out << z.plazierung << "/" << z.poNr << " " << z.net << " " << z.vat << " " << z.mwstProzent << " " << z.ab;
}

// Gathers one unit of the fixture's client into a work table and reads the lines back.
class Collect {
public:
    explicit Collect(ExportFixture& f)
        : f_(f), op_(f.engine, "OP_Data"), wrk_(f.engine, "WrkOP_Data"), key_(f.engine, "ALLGSchlData"),
          collection_(run, *f.vat, {op_, wrk_, key_}, f.errors, f.messages, f.yield)
    {
        for (DataSource* q : {&op_, &wrk_, &key_}) {
            q->setDatabaseName(f.state.gDbName);
            q->setConnect(";pwd=" + databasePassword());
        }
        workDb_ = f.engine.createDatabase((f.dir() / "work.db").string());
        collection_.ZliTabelleAnlegen(workDb_);
    }

    std::vector<Line> unit(const std::string& obj, const std::string& be)
    {
        run.ObjNrText = obj;
        run.BeNrText = be;
        collection_.PeriodeVoSelect();
        std::vector<Line> lines;
        Recordset& z = collection_.ZliRecordset();
        for (z.requery(); !z.eof(); z.moveNext())
            lines.push_back({z.field("ObjPoPlazierungNr").asLong(), z.field("ObjPoNr").asLong(),
                              z.field("VoPoBetrag").asCurrency().toPlainText(),
                              z.field("VoPoMwstBetrag").asCurrency().toPlainText(),
                              z.field("VoPoMwstProzent").asCurrency().toPlainText(), z.field("VoPoAbDatum").asDate().toIso()});
        return lines;
    }

    RunState run;

private:
    ExportFixture& f_;
    DataSource op_, wrk_, key_;
    ChargeCollection collection_;
    Database workDb_;
};

// Items 1 (rent) and 2 (garage), listed by object 105 at placements 1 and 2.
void twoItems(ExportFixture& f)
{
    f.item(1, "Hauptmiete", 10, "815");
    f.item(2, "Garage", 20, "816");
    f.objectItem(105, 1, 1);
    f.objectItem(105, 2, 2);
}

TEST(ChargeCollection, FoldsRowsIntoOneLinePerItemAndVatPercent)
{
    ExportFixture f("sammlung");
    f.item(1, "Hauptmiete", 10, "815");
    f.item(2, "Betriebskosten", 10, "816");
    f.item(9, "Sonstiges", 20, "");
    f.objectItem(105, 1, 1);
    f.objectItem(105, 2, 2);
    // Item 1: a rent change in the middle of the period folds into one line.
    f.charge(105, 12, 1, 100, 10, "2005-01-01", "2005-01-31");
    f.charge(105, 12, 1, 120, 10, "2005-02-01", "2005-12-31");
    // Item 2 at two VAT percentages gives two lines; 33.33 at 10 % for
    // three months carries 3 x 3.33.
    f.charge(105, 12, 2, 33.33, 10, "2004-01-01", "2005-12-31");
    f.charge(105, 12, 2, 10, 20, "2005-03-20", "2005-03-31");
    // An amount of 0 is never selected; item 9 is not listed by the object.
    f.charge(105, 12, 2, 0, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 9, 5, 20, "2005-01-01", "2005-12-31");

    Collect s(f);
    s.run.mode = PeriodOption::PeriodRange;
    s.run.PeriodeVon = Date::serial(2005, 1, 1);
    s.run.PeriodeBis = Date::serial(2005, 3, 31);
    s.run.AllgStatusDatum = Date::serial(2005, 3, 31);
    const std::vector<Line> expected = {
        {31, 9, "15.0000", "3.0000", "20.0000", "2005-01-01"},
        {1, 1, "340.0000", "34.0000", "10.0000", "2005-02-01"},
        {2, 2, "99.9900", "9.9900", "10.0000", "2004-01-01"},
        {2, 2, "10.0000", "2.0000", "20.0000", "2005-03-20"},
    };
    EXPECT_EQ(s.unit("00105", "0012"), expected);
    // Placement numbers keep rising over the run: the next unit's unlisted
    // item gets 32, and the work table holds only that unit's lines.
    f.charge(105, 13, 9, 7, 20, "2005-03-01", "2005-03-31");
    EXPECT_EQ(s.unit("00105", "0013"), (std::vector<Line>{{32, 9, "7.0000", "1.4000", "20.0000", "2005-03-01"}}));
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(ChargeCollection, PeriodAcrossAVatChangeIsGatheredLatestSliceFirst)
{
    ExportFixture f("sammlung_mwst");
    f.sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
          " MwstSatz6) VALUES ('2005-02-01', 0, 12, 22, 15, 5, 7, 19)");
    twoItems(f);
    f.charge(105, 12, 1, 100, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 2, 50, 20, "2005-01-01", "2005-01-31"); // only in the earlier slice

    Collect s(f);
    s.run.mode = PeriodOption::PeriodRange;
    s.run.PeriodeVon = Date::serial(2005, 1, 1);
    s.run.PeriodeBis = Date::serial(2005, 3, 31);
    // Slices Feb-Mar (2 months) then Jan (1 month): item 1 folds to 300.00,
    // and its line is the first one, made by the later slice.
    const std::vector<Line> expected = {
        {1, 1, "300.0000", "30.0000", "10.0000", "2005-01-01"},
        {2, 2, "50.0000", "10.0000", "20.0000", "2005-01-01"},
    };
    EXPECT_EQ(s.unit("00105", "0012"), expected);
    EXPECT_EQ(s.run.TeilperiodeVon, Date::serial(2005, 1, 1));
    EXPECT_EQ(s.run.TeilperiodeBis, Date::serial(2005, 1, 31));
    EXPECT_TRUE(f.errors.entries.empty());
}

// Reports of the gathering: location and text of each.
Collect& period(Collect& s, Date from, Date to)
{
    s.run.mode = PeriodOption::PeriodRange;
    s.run.PeriodeVon = from;
    s.run.PeriodeBis = to;
    return s;
}

TEST(ChargeCollection, RowsOfOneLineFoldAlikeKeptInMemoryOrWrittenEachTime)
{
    ExportFixture f("sammlung_viele");
    twoItems(f);
    // Item 1: three rows into one line, the second between lines of item 2.
    f.charge(105, 12, 1, 100, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 2, 10, 10.5, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 1, 0.01, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 2, 400000000, 20, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 1, 200, 10, "2005-01-01", "2005-12-31");
    // A percentage with decimals, and sums too large to be kept in memory
    // (1.2 and 2.4 billion): they are written at each row.
    f.charge(105, 12, 2, 20, 10.5, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 2, 400000000, 20, "2005-01-01", "2005-12-31");

    Collect s(f);
    period(s, Date::serial(2005, 1, 1), Date::serial(2005, 3, 31));
    const std::vector<Line> expected = {
        {1, 1, "900.0300", "90.0000", "10.0000", "2005-01-01"},
        {2, 2, "2400000000.0000", "480000000.0000", "20.0000", "2005-01-01"},
        {2, 2, "90.0000", "9.4500", "10.5000", "2005-01-01"},
    };
    // Rows the unit's query sorts alike come in the engine's order, and
    // so do item 2's two lines (by their amount's text here).
    std::vector<Line> lines = s.unit("00105", "0012");
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.poNr, a.net) < std::tie(b.poNr, b.net);
    });
    EXPECT_EQ(lines, expected);
    // The next unit starts from an empty table.
    f.charge(105, 13, 1, 50, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 13, 1, 50, 10, "2005-01-01", "2005-12-31");
    EXPECT_EQ(s.unit("00105", "0013"), (std::vector<Line>{{1, 1, "300.0000", "30.0000", "10.0000", "2005-01-01"}}));
    EXPECT_TRUE(f.errors.entries.empty());
}

// Half a cent of VAT per month rounds up before the months multiply it.
TEST(ChargeCollection, HalfACentOfMonthlyVatRoundsUp)
{
    ExportFixture f("sammlung_halber_cent");
    twoItems(f);
    f.charge(105, 12, 1, 346.75, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 12, 2, 12.35, 10, "2005-01-01", "2005-12-31");
    Collect s(f);
    period(s, Date::serial(2005, 1, 1), Date::serial(2005, 3, 31));
    EXPECT_EQ(s.unit("00105", "0012"), (std::vector<Line>{{1, 1, "1040.2500", "104.0400", "10.0000", "2005-01-01"},
                                                              {2, 2, "37.0500", "3.7200", "10.0000", "2005-01-01"}}));
}

TEST(ChargeCollection, ItemListedTwiceForTheSameTimeCountsOnceAndIsReportedOncePerObject)
{
    ExportFixture f("sammlung_doppelt");
    f.item(1, "Hauptmiete", 10, "815");
    // Object 105: the listing valid at the period's start counts (placement 1).
    f.sql("INSERT INTO ObjEntgPoDaten VALUES (105, 1, 1, 1, '2000-01-01', '2099-12-31')");
    f.sql("INSERT INTO ObjEntgPoDaten VALUES (105, 1, 5, 2, '2005-02-01', '2099-12-31')");
    // Object 106: none is valid at the start, the earliest counts (placement 7).
    f.sql("INSERT INTO ObjEntgPoDaten VALUES (106, 1, 3, 1, '2005-03-01', '2099-12-31')");
    f.sql("INSERT INTO ObjEntgPoDaten VALUES (106, 1, 7, 1, '2005-02-01', '2005-12-31')");
    for (int obj : {105, 106})
        for (int be : {1, 2})
            f.charge(obj, be, 1, 100, 10, "2004-01-01", "2099-12-31");

    Collect s(f);
    period(s, Date::serial(2005, 1, 1), Date::serial(2005, 3, 31));
    for (const char* be : {"0001", "0002"}) {
        EXPECT_EQ(s.unit("00105", be), (std::vector<Line>{{1, 1, "300.0000", "30.0000", "10.0000", "2004-01-01"}}));
        EXPECT_EQ(s.unit("00106", be), (std::vector<Line>{{7, 1, "300.0000", "30.0000", "10.0000", "2004-01-01"}}));
    }
    EXPECT_EQ(entryTexts(f.errors),
              (std::vector<std::string>{
                  "rdnZELSAP, in PeriodeVoSelect | 513 | Objekt 00105: Posten 1 ist in ObjEntgPoDaten für dieselbe Zeit "
                  "2-mal eingetragen (Plazierungen 1, 5); gezählt wird er einmal, mit Plazierung 1 ab 01.01.2000.",
                  "rdnZELSAP, in PeriodeVoSelect | 513 | Objekt 00106: Posten 1 ist in ObjEntgPoDaten für dieselbe Zeit "
                  "2-mal eingetragen (Plazierungen 7, 3); gezählt wird er einmal, mit Plazierung 7 ab 01.02.2005."}));
}

TEST(ChargeCollection, ChargeEndingBeforeItStartsIsLeftOutAndReported)
{
    ExportFixture f("sammlung_verkehrt");
    twoItems(f);
    f.charge(105, 12, 1, 100, 10, "2005-01-01", "2005-12-31");
    // Would count -1 months: a credit of 50.00 against the employee.
    f.charge(105, 12, 2, 50, 20, "2005-03-31", "2005-01-01");

    Collect s(f);
    period(s, Date::serial(2005, 1, 1), Date::serial(2005, 3, 31));
    EXPECT_EQ(s.unit("00105", "0012"), (std::vector<Line>{{1, 1, "300.0000", "30.0000", "10.0000", "2005-01-01"}}));
    EXPECT_EQ(entryTexts(f.errors),
              (std::vector<std::string>{"rdnZELSAP, in PeriodeVoSelect | 513 | Objekt 00105, Einheit 0012: die "
                                        "Vorschreibung des Postens 2 endet (01.01.2005) vor ihrem Beginn (31.03.2005); "
                                        "sie wird nicht gezählt."}));
}

TEST(ChargeCollection, VatRowStartingInsideAMonthCountsEachMonthOnce)
{
    ExportFixture f("sammlung_monatsmitte");
    f.sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
          " MwstSatz6) VALUES ('2005-02-15', 0, 10, 20, 15, 5, 7, 19)");
    twoItems(f);
    // Slices 15.02.-31.03. and 01.01.-14.02. both hold February: the rent
    // counts it in the earlier one, the garage (from 20.02.) in the later.
    f.charge(105, 12, 1, 100, 10, "2004-01-01", "2099-12-31");
    f.charge(105, 12, 2, 50, 20, "2005-02-20", "2099-12-31");

    Collect s(f);
    period(s, Date::serial(2005, 1, 1), Date::serial(2005, 3, 31));
    const std::vector<Line> expected = {
        {1, 1, "300.0000", "30.0000", "10.0000", "2004-01-01"},
        {2, 2, "100.0000", "20.0000", "20.0000", "2005-02-20"},
    };
    EXPECT_EQ(s.unit("00105", "0012"), expected);
    EXPECT_EQ(s.unit("00105", "0012"), expected);
    EXPECT_EQ(entryTexts(f.errors),
              (std::vector<std::string>{"rdnZELSAP, in PeriodeVoSelect | 513 | Die MwSt-Zeile ab 15.02.2005 beginnt "
                                        "nicht am Monatsersten; jeder Monat wird einmal gezählt, im Abschnitt mit "
                                        "seinem ersten Tag."}));
}

TEST(ChargeCollection, ItemNumberChecksShowTheirMessagesAndTheRunGoesOn)
{
    ExportFixture f("sammlung_posten");
    DataSource op(f.engine, "OP"), wrk(f.engine, "Wrk"), key(f.engine, "Schl");
    for (DataSource* q : {&op, &wrk, &key}) {
        q->setDatabaseName(f.state.gDbName);
        q->setConnect(";pwd=" + databasePassword());
    }
    RunState run;
    run.totals.objNet = Currency::fromUnits(5);
    ChargeCollection collection(run, *f.vat, {op, wrk, key}, f.errors, f.messages, f.yield);
    collection.PostenSummenVorbereiten();
    f.item(10000, "Zu groß", 10, "");
    collection.PostenSummenVorbereiten();
    ASSERT_EQ(f.messages.shown().size(), 2u);
    EXPECT_EQ(f.messages.shown()[0].text, "Fehler: Keine Posten definiert");
    EXPECT_EQ(f.messages.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(f.messages.shown()[1].text, "Datenbank-Fehler: Es darf keine Posten-Nummern >9999 geben!");
    EXPECT_EQ(f.messages.shown()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(run.totals.objNet, Currency::fromUnits(5));

    f.sql("INSERT INTO AllgSchluesselDaten (SchlNummer, SchlKurzBezeich) VALUES (4, 'Nutzfläche')");
    EXPECT_EQ(collection.AllgSchlDataSelect(4), Variant("Nutzfläche"));
    EXPECT_TRUE(collection.AllgSchlDataSelect(5).isNull());
}

} // namespace
} // namespace zelsap::test
