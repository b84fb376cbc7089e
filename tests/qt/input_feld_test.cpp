#include "qt/widgets/input_feld.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(InputFeld, ValueOfWhatIsTyped)
{
    struct Case {
        const char* getippt;
        const char* wert;
        bool leer;
        Date datum; // zero: no month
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
        InputFeld feld;
        QTest::keyClicks(&feld, QString::fromUtf8(c.getippt));
        EXPECT_EQ(feld.wert(), c.wert) << c.getippt;
        EXPECT_EQ(feld.isEmpty(), c.leer) << c.getippt;
        EXPECT_EQ(feld.datum().value_or(Date()), c.datum) << c.getippt;
    }
}

TEST(InputFeld, TakesAtMostSevenDigitsAndDots)
{
    InputFeld feld;
    QTest::keyClicks(&feld, "-1a2,.2024 99");
    EXPECT_EQ(feld.text().toStdString(), "12.2024");
    feld.empty();
    EXPECT_TRUE(feld.isEmpty());
    EXPECT_EQ(feld.wert(), "");
}

TEST(InputFeld, BackgroundIsTheButtonFace)
{
    InputFeld feld;
    EXPECT_EQ(feld.palette().color(QPalette::Base), feld.palette().color(QPalette::Button));
}

} // namespace
} // namespace zelsap::test
