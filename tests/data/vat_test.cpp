// The VAT-rate table: its three boundary rules, the VAT codes, and loading
// from the client database with its messages.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "common/mwst_tabelle.h"
#include "data/client_schema.h"
#include "data/vat_loading.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Parses decimal text such as "20.5" into Currency.
Currency c(const char* text) { return Currency::parse(text); }

// Fills the seven rate slots in order and the start date. MwstValidTo is left as constructed, and
// the tests expect the table to derive it from the next newer row.
MwstZeile line(Date ab, std::array<const char*, 7> records)
{
    MwstZeile z;
    for (std::size_t k = 0; k < 7; ++k)
        z.Satz[k] = c(records[k]);
    z.MwstValidFrom = ab;
    return z;
}

// Slots that differ from their nominal classes, so that a test sees which
// slot and which row a result came from.
const MwstZeile Ab2016 = line(Date::serial(2016, 1, 1), {"0.5", "10.5", "20.5", "13", "5.5", "7.5", "19.5"});
const MwstZeile Ab2000 = line(Date::serial(2000, 1, 1), {"0.1", "10.1", "20.1", "15", "5.1", "7.1", "19.1"});

// use() installs a loader that counts its calls and returns a copy of `rows`. The table calls it
// itself when it first needs the rows.
class VatTest : public ::testing::Test {
protected:
    void use(std::vector<MwstZeile> rows)
    {
        table.setLaden([this, rows](MessageBoxPort&) {
            ++loads;
            return rows;
        });
    }

    RecordingErrorReporter reporter;
    ScriptedMessageBox messages;
    // Declared after reporter and messages because it keeps references to both, and members are
    // constructed in declaration order.
    MwstTabelle table{reporter, messages};
    int loads = 0;
};

TEST_F(VatTest, rowOfADateAndItsValidityEnd)
{
    // The rows are given newest first, and the lookups return an index into this order, with 0 as
    // the newest.
    use({Ab2016, Ab2000});
    struct Case {
        Date date;
        Date from, to;
        std::int16_t index;
    };
    // A row ends the day before the next newer row starts (Ab2016 begins 2016-01-01, so Ab2000
    // ends 2015-12-31). The newest row ends 2099-12-31.
    const Case cases[] = {
        {Date::serial(2010, 6, 15), Ab2000.MwstValidFrom, Date::serial(2015, 12, 31), 1},
        {Date::serial(2015, 12, 31), Ab2000.MwstValidFrom, Date::serial(2015, 12, 31), 1},
        {Date::serial(2016, 1, 1), Ab2016.MwstValidFrom, Date::serial(2099, 12, 31), 0}, // the first day belongs to the row
        {Date::serial(2030, 1, 1), Ab2016.MwstValidFrom, Date::serial(2099, 12, 31), 0},
    };
    for (const Case& k : cases) {
        const MwstZeile z = table.MwstSatzSuchen(k.date);
        EXPECT_EQ(z.MwstValidFrom, k.from) << k.date.toIso();
        EXPECT_EQ(z.MwstValidTo, k.to) << k.date.toIso();
        EXPECT_EQ(table.MwstSatzNrSuchen(k.date), k.index) << k.date.toIso();
    }
    // Twelve lookups, one load: the table keeps the rows after the first call.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(reporter.entries.empty());
}

TEST_F(VatTest, aSingleRowHoldsUntil2099)
{
    use({Ab2000});
    const MwstZeile z = table.MwstSatzSuchen(Date::serial(2024, 3, 1));
    EXPECT_EQ(z.MwstValidTo, Date::serial(2099, 12, 31));
    // Slot 3 of Ab2000 is "15".
    EXPECT_EQ(z.Satz[3], c("15"));
    // Index 0 even on the row's own first day.
    EXPECT_EQ(table.MwstSatzNrSuchen(Date::serial(2000, 1, 1)), 0);
}

TEST_F(VatTest, aDateBeforeEveryRowIsReportedAndGetsTheOldestRow)
{
    use({Ab2016, Ab2000});
    // A date before every row falls back to the oldest row, index 1, and is reported once under
    // this location.
    EXPECT_EQ(table.MwstSatzNrSuchen(Date::serial(1999, 12, 31)), 1);
    ASSERT_EQ(reporter.entries.size(), 1u);
    EXPECT_EQ(reporter.entries[0].location, "rdnZinslDru, in MwstSatzNrSuchen");
    const MwstZeile z = table.MwstSatzSuchen(Date::serial(1999, 12, 31));
    EXPECT_EQ(z.MwstValidFrom, Ab2000.MwstValidFrom);
    EXPECT_EQ(z.MwstValidTo, Date::serial(2015, 12, 31));
}

