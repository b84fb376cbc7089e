/*
 * Tests VorschreibungsSammlung on a fixture client whose items, object items and charges are
 * seeded through ExportFixture. The Sammeln helper sets up three data sources on the client
 * database and creates the work table once in a fresh work.db. For each unit it sets the object
 * and unit texts on its LaufZustand, calls PeriodeVoSelect, and reads the work table back through
 * ZliRecordset as Zeile values. The tests compare those lines, the sub-period the run state keeps
 * afterwards, and the messages and errors that the item checks raise without ending the run.
 */
#include "export/support/export_fixture.h"

#include "data/client_connection.h"
#include "data/work_database.h"
#include "export/vorschreibung_sammlung.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// One gathered line. The amounts are the plain text of a four-decimal currency, and the from-date
// is ISO text. The defaulted == lets EXPECT_EQ compare whole vectors of lines.
struct Zeile {
    std::int32_t plazierung;
    std::int32_t poNr;
    std::string netto;
    std::string mwst;
    std::string mwstProzent;
    std::string ab;
    bool operator==(const Zeile&) const = default;
};

// Lets gtest print a failing Zeile as placement/item followed by its four values, instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Zeile& z)
{
    return out << z.plazierung << "/" << z.poNr << " " << z.netto << " " << z.mwst << " " << z.mwstProzent << " " << z.ab;
}

// Gathers one unit of the fixture's client into a work table and reads the lines back.
class Sammeln {
public:
    // lauf is declared above sammlung_, so it is constructed before sammlung_ takes it. If the
    // field were moved below, the collection would be handed an object not yet built.
    explicit Sammeln(ExportFixture& f)
        : f_(f), op_(f.engine, "OP_Data"), wrk_(f.engine, "WrkOP_Data"), schl_(f.engine, "ALLGSchlData"),
          sammlung_(lauf, *f.mwst, {op_, wrk_, schl_}, f.errors, f.messages, f.yield)
    {
        // Each source needs the client database name and the password connect string before
        // ZliTabelleAnlegen or any select opens it.
        for (DataSource* q : {&op_, &wrk_, &schl_}) {
            q->setDatabaseName(f.state.gDbName);
            q->setConnect(";pwd=" + databasePassword());
        }
        workDb_ = f.engine.createDatabase((f.dir() / "work.db").string());
        // The work table is created once per Sammeln. All units gathered by one helper therefore
        // share the table and the run state, including the rising placement numbers.
        sammlung_.ZliTabelleAnlegen(workDb_);
    }

    std::vector<Zeile> einheit(const std::string& obj, const std::string& be)
    {
        // The unit is chosen only through these zero-padded texts, for example "00105" and "0012",
        // not through numbers.
        lauf.ObjNrText = obj;
        lauf.BeNrText = be;
        sammlung_.PeriodeVoSelect();
        std::vector<Zeile> zeilen;
        Recordset& z = sammlung_.ZliRecordset();
        // requery comes first so that the recordset reflects the lines PeriodeVoSelect just wrote
        // rather than an earlier unit's.
        for (z.requery(); !z.eof(); z.moveNext())
            zeilen.push_back({z.field("ObjPoPlazierungNr").asLong(), z.field("ObjPoNr").asLong(),
                              z.field("VoPoBetrag").asCurrency().toPlainText(),
                              z.field("VoPoMwstBetrag").asCurrency().toPlainText(),
                              z.field("VoPoMwstProzent").asCurrency().toPlainText(), z.field("VoPoAbDatum").asDate().toIso()});
        return zeilen;
    }

    // Public so that tests can set the mode and period bounds and read TeilperiodeVon/Bis
    // afterwards.
    LaufZustand lauf;

private:
    ExportFixture& f_;
    DataSource op_, wrk_, schl_;
    VorschreibungsSammlung sammlung_;
    Database workDb_;
};

