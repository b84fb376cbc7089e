/*
 * Checks the conversion between UTF-8 and Windows-1252 bytes in both directions, a round trip over
 * the bytes 1 to 255, the errors for characters the code page lacks and for malformed UTF-8, and
 * which single characters IstBuchstabe takes for letters.
 */
#include "values/ansi_text.h"
#include "values/runtime_error.h"

#include <gtest/gtest.h>

namespace zelsap::test {

TEST(AnsiText, ConvertsGermanTextAndTheHighBlockBothWays)
{
    const std::string utf8 = "Müller Straße 5 – € 1.234,00 ‰ Œuvre Šárka Ÿ ƒ";
    const std::string bytes = toWindows1252(utf8);
    // The literal is split after \xDF because a hex escape takes every following hex digit, so
    // "\xDFe" would be read as one escape.
    EXPECT_EQ(bytes, "M\xFCller Stra\xDF" "e 5 \x96 \x80 1.234,00 \x89 \x8Cuvre \x8A\xE1rka \x9F \x83");
    EXPECT_EQ(fromWindows1252(bytes), utf8);
}

TEST(AnsiText, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Byte 0 is left out; the loop starts at 1.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    // A byte the table has no character for still maps to a two-byte UTF-8 sequence, which is why
    // the round trip above holds for every byte.
    EXPECT_EQ(fromWindows1252("\x81"), "\xC2\x81");
}

TEST(AnsiText, CharacterOutsideTheCodePageIsNamedInTheError)
{
    // Each text must raise InvalidProcedureCall naming the code page; the last one puts the
    // offending sequence after a plain 'a', so it need not be the first character.
    for (const char* text : {"Łukasz", "Ζ", "日本", "a\xF0\x9F\x98\x80"}) {
        try {
            toWindows1252(text);
            FAIL() << text;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), vb_error::InvalidProcedureCall);
            EXPECT_NE(e.description().find("Windows-1252"), std::string::npos) << e.description();
        }
    }
    try {
        toWindows1252("Pawłowski");
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        // The message names the character itself and its code point.
        EXPECT_EQ(e.description(), "Das Zeichen 'ł' (U+0142) kann im Zeichensatz Windows-1252 nicht dargestellt werden");
    }
}

TEST(AnsiText, MalformedUtf8IsRejected)
{
    // Each string holds bytes that are not well-formed UTF-8, at the start, in the middle or cut
    // off at the end, and each must throw.
    for (const char* text : {"\xFC", "ab\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_THROW(toWindows1252(text), RuntimeError) << text;
}

TEST(AnsiText, IstBuchstabeFollowsTheWindows1252Letters)
{
    struct Case { const char* text; bool letter; };
    const Case cases[] = {
        {"A", true}, {"z", true}, {"Ärger", true}, {"ö", true}, {"ü", true}, {"ß", true},
        {"Š", true}, {"š", true}, {"Œ", true}, {"œ", true}, {"Ž", true}, {"ž", true},
        {"Ÿ", true}, {"ÿ", true}, {"ƒ", true}, {"ª", true}, {"º", true}, {"µ", true}, {"é", true},
        {"1A", false}, {" A", false}, {"", false}, {"-", false}, {"×", false}, {"÷", false},
        {"€", false}, {"„", false}, {"§", false}, {"²", false}, {"˜", false},
        {"Ł", false}, {"Ω", false},
    };
    // Only the first character decides: "1A" and " A" are not letters although they hold one, and
    // the empty text is none.
    for (const Case& c : cases)
        EXPECT_EQ(IstBuchstabe(c.text), c.letter) << "'" << c.text << "'";
}

} // namespace zelsap::test