TEST_F(VatTest, percentagesOfTheVatCodes)
{
    use({Ab2016, Ab2000});
    struct Case {
        const char* kennz;
        const char* beMwst;
        const char* percent;
        const char* satzCurrent;
    };
    // Each case gives a code, the unit's VAT, the expected percentage and the expected slot of the
    // 2016 row. For example code 88 with unit VAT 10 gives 19 % and slot 6's 19.5, and code 15
    // gives 15 % from slot 3's 13.
    const Case cases[] = {
        {"0", "10", "0", "0.5"},     {"10", "0", "10", "10.5"},   {"20", "0", "20", "20.5"},
        {"98", "0", "0", "0.5"},     {"98", "10", "20", "20.5"},  {"99", "10", "10", "10.5"},
        {"99", "20", "20", "20.5"},  {"88", "0", "0", "0.5"},     {"88", "10", "19", "19.5"},
        {"89", "7", "7", "7.5"},     {"15", "0", "15", "13"},     {"5", "0", "5", "5.5"},
    };
    for (const Case& k : cases) {
        // MwstKennz and BeMwst are inputs read by MwstProzentErmitteln, and the same table object
        // carries them from case to case.
        table.MwstKennz = c(k.kennz);
        table.BeMwst = c(k.beMwst);
        table.MwstProzentErmitteln(Date::serial(2024, 3, 1));
        EXPECT_EQ(table.MwstProzent, c(k.percent)) << k.kennz << "/" << k.beMwst;
        EXPECT_EQ(table.MwstSatzAkt, c(k.satzCurrent)) << k.kennz << "/" << k.beMwst;
    }
    // A code without a slot is its own percentage and its own rate, not the
    // rate of the line before; reported once.
    for (int i = 0; i < 2; ++i) {
        table.MwstKennz = c("12");
        table.MwstProzentErmitteln(Date::serial(2024, 3, 1));
        EXPECT_EQ(table.MwstProzent, c("12"));
        EXPECT_EQ(table.MwstSatzAkt, c("12"));
    }
    // Two calls with code 12, one report.
    ASSERT_EQ(reporter.entries.size(), 1u);
    EXPECT_EQ(reporter.entries[0].location, "rdnZinslDru, in MwstProzentErmitteln");
    EXPECT_EQ(reporter.entries[0].description,
              "Der MwSt-Satz 12 % hat keine Spalte in AllgMwstDaten; gerechnet wird mit 12 %.");
}

TEST_F(VatTest, percentageOnTheFirstDayOfARowStillTakesTheOlderRow)
{
    use({Ab2016, Ab2000});
    table.MwstKennz = c("20");
    // Unlike MwstSatzSuchen, whose 2016-01-01 case gets the newer row, the percentage on a row's
    // first day still comes from the older row (20.1). It switches only from the day after.
    table.MwstProzentErmitteln(Date::serial(2016, 1, 1));
    EXPECT_EQ(table.MwstSatzAkt, c("20.1"));
    // The whole slot array of the chosen row is copied, not just the one rate.
    EXPECT_EQ(table.MwstSaetzeAkt, Ab2000.Satz);
    table.MwstProzentErmitteln(Date::serial(2016, 1, 2));
    EXPECT_EQ(table.MwstSatzAkt, c("20.5"));
    // No row before the date: the slots of the last call stay.
    table.MwstProzentErmitteln(Date::serial(2000, 1, 1));
    // The Ab2016 slots come from the 2016-01-02 call.
    EXPECT_EQ(table.MwstSaetzeAkt, Ab2016.Satz);
}

class LoadVat : public ::testing::Test {
protected:
    // Each test gets a fresh folder named after it, so the client files of different tests never
    // meet.
    void SetUp() override { dir = test::freshProcessFolder("data/" + test::testName()).string(); }

    // Creates an encrypted client database with the full schema. A non-empty `vatTable` replaces
    // AllgMwstDaten with that definition to stand for an old or broken table, and each row is
    // executed as an SQL statement.
    std::string clientWith(const std::string& vatTable, const std::vector<std::string>& rows)
    {
        const std::string path = dir + "/M001.db";
        Database db = engine.createDatabase(path, ";pwd=" + test::FixturePassword);
        createClientSchema(db);
        if (!vatTable.empty()) {
            db.execute("DROP TABLE AllgMwstDaten");
            db.execute(vatTable);
        }
        for (const std::string& row : rows)
            db.execute(row);
        return path;
    }

    Engine engine;
    std::string dir;
    RecordingErrorReporter reporter;
    ScriptedMessageBox messages;
};