TEST(VorschreibungsSammlung, FoldsRowsIntoOneLinePerItemAndVatPercent)
{
    ExportFixture f("sammlung");
    f.posten(1, "Hauptmiete", 10, "815");
    f.posten(2, "Betriebskosten", 10, "816");
    f.posten(9, "Sonstiges", 20, "");
    f.objPosten(105, 1, 1);
    f.objPosten(105, 2, 2);
    // Item 1: a rent change in the middle of the period folds into one line.
    f.vorschreibung(105, 12, 1, 100, 10, "2005-01-01", "2005-01-31");
    f.vorschreibung(105, 12, 1, 120, 10, "2005-02-01", "2005-12-31");
    // Item 2 at two VAT percentages gives two lines; 33.33 at 10 % for
    // three months carries 3 x 3.33.
    f.vorschreibung(105, 12, 2, 33.33, 10, "2004-01-01", "2005-12-31");
    f.vorschreibung(105, 12, 2, 10, 20, "2005-03-20", "2005-03-31");
    // An amount of 0 is never selected; item 9 is not listed by the object.
    f.vorschreibung(105, 12, 2, 0, 10, "2005-01-01", "2005-12-31");
    f.vorschreibung(105, 12, 9, 5, 20, "2005-01-01", "2005-12-31");

    Sammeln s(f);
    s.lauf.modus = PeriodenOption::Periodenauswahl;
    // Jan to Mar 2005 is three months, and every monthly amount below is multiplied by 3 unless
    // its rows split it.
    s.lauf.PeriodeVon = Date::serial(2005, 1, 1);
    s.lauf.PeriodeBis = Date::serial(2005, 3, 31);
    s.lauf.AllgStatusDatum = Date::serial(2005, 3, 31);
    // Worked sums. Item 1 is 100 for Jan plus 120 for each of Feb and Mar, giving 340.00, VAT
    // 34.00, dated from the later row. Item 2 at 10 % is 3 x 33.33 = 99.99, VAT 9.99. Item 2 at 20
    // % counts 10.00 for its March days, VAT 2.00. Item 9 is 3 x 5 = 15.00, VAT 3.00, at placement
    // 31.
    const std::vector<Zeile> erwartet = {
        {31, 9, "15.0000", "3.0000", "20.0000", "2005-01-01"},
        {1, 1, "340.0000", "34.0000", "10.0000", "2005-02-01"},
        {2, 2, "99.9900", "9.9900", "10.0000", "2004-01-01"},
        {2, 2, "10.0000", "2.0000", "20.0000", "2005-03-20"},
    };
    // The expected order puts the unlisted item 9 before the listed items.
    EXPECT_EQ(s.einheit("00105", "0012"), erwartet);
    // Placement numbers keep rising over the run: the next unit's unlisted
    // item gets 32, and the work table holds only that unit's lines.
    f.vorschreibung(105, 13, 9, 7, 20, "2005-03-01", "2005-03-31");
    EXPECT_EQ(s.einheit("00105", "0013"), (std::vector<Zeile>{{32, 9, "7.0000", "1.4000", "20.0000", "2005-03-01"}}));
    // Neither unit's gathering recorded an error.
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(VorschreibungsSammlung, PeriodAcrossAVatChangeIsGatheredLatestSliceFirst)
{
    ExportFixture f("sammlung_mwst");
    // A VAT table row valid from 2005-02-01 splits the Jan to Mar period into two slices at that
    // date.
    f.sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4, MwstSatz5,"
          " MwstSatz6) VALUES ('2005-02-01', 0, 12, 22, 15, 5, 7, 19)");
    f.posten(1, "Hauptmiete", 10, "815");
    f.posten(2, "Garage", 20, "816");
    f.objPosten(105, 1, 1);
    f.objPosten(105, 2, 2);
    f.vorschreibung(105, 12, 1, 100, 10, "2005-01-01", "2005-12-31");
    // One month at 50 and 20 % gives 50.00 with VAT 10.00.
    f.vorschreibung(105, 12, 2, 50, 20, "2005-01-01", "2005-01-31"); // only in the earlier slice

    Sammeln s(f);
    s.lauf.modus = PeriodenOption::Periodenauswahl;
    s.lauf.PeriodeVon = Date::serial(2005, 1, 1);
    s.lauf.PeriodeBis = Date::serial(2005, 3, 31);
    // Slices Feb-Mar (2 months) then Jan (1 month): item 1 folds to 300.00,
    // and its line is the first one, made by the later slice.
    const std::vector<Zeile> erwartet = {
        {1, 1, "300.0000", "30.0000", "10.0000", "2005-01-01"},
        {2, 2, "50.0000", "10.0000", "20.0000", "2005-01-01"},
    };
    EXPECT_EQ(s.einheit("00105", "0012"), erwartet);
    // After the run the sub-period holds the slice handled last. Later slices come first, so that
    // is January.
    EXPECT_EQ(s.lauf.TeilperiodeVon, Date::serial(2005, 1, 1));
    EXPECT_EQ(s.lauf.TeilperiodeBis, Date::serial(2005, 1, 31));
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(VorschreibungsSammlung, ItemNumberChecksShowTheirMessagesAndTheRunGoesOn)
{
    ExportFixture f("sammlung_posten");
    // The sources are made by hand and no work table is created, because only
    // PostenSummenVorbereiten and AllgSchlDataSelect are exercised.
    DataSource op(f.engine, "OP"), wrk(f.engine, "Wrk"), schl(f.engine, "Schl");
    for (DataSource* q : {&op, &wrk, &schl}) {
        q->setDatabaseName(f.state.gDbName);
        q->setConnect(";pwd=" + databasePassword());
    }
    LaufZustand lauf;
    // Preset to 5 so the test can show that the failed checks leave the object sums untouched.
    lauf.summen.objNetto = Currency::fromUnits(5);
    VorschreibungsSammlung sammlung(lauf, *f.mwst, {op, wrk, schl}, f.errors, f.messages, f.yield);
    // No items are defined yet, so the first call shows the information message. The second call,
    // after item 10000 exists, shows the critical one about numbers above 9999.
    sammlung.PostenSummenVorbereiten();
    f.posten(10000, "Zu groß", 10, "");
    sammlung.PostenSummenVorbereiten();
    ASSERT_EQ(f.messages.shown().size(), 2u);
    EXPECT_EQ(f.messages.shown()[0].text, "Fehler: Keine Posten definiert");
    EXPECT_EQ(f.messages.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(f.messages.shown()[1].text, "Datenbank-Fehler: Es darf keine Posten-Nummern >9999 geben!");
    EXPECT_EQ(f.messages.shown()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(lauf.summen.objNetto, Currency::fromUnits(5));

    f.sql("INSERT INTO AllgSchluesselDaten (SchlNummer, SchlKurzBezeich) VALUES (4, 'Nutzfläche')");
    // Looks up the short name by key number. A number without a row gives a null Variant rather
    // than an error.
    EXPECT_EQ(sammlung.AllgSchlDataSelect(4), Variant("Nutzfläche"));
    EXPECT_TRUE(sammlung.AllgSchlDataSelect(5).isNull());
}

} // namespace
} // namespace zelsap::test
