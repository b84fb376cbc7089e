// What callers rely on when they walk, search and edit a recordset.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/data_source.h"
#include "data/database.h"
#include "data/jet_dialect.h"
#include "data/jet_error.h"
#include "values/regional_settings.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        db = engine.createDatabase(dir + "/WRK1.db");
        db.execute("CREATE TABLE T (Nr Long, Name Text(20), Betrag Currency, Ab Date, Flag YesNo)");
        db.execute("INSERT INTO T VALUES (1, 'Äpfel', 350, '2024-01-01', 1)");
        db.execute("INSERT INTO T VALUES (2, 'Birnen', 20.5, NULL, 0)");
        db.execute("INSERT INTO T VALUES (3, NULL, 0, '2024-03-01', NULL)");
    }

    Engine engine;
    std::string dir;
    Database db;
};

TEST_F(RecordsetTest, navigationAroundBothEnds)
{
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY Nr");
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.eof());
    rs.moveLast();
    EXPECT_EQ(test::shown(rs.field("Nr")), "3");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.moveNext(), RuntimeError);
    rs.movePrevious(); // from EOF back to the last row
    EXPECT_EQ(test::shown(rs.field("Nr")), "3");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());

    Recordset empty = db.openRecordset("SELECT * FROM T WHERE Nr > 99");
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
}

TEST_F(RecordsetTest, fieldsByNameWhateverTheCaseWithTheirKinds)
{
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY Nr");
    EXPECT_EQ(rs.field("nAmE"), Variant("Äpfel"));
    EXPECT_EQ(rs.field("Nr"), Variant(std::int32_t{1}));
    EXPECT_EQ(rs.field("Betrag").asCurrency(), Currency::fromUnits(350));
    EXPECT_EQ(rs.field("AB"), Variant(Date::serial(2024, 1, 1)));
    rs.moveNext();
    EXPECT_TRUE(rs.field("Ab").isNull());
    EXPECT_EQ(rs.field("Betrag").asCurrency(), Currency::parse("20.5"));
    rs.moveNext();
    EXPECT_TRUE(rs.field("Name").isNull());

    Recordset umlaut = db.openRecordset("SELECT Nr AS [NflSchlüsselSumme] FROM T WHERE Nr = 1");
    EXPECT_EQ(umlaut.field("NFLSCHLÜSSELSUMME"), Variant(std::int32_t{1}));
}

TEST_F(RecordsetTest, fieldsFollowTheTextAskedForAndTheColumnsOfTheLastRequery)
{
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY Nr");
    // One buffer holding one name after the other.
    std::string name = "Name";
    EXPECT_EQ(rs.field(name), Variant("Äpfel"));
    name = "Nr";
    EXPECT_EQ(rs.field(name), Variant(std::int32_t{1}));
    name = "NAME";
    EXPECT_EQ(rs.field(name), Variant("Äpfel"));
    name = "Nix";
    EXPECT_THROW(rs.field(name), RuntimeError);

    // The table made anew with its columns the other way round: a requery
    // reads, writes and reads back by the new columns.
    db.execute("CREATE TABLE U (A Long, B Text(5))");
    db.execute("INSERT INTO U VALUES (1, 'b')");
    Recordset u = db.openRecordset("SELECT * FROM U");
    EXPECT_EQ(u.field("A"), Variant(std::int32_t{1}));
    u.edit();
    u.setField("A", Variant(std::int32_t{4}));
    u.update();
    db.execute("DROP TABLE U");
    db.execute("CREATE TABLE U (B Text(5), A Long)");
    db.execute("INSERT INTO U VALUES ('c', 2)");
    u.requery();
    EXPECT_EQ(u.field("A"), Variant(std::int32_t{2}));
    EXPECT_EQ(u.field("B"), Variant("c"));
    u.edit();
    u.setField("A", Variant(std::int32_t{5}));
    u.update();
    EXPECT_EQ(u.field("A"), Variant(std::int32_t{5}));
    EXPECT_EQ(u.field("B"), Variant("c"));
    Recordset check = db.openRecordset("SELECT A, B FROM U");
    EXPECT_EQ(check.field("A"), Variant(std::int32_t{5}));
    EXPECT_EQ(check.field("B"), Variant("c"));
}

