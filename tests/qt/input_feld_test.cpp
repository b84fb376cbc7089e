/*
 * Types into InputFeld with simulated keys and checks the text it keeps, whether it counts as
 * empty, which month it parses, and its background colour.
 */
#include "qt/widgets/input_feld.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(InputFeld, ValueOfWhatIsTyped)
{
    // Rows give typed keys, the resulting text, emptiness and the month's first day, or a default
    // Date when no valid month results. "0" counts as empty like ""; "0124" gets a dot after the
    // month; month 13, month 00 and a one-digit year give no date.
    struct Case {
        const char* typed;
        const char* value;
        bool leer;
        Date date; // zero: no month
    } cases[] = {
        {"", "", true, {}},
        {"0", "0", true, {}},
        {"01.24", "01.24", false, Date::serial(2024, 1, 1)},
        {"2.24", "2.24", false, Date::serial(2024, 2, 1)},
        {"0124", "01.24", false, Date::serial(2024, 1, 1)},
        {"122029", "12.2029", false, Date::serial(2029, 12, 1)},
        {"12.1999", "12.1999", false, Date::serial(1999, 12, 1)},
        {"13.24", "13.24", false, {}},
        {"00.24", "00.24", false, {}},
        {"01.2", "01.2", false, {}},
    };
    for (const Case& c : cases) {
        InputFeld field;
        QTest::keyClicks(&field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.value(), c.value) << c.typed;
        EXPECT_EQ(field.isEmpty(), c.leer) << c.typed;
        EXPECT_EQ(field.date().value_or(Date()), c.date) << c.typed;
    }
}

TEST(InputFeld, TakesAtMostSevenDigitsAndDots)
{
    InputFeld field;
    // Minus, letters, comma and space are dropped; the remaining "12.2024" fills seven characters,
    // so the trailing "99" is refused.
    QTest::keyClicks(&field, "-1a2,.2024 99");
    EXPECT_EQ(field.text().toStdString(), "12.2024");
    field.empty();
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.value(), "");
}

TEST(InputFeld, BackgroundIsTheButtonFace)
{
    InputFeld field;
    EXPECT_EQ(field.palette().color(QPalette::Base), field.palette().color(QPalette::Button));
}

} // namespace
} // namespace zelsap::test
