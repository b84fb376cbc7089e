/*
 * Tests fitValue, which turns a value read from an Access file into what a client column of a
 * given kind stores. It also tests the mapping between Jet types, declared SQL types and column
 * kinds. Each table row gives the input, the target kind, the expected stored value and whether
 * the conversion counts as a misfit. The second test lists the inputs on which fitValue throws
 * instead of storing anything.
 */
#include "import/value_fit.h"

#include "import/import_error.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelsap::test {
namespace {

// StoredValue holds NULL as std::monostate.
StoredValue null() { return std::monostate{}; }

TEST(ValueFit, ValuesIntoClientColumns)
{
    // A misfit can still store a value. A date with a time part going into DATE keeps the day and
    // is flagged, while every other misfit here stores NULL.
    const struct {
        const char* what;
        // Currency::fromRaw counts ten-thousandths, as the cases show: 3501234 is 350.1234 and
        // 120000 is exactly 12. So 120001 carries a fraction that an INTEGER cannot keep.
        JetValue value;
        ColumnKind kind;
        StoredValue stored;
        bool misfit;
    } cases[] = {
        {"true as 1", true, ColumnKind::Integer, std::int64_t{1}, false},
        {"false as 0", false, ColumnKind::Integer, std::int64_t{0}, false},
        {"Long", std::int64_t{-70000}, ColumnKind::Integer, std::int64_t{-70000}, false},
        {"Long into text", std::int64_t{4711}, ColumnKind::Text, std::string("4711"), false},
        {"Currency", Currency::fromRaw(3501234), ColumnKind::Real, 350.1234, false},
        {"Currency whole into INTEGER", Currency::fromRaw(120000), ColumnKind::Integer, std::int64_t{12}, false},
        {"Currency with cents into INTEGER", Currency::fromRaw(120001), ColumnKind::Integer, null(), true},
        {"Single as Access shows it", 13.7603f, ColumnKind::Real, 13.7603, false},
        {"Double", 0.1, ColumnKind::Real, 0.1, false},
        {"Double that is no number", std::numeric_limits<double>::quiet_NaN(), ColumnKind::Real, null(), true},
        {"Date", JetDateTime{45000}, ColumnKind::Date, std::string("2023-03-15"), false},
        {"Date with time into DATE keeps the day", JetDateTime{45000.5}, ColumnKind::Date,
         std::string("2023-03-15"), true},
        {"Date with time where times fit", JetDateTime{45000.5}, ColumnKind::DateTime,
         std::string("2023-03-15 12:00:00"), false},
        {"empty text stays text", std::string(), ColumnKind::Text, std::string(), false},
        {"NULL stays NULL", std::monostate{}, ColumnKind::Text, null(), false},
        {"digits into INTEGER", std::string("0815"), ColumnKind::Integer, std::int64_t{815}, false},
        {"letters into INTEGER", std::string("12a"), ColumnKind::Integer, null(), true},
        {"ISO text into DATE", std::string("2024-02-29"), ColumnKind::Date, std::string("2024-02-29"), false},
        {"no day into DATE", std::string("2023-02-29"), ColumnKind::Date, null(), true},
        {"bytes into BLOB", Bytes{0, 1, 255}, ColumnKind::Blob, Bytes{0, 1, 255}, false},
        {"empty bytes stay bytes", Bytes{}, ColumnKind::Blob, Bytes{}, false},
        {"bytes into TEXT", Bytes{65}, ColumnKind::Text, null(), true},
    };
    for (const auto& c : cases) {
        const FittedValue fitted = fitValue(c.value, c.kind);
        EXPECT_EQ(fitted.value, c.stored) << c.what;
        EXPECT_EQ(fitted.misfit, c.misfit) << c.what;
    }
}

TEST(ValueFit, StopsOnNoDateAndOnMoneyARealCannotHold)
{
    // A date serial far out of range throws ImportError whatever the target kind, even TEXT, so
    // there is no text fallback for it.
    EXPECT_THROW(fitValue(JetDateTime{1e300}, ColumnKind::Date), ImportError);
    EXPECT_THROW(fitValue(JetDateTime{1e300}, ColumnKind::Text), ImportError);
    // 922,337,203,685,477.5807: far beyond the 15 digits a REAL keeps.
    EXPECT_THROW(fitValue(Currency::fromRaw(INT64_MAX), ColumnKind::Real), ImportError);
    // The same amount that a REAL cannot hold still goes into TEXT, written out with all four
    // decimal places.
    EXPECT_EQ(fitValue(Currency::fromRaw(INT64_MAX), ColumnKind::Text).value,
              StoredValue(std::string("922337203685477.5807")));
}

TEST(ValueFit, NewColumnsGetTypesFromTheirJetTypes)
{
    EXPECT_EQ(declaredTypeOf(JetType::Boolean), "INTEGER");
    EXPECT_EQ(declaredTypeOf(JetType::Currency), "REAL");
    EXPECT_EQ(declaredTypeOf(JetType::DateTime), "DATETIME");
    EXPECT_EQ(declaredTypeOf(JetType::Memo), "TEXT");
    EXPECT_EQ(declaredTypeOf(JetType::OLE), "BLOB");
    EXPECT_EQ(kindOfDeclared("DATE"), ColumnKind::Date);
    // kindOfDeclared also accepts lower-case type names.
    EXPECT_EQ(kindOfDeclared("real"), ColumnKind::Real);
}

} // namespace
} // namespace zelsap::test
