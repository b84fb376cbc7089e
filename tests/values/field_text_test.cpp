/*
 * Checks the helpers that read stored field values: Trim and RTrim strip spaces only. One table of
 * stored values checks isPresent, isTrueFlag and codeText against each other for null, empty,
 * blank, numeric text and numbers.
 */
#include "values/field_text.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(FieldText, TrimTakesBlanksOnly)
{
    EXPECT_EQ(Trim("  Huber Anna  "), "Huber Anna");
    EXPECT_EQ(RTrim("  Huber  "), "  Huber");
    EXPECT_EQ(Trim("   "), "");
    // Tabs are not blanks, so they survive.
    EXPECT_EQ(RTrim("\tx\t"), "\tx\t");
}

TEST(FieldText, PresentFlagAndCodeAgreeOnEveryKindOfStoredValue)
{
    struct Case {
        Variant value;
        bool present;
        bool flag;
        const char* code;
    };
    // Numbers, whether stored as text or as numbers, are padded to four digits after any sign, so
    // -5 becomes -0005. Only a non-zero number is a true flag, and a single blank still counts as
    // present.
    const Case cases[] = {
        {Variant::null(), false, false, ""},
        {Variant(), false, false, ""},
        {Variant(""), false, false, ""},
        {Variant(" "), true, false, " "},
        {Variant("815"), true, true, "0815"},
        {Variant(" 7 "), true, true, "0007"},
        {Variant("0"), true, false, "0000"},
        {Variant("12345"), true, true, "12345"},
        {Variant("-5"), true, true, "-0005"},
        {Variant("A12"), true, false, "A12"},
        {Variant(std::int32_t(7)), true, true, "0007"},
        {Variant(std::int32_t(0)), true, false, "0000"},
        {Variant(4711.0), true, true, "4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.kindName());
        EXPECT_EQ(isPresent(c.value), c.present);
        EXPECT_EQ(isTrueFlag(c.value), c.flag);
        EXPECT_EQ(codeText(c.value), c.code);
    }
}

} // namespace
} // namespace zelsap::test
