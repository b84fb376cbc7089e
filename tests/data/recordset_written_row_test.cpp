// After Update a recordset shows the written row exactly as reading it from
// the table again would: same kinds, same values, whatever the column type.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/database.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <limits>

namespace zelsap::test {
namespace {

class WrittenRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        db = engine.createDatabase(path());
    }

    // The row of the recordset's current record and the same row read anew.
    void expectAsReadBack(Recordset& rs, const std::string& table, const std::string& what)
    {
        Recordset fresh = db.openRecordset("SELECT * FROM " + table + " WHERE Nr = "
                                           + std::to_string(rs.field("Nr").asLong()));
        ASSERT_EQ(fresh.recordCount(), 1) << what;
        for (std::int32_t c = 0; c < rs.fieldCount(); ++c) {
            const Variant shown = rs.field(c);
            const Variant read = fresh.field(c);
            EXPECT_EQ(shown, read) << what << ", field " << rs.fieldName(c) << ": " << test::shown(shown)
                                   << " against " << test::shown(read);
            if (read.kind() == Variant::Kind::Double) {
                EXPECT_EQ(std::signbit(shown.asDouble()), std::signbit(read.asDouble())) << what;
            }
        }
    }

    // Triggers hold a semicolon, which the dialect takes for a second
    // statement: they are made through a connection of their own.
    void rawExecute(const std::string& sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    std::string path() const { return dir + "/WRK1.db"; }

    Engine engine;
    std::string dir;
    Database db;
};

TEST_F(WrittenRowTest, everyValueKindInEveryColumnTypeReadsAsWritten)
{
    // Long → INTEGER, Currency → REAL, Text → TEXT, Date → DATE (numeric),
    // no type at all, and a numeric type of its own.
    db.execute("CREATE TABLE W (Nr Long, I Long, R Currency, T Text(20), D Date, B, N Decimal)");
    const std::vector<std::pair<std::string, Variant>> values = {
        {"Null", Variant::null()},
        {"Long", Variant(std::int32_t{-7})},
        {"Boolean", Variant(true)},
        {"Currency whole", Variant(Currency::fromUnits(350))},
        {"Currency cents", Variant(Currency::parse("20.55"))},
        {"Double", Variant(2.5)},
        {"Double whole", Variant(3.0)},
        {"Double minus zero", Variant(-0.0)},
        {"Double huge", Variant(1e19)},
        {"Double infinite", Variant(std::numeric_limits<double>::infinity())},
        {"Date", Variant(Date::serial(2024, 3, 1))},
        {"Date zero", Variant(Date::fromSerial(0))},
        {"Date of year 1000", Variant(Date::serial(1000, 1, 1))},
        {"Date of year 9999", Variant(Date::serial(9999, 12, 31))},
        {"Date of year 999", Variant(Date::serial(999, 12, 31))},
        {"Text", Variant("Äpfel")},
        {"Text of a number", Variant(" 12 ")},
        {"Text of a real", Variant("1.5e3")},
        {"Text of an ISO date", Variant("2024-07-31")},
        {"Text almost a number", Variant("12a")},
    };
    const std::vector<const char*> columns = {"I", "R", "T", "D", "B", "N"};
    Recordset rs = db.openRecordset("SELECT * FROM W");
    std::int32_t no = 0;
    for (const auto& [what, value] : values) {
        rs.addNew();
        rs.setField("Nr", Variant(++no));
        for (const char* column : columns)
            rs.setField(column, value);
        rs.update();
        rs.setBookmark(rs.lastModified());
        expectAsReadBack(rs, "W", "new row, " + what);

        // One field at a time: from Null to the value, then the same value
        // again (left out of the UPDATE).
        for (const char* column : columns) {
            rs.edit();
            rs.setField(column, Variant::null());
            rs.update();
            for (int time = 1; time <= 2; ++time) {
                rs.edit();
                rs.setField(column, value);
                rs.update();
                expectAsReadBack(rs, "W", what + " in " + column + ", time " + std::to_string(time));
            }
        }
    }
}

TEST_F(WrittenRowTest, whatOnlyTheDatabaseKnowsIsReadBack)
{
    db.execute("CREATE TABLE K (Nr INTEGER PRIMARY KEY, Name Text(20) DEFAULT 'ohne', Zahl Long)");
    db.execute("CREATE TABLE L (Nr Long, Zahl Long, Spur Long)");
    rawExecute("CREATE TRIGGER L_spur AFTER UPDATE ON L BEGIN UPDATE L SET Spur = NEW.Zahl * 2 WHERE rowid = NEW.rowid; END");
    db.execute("INSERT INTO L VALUES (1, 5, NULL)");

    Recordset k = db.openRecordset("SELECT * FROM K");
    k.addNew(); // the key and the default come from the table
    k.setField("Zahl", Variant(std::int32_t{1}));
    k.update();
    k.setBookmark(k.lastModified());
    EXPECT_EQ(k.field("Name"), Variant("ohne"));
    EXPECT_EQ(k.field("Nr"), Variant(std::int32_t{1}));
    k.edit();
    k.setField("Nr", Variant("42")); // a rowid alias takes the text as a number
    k.update();
    expectAsReadBack(k, "K", "key written");
    EXPECT_EQ(k.field("Nr"), Variant(std::int32_t{42}));

    Recordset l = db.openRecordset("SELECT Nr, Zahl, Spur FROM L");
    for (const std::int32_t number : {5, 6}) { // the same value fires the trigger too
        l.edit();
        l.setField("Zahl", Variant(number));
        l.update();
        EXPECT_EQ(l.field("Spur"), Variant(number * 2));
    }

    // A trigger made after the recordset was opened counts as well.
    rawExecute("CREATE TRIGGER K_zahl AFTER UPDATE ON K BEGIN UPDATE K SET Zahl = 99 WHERE rowid = NEW.rowid; END");
    k.edit();
    k.setField("Zahl", Variant(std::int32_t{3}));
    k.update();
    EXPECT_EQ(k.field("Zahl"), Variant(std::int32_t{99}));
}

} // namespace
} // namespace zelsap::test