TEST_F(RecordsetTest, findFirstWithCriteriaTexts)
{
    Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY Nr");
    struct Case {
        const char* criteria;
        const char* foundNo; // nullptr: no match
    };
    const Case cases[] = {
        {"Nr = 2", "2"},
        {"Betrag = 20.5 AND Nr = 2", "2"},
        {"Betrag = 20.5 AND Nr = 1", nullptr},
        {"Nr = 7 OR Name = 'birnen'", "2"},       // texts compare without regard to case
        {"Name = \"Äpfel\"", "1"},
        {"Name Is Null", "3"},
        {"Not (Nr < 3)", "3"},
        {"Ab >= #2024-02-01#", "3"},
        {"Ab = #03/01/2024#", "3"},
        {"Name <> 'Äpfel'", "2"},                  // Null is neither equal nor unequal
        {"Flag = 1", "1"},
    };
    for (const Case& c : cases) {
        rs.moveFirst();
        rs.findFirst(c.criteria);
        EXPECT_EQ(rs.noMatch(), c.foundNo == nullptr) << c.criteria;
        if (c.foundNo) {
            EXPECT_EQ(test::shown(rs.field("Nr")), c.foundNo) << c.criteria;
        }
    }
    rs.findFirst("Nr = 3");
    rs.findFirst("Nr = 99");
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(test::shown(rs.field("Nr")), "3"); // no match keeps the position
}

TEST_F(RecordsetTest, editAddNewAndBookmarks)
{
    Recordset rs = db.openRecordset("SELECT Nr, Name FROM T WHERE Nr >= 2 ORDER BY Nr");
    ASSERT_TRUE(rs.updatable());
    rs.edit();
    rs.setField("Name", Variant("Quitten"));
    EXPECT_EQ(rs.field("Name"), Variant("Quitten")); // the edit buffer reads back
    rs.update();
    EXPECT_EQ(rs.field("Name"), Variant("Quitten"));

    rs.moveLast();
    rs.moveNext(); // at EOF: a new row must not become current by itself
    rs.addNew();
    rs.setField("Nr", Variant(std::int32_t{4}));
    rs.update();
    EXPECT_TRUE(rs.eof());
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(test::shown(rs.field("Nr")), "4");
    EXPECT_TRUE(rs.field("Name").isNull());
    const Bookmark four = rs.bookmark();
    rs.moveFirst();
    rs.setBookmark(four);
    EXPECT_EQ(test::shown(rs.field("Nr")), "4");

    Recordset check = db.openRecordset("SELECT Nr, Name FROM T ORDER BY Nr");
    EXPECT_EQ(test::dump(check, {"Nr", "Name"}), (std::vector<std::string>{"1|Äpfel", "2|Quitten", "3|Null", "4|Null"}));

    rs.edit();
    rs.setField("Name", Variant("verworfen"));
    rs.cancelUpdate();
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(test::shown(rs.field("Name")), "Quitten");
}

TEST_F(RecordsetTest, textsDifferingOnlyInLiteralsShareOnePreparedStatement)
{
    const TranslatedSql a = translateJetSql("SELECT * FROM T WHERE Nr = 1 AND Ab <= DateValue('01.03.2024')");
    const TranslatedSql b = translateJetSql("SELECT * FROM T WHERE Nr = 27 AND Ab <= DateValue('31.12.2025')");
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_EQ(b.parameters, (std::vector<Variant>{Variant(std::int32_t{27}), Variant("31.12.2025")}));
    // ORDER BY and GROUP BY keep their numbers; DDL keeps its literals.
    EXPECT_NE(translateJetSql("SELECT * FROM T ORDER BY 1").sql, translateJetSql("SELECT * FROM T ORDER BY 2").sql);
    EXPECT_TRUE(translateJetSql("CREATE TABLE X (a Text(20) DEFAULT 'x')").parameters.empty());
}

