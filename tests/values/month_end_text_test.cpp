/*
 * Checks LetzterMonatsTag, which returns the last day of a date's month and puts today into a zero
 * date passed to it. Also checks TextShorter::TextKuerzen, which cuts text from its end until its
 * print width fits within a given number of millimetres; the width is measured without trailing
 * blanks and rounded half to even. FixedWidths supplies known widths per character and records
 * each text it is given, so the tests can check what was measured.
 */
#include "values/letzter_monatstag.h"
#include "values/text_kuerzen.h"

#include <gtest/gtest.h>

#include <map>

namespace zelsap::test {

TEST(LetzterMonatsTag, LastDayOfTheMonth)
{
    struct Case { Date in; const char* out; };
    // 2000 is a leap year and 1900 is not, so their Februaries end on the 29th and the 28th.
    for (const Case c : {Case{Date::serial(2024, 2, 15), "2024-02-29"}, Case{Date::serial(2023, 2, 15), "2023-02-28"},
                         Case{Date::serial(2024, 12, 10), "2024-12-31"}, Case{Date::serial(2024, 1, 31), "2024-01-31"},
                         Case{Date::serial(2000, 2, 1), "2000-02-29"}, Case{Date::serial(1900, 2, 1), "1900-02-28"}}) {
        Date d = c.in;
        EXPECT_EQ(LetzterMonatsTag(d, Date::serial(2030, 1, 1)).toIso(), c.out);
        EXPECT_EQ(d, c.in) << "a real date stays as it is";
    }
}

TEST(LetzterMonatsTag, ZeroDateBecomesTodayInTheCallersVariable)
{
    Date d;
    EXPECT_EQ(LetzterMonatsTag(d, Date::serial(2024, 2, 10)).toIso(), "2024-02-29");
    EXPECT_EQ(d.toIso(), "2024-02-10");

    Date none;
    // Today is read before and after the call, so the check holds even if midnight passes in
    // between.
    const Date before = Date::today();
    const Date end = LetzterMonatsTag(none);
    EXPECT_TRUE(none == before || none == Date::today());
    EXPECT_EQ(end.month(), none.month());
    // The day after the result is the 1st, which proves the result is the month's last day.
    EXPECT_EQ(end.addDays(1).day(), 1);
}

namespace {

// Every character is 2 mm wide, except "W" (4.6 mm) and "i" (0.9 mm).
class FixedWidths : public TextMeasure {
public:
    double textWidth(const std::string& text) override
    {
        measured.push_back(text);
        double width = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so each character is counted
        // once, whatever its length in bytes.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                width += c == 'W' ? 4.6 : c == 'i' ? 0.9 : 2.0;
        return width;
    }
    std::vector<std::string> measured;
};

} // namespace

TEST(TextKuerzen, CutsFromTheEndUntilTheRoundedWidthFits)
{
    struct Case { const char* text; const char* max; const char* out; int length; };
    // For Huber Maria Theresia at 13 mm, Huber M measures 14 mm, so the cut stops at Huber with
    // its blank, which measures 10 mm. DruckTextLaenge counts the characters kept.
    const Case cases[] = {
        {"Mustermann", "20", "Mustermann", 10},      // 20 mm exactly fits
        {"Mustermann", "19", "Musterman", 9},
        {"Mustermann  ", "20", "Mustermann  ", 12},  // trailing blanks are not measured
        {"Huber Maria Theresia", "13", "Huber ", 6}, // the blank kept, not measured
        {"iii", "2", "ii", 2},                       // 2.7 mm rounds to 3 > 2: cut to "ii" = 1.8 -> 2
        {"W", "1", "W", 1},                          // never below one character
        {"WWW", "1", "W", 1},
        {"", "10", "", 0},
        {"Ärztin Öhler", "6", "Ärz", 3},            // cut by characters, not bytes
    };
    for (const Case& c : cases) {
        FixedWidths measure;
        TextShorter shorter(measure);
        std::string text = c.text;
        shorter.TextKuerzen(text, Currency::parse(c.max));
        EXPECT_EQ(text, c.out) << c.text << " / " << c.max;
        EXPECT_EQ(shorter.DruckTextLaenge, c.length) << c.text;
    }
}

TEST(TextKuerzen, MeasuresWithoutTrailingBlanksAndRoundsHalvesToEven)
{
    FixedWidths measure;
    TextShorter shorter(measure);
    std::string text = "iiiii ";    // 4.5 mm rounds to 4
    // At a limit of 4, the width of 4.5 mm rounds down to 4 and fits, so the text stays as it is
    // and only its trimmed form is measured.
    shorter.TextKuerzen(text, Currency::parse("4"));
    EXPECT_EQ(text, "iiiii ");
    EXPECT_EQ(measure.measured, std::vector<std::string>{"iiiii"});

    std::string wider = "Ab ";
    shorter.TextKuerzen(wider, Currency::parse("3"));
    EXPECT_EQ(wider, "A");
    EXPECT_EQ(measure.measured.back(), "A");
}

} // namespace zelsap::test