TEST_F(LoadVat, rowsAreReadNewestFirst)
{
    // Inserted oldest first, so the newest-first order comes from loading, not from the order of
    // insertion.
    const std::string path = clientWith({}, {"INSERT INTO AllgMwstDaten VALUES ('2000-01-01', 0, 10, 20, 15, 5, 7, 19)",
                                             "INSERT INTO AllgMwstDaten VALUES ('2016-01-01', 0, 10, 20, 13, 5, 7, 19.5)"});
    const auto rows = MwstDatenLaden(engine, path, test::FixturePassword, messages);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MwstValidFrom, Date::serial(2016, 1, 1));
    EXPECT_EQ(rows[0].Satz[3], c("13"));
    EXPECT_EQ(rows[0].Satz[6], c("19.5"));
    EXPECT_EQ(rows[1].MwstValidFrom, Date::serial(2000, 1, 1));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LoadVat, anEmptyTableIsReportedOnceAndTheDefaultsServe)
{
    const std::string path = clientWith({}, {});
    // Builds the table on the loader that reads the client file, instead of a scripted row list.
    MwstTabelle table(reporter, messages);
    table.setLaden(vatLoaderFor(engine, path, test::FixturePassword));
    table.MwstKennz = c("20");
    table.MwstProzentErmitteln(Date::serial(2024, 3, 1));
    EXPECT_EQ(table.MwstSatzAkt, c("20"));
    EXPECT_EQ(table.MwstSatzSuchen(Date::serial(2024, 3, 1)).Satz, vatStandardLine().Satz);
    // With the defaults in place, even a 1990 date gives index 0 and no report, unlike a date
    // before every loaded row.
    EXPECT_EQ(table.MwstSatzNrSuchen(Date::serial(1990, 1, 1)), 0);
    // Three lookups, one message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Schwerer Fehler, Mwst-Daten leer! Bitte Datenbank Updaten!");
    EXPECT_EQ(messages.shown()[0].title, "AllgMwstDaten leer!");
    EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(reporter.entries.empty());
}

TEST_F(LoadVat, loadingErrorsAreShownAndLoadingGoesOn)
{
    // Only three of the seven rate columns exist. Both rows still load, and the columns that exist
    // are read.
    const std::string path =
        clientWith("CREATE TABLE AllgMwstDaten (MwstValidFrom Date, MwstSatz0 Currency, MwstSatz1 Currency, "
                   "MwstSatz2 Currency)",
                   {"INSERT INTO AllgMwstDaten VALUES ('2000-01-01', 0, 10, 20)",
                    "INSERT INTO AllgMwstDaten VALUES ('2016-01-01', 0, 10, 20)"});
    const auto rows = MwstDatenLaden(engine, path, test::FixturePassword, messages);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Satz[2], c("20"));
    EXPECT_EQ(rows[0].MwstValidFrom, Date::serial(2016, 1, 1));
    // One message for the missing fields, although two rows lack them.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Datenbank-Fehler - falsche Versionsnummer, benötigte Felder fehlen.");
    EXPECT_EQ(messages.shown()[0].icon, MsgIcon::None);

    messages.clear();
    // A client file that does not exist still yields a single row of defaults. The message's title
    // carries the engine's error number.
    const auto defaults = MwstDatenLaden(engine, dir + "/FEHLT.db", test::FixturePassword, messages);
    EXPECT_EQ(defaults.size(), 1u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Laufzeitfehler: 3024");
    EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Exclamation);
}

// The clerk learns which row and column to correct, not only the error's number.
TEST_F(LoadVat, aRateThatIsNoneIsShownWithItsRowAndColumn)
{
    const std::string path =
        clientWith("CREATE TABLE AllgMwstDaten (MwstValidFrom Date, MwstSatz0 Currency, MwstSatz1 Currency, "
                   "MwstSatz2 Currency, MwstSatz3 Currency, MwstSatz4 Currency, MwstSatz5 Currency, MwstSatz6 Currency)",
                   {"INSERT INTO AllgMwstDaten VALUES ('2000-01-01', 0, NULL, 20, 15, 5, 7, 19)"});
    // The row with a Null slot still loads, and the slots that have values are read.
    const auto rows = MwstDatenLaden(engine, path, test::FixturePassword, messages);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Satz[2], c("20"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "AllgMwstDaten, Zeile gültig ab 01.01.2000: MwstSatz1 ist leer. Bitte den "
                                        "Prozentsatz des 10-%-Satzes in der MwSt-Tabelle eintragen.");
    EXPECT_EQ(messages.shown()[0].title, "Laufzeitfehler: 94");
}

} // namespace
} // namespace zelsap::test