// One connection answers texts of one shape from one translation: each text
// must still get its own literals, and where literals are not parameters
// (ORDER BY, a crosstab's columns) its own translation.
TEST_F(RecordsetTest, textsOfOneShapeKeepTheirOwnLiterals)
{
    const auto rows = [&](const std::string& sql, const std::vector<std::string>& fields) {
        Recordset rs = db.openRecordset(sql);
        return test::dump(rs, fields);
    };
    using Rows = std::vector<std::string>;
    EXPECT_EQ(rows("SELECT Nr FROM T WHERE Nr = 1 OR Name = 'x'", {"Nr"}), Rows{"1"});
    EXPECT_EQ(rows("SELECT Nr FROM T WHERE Nr = 2.5 OR Name = 'Birnen'", {"Nr"}), Rows{"2"});
    EXPECT_EQ(rows("SELECT Nr FROM T WHERE Nr = 3 OR Name = \"it's\"", {"Nr"}), Rows{"3"});
    EXPECT_EQ(rows("SELECT Nr FROM T WHERE Nr = 0 OR Name = 'Äpfel'''", {"Nr"}), Rows{});
    // The bytes that mark a literal in a shape, written into the text itself,
    // make a shape of their own (a fuzz finding: "2" ran as a byte 1).
    for (const char* mark : {"\x01", "\x03\x01"})
        EXPECT_THROW(rows(std::string("SELECT Nr FROM T WHERE Nr = ") + mark, {"Nr"}), RuntimeError) << mark[0];
    EXPECT_EQ(rows("SELECT Nr FROM T WHERE Nr = 3", {"Nr"}), Rows{"3"});

    EXPECT_EQ(rows("SELECT Nr, Betrag FROM T WHERE Nr > 0 ORDER BY 1", {"Nr"}), (Rows{"1", "2", "3"}));
    EXPECT_EQ(rows("SELECT Nr, Betrag FROM T WHERE Nr > 1 ORDER BY 2", {"Nr"}), (Rows{"3", "2"}));

    EXPECT_EQ(rows("TRANSFORM Count(Nr) SELECT Flag FROM T WHERE Flag = 1 GROUP BY Flag PIVOT Name IN ('Äpfel')",
                   {"Flag", "Äpfel"}),
              Rows{"1|1"});
    EXPECT_EQ(rows("TRANSFORM Count(Nr) SELECT Flag FROM T WHERE Flag = 0 GROUP BY Flag PIVOT Name IN ('Birnen')",
                   {"Flag", "Birnen"}),
              Rows{"0|1"});

    db.execute("UPDATE T SET Betrag = 7 WHERE Nr = 1");
    db.execute("UPDATE T SET Betrag = 8 WHERE Nr = 2");
    EXPECT_EQ(rows("SELECT Betrag FROM T WHERE Nr <= 2 ORDER BY Nr", {"Betrag"}), (Rows{"7", "8"}));
}

TEST_F(RecordsetTest, jetFunctionsFollowTheRegionalSettings)
{
    auto value = [&](const std::string& sql) { return test::shown(db.openRecordset(sql).field("v")); };
    EXPECT_EQ(value("SELECT DateValue('01.03.2024') AS v"), "2024-03-01");
    EXPECT_EQ(value("SELECT DateValue('1.3.24') AS v"), "2024-03-01");
    EXPECT_EQ(value("SELECT DateValue('2024-03-01') AS v"), "2024-03-01");
    {
        RegionalSettings us;
        us.shortDatePattern = "MM/dd/yyyy";
        RegionalSettingsScope scope(us);
        EXPECT_EQ(value("SELECT datevalue('03/01/2024') AS v"), "2024-03-01");
        EXPECT_EQ(value("SELECT COUNT(*) AS v FROM T WHERE Ab = DATEVALUE('03/01/2024')"), "1");
    }
    // Int rounds toward minus infinity, as Jet's does.
    EXPECT_EQ(value("SELECT Int(-2.5) AS v"), "-3");
    EXPECT_EQ(value("SELECT Int(6667.11) AS v"), "6667");
    EXPECT_EQ(value("SELECT Int(NULL) AS v"), "Null");
    EXPECT_EQ(value("SELECT COUNT(*) AS v FROM T WHERE isnull(Name) OR ISNULL(Ab)"), "2");
    // Jet has no comments: "--" is a minus and a minus.
    EXPECT_EQ(value("SELECT Nr AS v FROM T WHERE Nr = 2--1"), "3");
    // A crosstab over texts names its columns by the texts.
    Recordset pivot = db.openRecordset("TRANSFORM Count(Nr) SELECT Flag FROM T WHERE Flag = 1 GROUP BY Flag "
                                       "PIVOT Name IN ('Äpfel', \"O'Brien\")");
    EXPECT_EQ(test::dump(pivot, {"Flag", "Äpfel", "O'Brien"}), std::vector<std::string>{"1|1|0"});
}

TEST_F(RecordsetTest, dataSourcesOfOneDatabaseShareItsConnection)
{
    DataSource first(engine, "BE_Data"), second(engine, "VO_Data1");
    for (DataSource* source : {&first, &second}) {
        source->setDatabaseName(dir + "/WRK1.db");
        source->setConnect("Access;pwd=;");
    }
    first.setRecordSource("SELECT * FROM T WHERE Nr = 1");
    second.setRecordSource("SELECT * FROM T ORDER BY Nr DESC");
    first.refresh();
    second.refresh();
    EXPECT_EQ(first.database().connection(), second.database().connection());
    EXPECT_EQ(test::shown(second.recordset().field("Nr")), "3"); // positioned on the first row

    // A write through one is seen by the other's next refresh.
    first.recordset().edit();
    first.recordset().setField("Nr", Variant(std::int32_t{9}));
    first.recordset().update();
    second.refresh();
    EXPECT_EQ(test::shown(second.recordset().field("Nr")), "9");
}

// A reader on another thread gets a connection of its own, which sees the
// data and cannot change them; the writer waits for it before its first
// write, whichever way that write goes, and only then.
TEST_F(RecordsetTest, aReaderOfItsOwnIsWaitedForBeforeTheFirstWrite)
{
    Database reader = db.openReader();
    EXPECT_NE(reader.connection(), db.connection());
    EXPECT_EQ(reader.openRecordset("SELECT COUNT(*) AS N FROM T").field("N").asLong(), 3);
    EXPECT_THROW(reader.execute("DELETE * FROM T"), RuntimeError);

    for (const bool throughRecordset : {false, true}) {
        int waited = 0;
        Database copy = db; // the wait belongs to the connection, not to one handle of it
        copy.waitBeforeWriting([&] { ++waited; });
        Recordset rs = db.openRecordset("SELECT * FROM T ORDER BY Nr");
        EXPECT_EQ(waited, 0) << "a read waits for nothing";
        if (throughRecordset) {
            rs.edit();
            rs.setField("Name", Variant("Quitten"));
            rs.update();
        } else {
            db.execute("UPDATE T SET Name = 'Quitten' WHERE Nr = 2");
        }
        db.execute("UPDATE T SET Flag = 0");
        EXPECT_EQ(waited, 1);
    }
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

// A data source runs a text of the same shape again on its recordset: the
// rows, the position and the edit state must all be the new query's, and a
// table made anew in between must show its new columns.
TEST_F(RecordsetTest, refreshWithOtherLiteralsStartsAfresh)
{
    DataSource source(engine, "VO_Data1");
    source.setDatabaseName(dir + "/WRK1.db");
    source.setConnect("Access;pwd=;");
    source.setRecordSource("SELECT * FROM T WHERE Nr >= 1 ORDER BY Nr");
    source.refresh();
    Recordset& rs = source.recordset();
    rs.moveLast();
    rs.edit();
    rs.setField("Name", Variant("halb"));
    rs.findFirst("Nr = 99");
    ASSERT_TRUE(rs.noMatch());

    source.setRecordSource("SELECT * FROM T WHERE Nr >= 2 ORDER BY Nr");
    source.refresh();
    EXPECT_FALSE(source.recordset().editing());
    EXPECT_FALSE(source.recordset().noMatch());
    EXPECT_EQ(test::dump(source.recordset(), {"Nr", "Name"}), (std::vector<std::string>{"2|Birnen", "3|Null"}));

    db.execute("DROP TABLE T");
    db.execute("CREATE TABLE T (Nr Long, Neu Date)");
    db.execute("INSERT INTO T VALUES (5, '2024-02-29')");
    source.setRecordSource("SELECT * FROM T WHERE Nr >= 3 ORDER BY Nr");
    source.refresh();
    EXPECT_FALSE(source.recordset().hasField("Name"));
    EXPECT_EQ(source.recordset().field("Neu"), Variant(Date::serial(2024, 2, 29)));

    source.setRecordSource("SELECT * FROM T WHERE Neu <= DateValue('01.03.2024')");
    source.refresh();
    EXPECT_EQ(source.recordset().recordCount(), 1);

    source.setRecordSource("SELECT * FROM T WHERE Neu <= DateValue('nie')"); // fails as it runs
    EXPECT_THROW(source.refresh(), RuntimeError);
    EXPECT_THROW(source.recordset(), RuntimeError); // nothing stale to read
}

} // namespace
} // namespace zelsap::test
