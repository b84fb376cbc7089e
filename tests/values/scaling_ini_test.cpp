/*
 * Checks IniLesen, which reads one value from an INI file, iniDateiPath, which places
 * RDN-Settings.ini in a folder, and the form scaling built on them. ComputeSkalierFaktor turns the
 * screen width, the Skalieren switch and the SkFaktor step into an optional factor, and
 * FindSkalierFaktor reads both settings from a file. LimitSkalierFaktor caps the factor to the
 * screen, and scaledFont enlarges a control's font.
 */
#include "values/form_skalieren.h"
#include "values/ini_lesen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

std::string iniFile(const std::string& name, const std::string& content)
{
    // Files go under the scratch folder, and binary mode keeps the CRLF line ends exactly as
    // written.
    const std::filesystem::path dir = std::filesystem::path(ZELSAP_TEST_TMP) / "ini";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

} // namespace

TEST(IniLesen, ReadsLikeThePrivateProfileReader)
{
    const std::string path = iniFile("lesen.ini",
                                     "; Kommentar\r\n"
                                     "[Section1]\r\n"
                                     "Skalieren=1\r\n"
                                     "  [ section2 ]  \r\n"
                                     "  skfaktor =  5  \r\n"
                                     "Pfad=\"C:\\Programme\\RDN\"\r\n"
                                     "Lang=123456789012345678901234567890123456789\r\n"
                                     "Umlaut=Größe\r\n"
                                     "Leer=\r\n"
                                     "OhneGleich\r\n"
                                     "[Section1]\r\n"
                                     "Zweiter=ja\r\n");
    struct Case { const char* section; const char* key; const char* value; };
    // Names match without regard to case. Blanks around brackets, keys and values are dropped, as
    // are surrounding quotes, and values are cut to 31 characters. A key with an empty value or
    // without an equals sign reads as empty. Only the first section of a name is searched, so
    // Zweiter in the repeated Section1 is not found.
    const Case cases[] = {
        {"Section1", "Skalieren", "1"},
        {"SECTION1", "SKALIEREN", "1"},
        {"Section2", "SkFaktor", "5"},
        {"Section2", "Pfad", "C:\\Programme\\RDN"},
        {"Section2", "Lang", "1234567890123456789012345678901"},
        {"Section2", "Umlaut", "Größe"},
        {"Section2", "Leer", ""},
        {"Section2", "OhneGleich", ""},
        {"Section2", "Skalieren", ""},
        {"Section3", "Skalieren", ""},
        {"Section1", "Zweiter", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniLesen(path, c.section, c.key), c.value) << c.section << "/" << c.key;
    // A missing file or an empty path gives empty text, not an error.
    EXPECT_EQ(IniLesen(path + ".fehlt", "Section1", "Skalieren"), "");
    EXPECT_EQ(IniLesen("", "Section1", "Skalieren"), "");
}

TEST(IniLesen, Windows1252FileAndLongUmlautsCountByCharacters)
{
    // The Windows-1252 bytes come back as UTF-8. The 31-character cut counts characters, so 34
    // one-byte letters give 31 letters of two bytes each.
    const std::string path = iniFile("ansi.ini", "[A]\nName=M\xFCller\nLang=\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                                                 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                                                 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\n");
    EXPECT_EQ(IniLesen(path, "a", "name"), "Müller");
    std::string expected;
    for (int i = 0; i < 31; ++i)
        expected += "Ä";
    EXPECT_EQ(IniLesen(path, "A", "Lang"), expected);
}

// An editor may put the UTF-8 mark before text that is still Windows-1252.
TEST(IniLesen, ByteOrderMarkBeforeWindows1252Text)
{
    const std::string path = iniFile("bom_ansi.ini", "\xEF\xBB\xBF[Allgemein]\nSkFaktor=\xE4\xF6\xFC 1,3\n");
    EXPECT_EQ(IniLesen(path, "Allgemein", "SkFaktor"), "äöü 1,3");
}

TEST(IniLesen, PathFromTheProfileFolder)
{
    // The profile folder is used when it is given. A null or empty one falls back to the second
    // folder, whose trailing slash is not doubled, and without either folder the path is empty.
    EXPECT_EQ(iniDateiPath("/home/profil", "/home/anna"), "/home/profil/RDN-Settings.ini");
    EXPECT_EQ(iniDateiPath(nullptr, "/home/anna"), "/home/anna/RDN-Settings.ini");
    EXPECT_EQ(iniDateiPath("", "/home/anna/"), "/home/anna/RDN-Settings.ini");
    EXPECT_EQ(iniDateiPath(nullptr, nullptr), "");
}

TEST(FormSkalieren, FactorFromScreenWidthAndSettings)
{
    struct Case { int width; const char* scaling; const char* skFactor; float factor; };
    // Each expected factor follows from the whole step k noted beside its case. Steps with a
    // fraction, including one written with a decimal comma, are rounded to whole steps first, and
    // a Skalieren value of ja also turns scaling on.
    const Case cases[] = {
        {1024, "1", "3", 2.0f},    // k = 10
        {1280, "1", "1", 1.2f},    // k = 2
        {1152, "1", "5", 1.5f},    // other widths keep k
        {1152, "1", "25", 1.25f},
        {1152, "1", "20", 1.2f},
        {1600, "1", "16", 1.2f},   // k = 20 -> "1,20"
        {1600, "1", "8", 2.0f},    // k = 10
        {1024, "1", "10", 2.0f},
        {1920, "1", "10", 2.0f},
        {1152, "ja", "0", 1.0f},   // step 0: "1,0"
        {1152, "1", "", 1.0f},     // an empty step reads as 0
        // Steps with a fraction are rounded to whole steps.
        {1024, "1", "1", 1.3f},    // 3.33 -> 3
        {1024, "1", "2", 1.7f},    // 6.67 -> 7
        {1024, "1", "4", 1.13f},   // 13.33 -> 13
        {1920, "1", "1", 1.1f},    // 1.25 -> 1
        {1920, "1", "2", 1.3f},    // 2.5 -> 3
        {1152, "1", "2,5", 1.3f},
    };
    for (const Case& c : cases) {
        const auto factor = ComputeSkalierFaktor(c.width, c.scaling, c.skFactor);
        ASSERT_TRUE(factor.has_value()) << c.width << " " << c.skFactor;
        EXPECT_FLOAT_EQ(*factor, c.factor) << c.width << " " << c.skFactor;
    }
}

TEST(FormSkalieren, NoScalingWhenSwitchedOffOn800OrWithAnUnusableStep)
{
    struct Case { int width; const char* scaling; const char* skFactor; };
    // A screen 800 wide, a Skalieren of 0 or empty, and a step that is not a plain non-negative
    // number each give no factor.
    for (const Case c : {Case{800, "1", "10"}, Case{800, "1", "3"}, Case{1024, "0", "3"}, Case{1024, "", "3"},
                         Case{1024, "1", "abc"}, Case{1024, "1", "-2"}, Case{1024, "1", "3x"}})
        EXPECT_FALSE(ComputeSkalierFaktor(c.width, c.scaling, c.skFactor).has_value())
            << c.width << " '" << c.scaling << "' '" << c.skFactor << "'";
}

TEST(FormSkalieren, ReadsTheSettingsFromTheIniFile)
{
    const std::string on = iniFile("an.ini", "[Section1]\nSkalieren=1\n[Section2]\nSkFaktor=3\n");
    const std::string off = iniFile("aus.ini", "[Section1]\nSkalieren=0\n[Section2]\nSkFaktor=3\n");
    // Skalieren is read from Section1 and SkFaktor from Section2, and a missing file means no
    // scaling.
    EXPECT_FLOAT_EQ(*FindSkalierFaktor(1024, on), 2.0f);
    EXPECT_FALSE(FindSkalierFaktor(800, on).has_value());
    EXPECT_FALSE(FindSkalierFaktor(1024, off).has_value());
    EXPECT_FALSE(FindSkalierFaktor(1024, on + ".fehlt").has_value());
    EXPECT_EQ(BildschirmAufloesungText(1024, 768), "1024 X 768");
}

// The 620 x 441 form with a 10 x 40 frame: the factor asked for where it
// fits, else the largest that fits, but never below the design size.
TEST(FormSkalieren, TheFactorKeepsTheFormOnTheScreen)
{
    // 620 x 2 = 1240 fits in 1920 - 10 and 441 x 2 = 882 fits in 1160 - 40, so 2.0 stays. Where
    // the factor does not fit, the fitting ratio is cut to two decimals, not rounded, and a screen
    // smaller than the form still gets 1.0.
    EXPECT_EQ(LimitSkalierFaktor(2.0f, 620, 441, 10, 40, 1920, 1160), 2.0f);
    EXPECT_EQ(LimitSkalierFaktor(1.2f, 620, 441, 10, 40, 1024, 740), 1.2f);
    EXPECT_FLOAT_EQ(LimitSkalierFaktor(2.0f, 620, 441, 10, 40, 1024, 740), 1.58f); // 700 / 441 = 1.587
    EXPECT_FLOAT_EQ(LimitSkalierFaktor(2.0f, 620, 441, 10, 40, 1024, 1160), 1.63f); // 1014 / 620 = 1.635
    EXPECT_EQ(LimitSkalierFaktor(1.5f, 620, 441, 10, 40, 600, 400), 1.0f);
}

TEST(FormSkalieren, SmallFontsTakesTheFormsFontBeforeItIsEnlarged)
{
    // Small Fonts is replaced by the form's font before the size is scaled, 6 x 1.5 = 9; other
    // fonts keep their name, 8 x 1.25 = 10.
    const Font small = scaledFont({"Small Fonts", 6}, "MS Sans Serif", 1.5f);
    EXPECT_EQ(small.name, "MS Sans Serif");
    EXPECT_DOUBLE_EQ(small.size, 9.0);
    const Font arial = scaledFont({"Arial", 8}, "MS Sans Serif", 1.25f);
    EXPECT_EQ(arial.name, "Arial");
    EXPECT_DOUBLE_EQ(arial.size, 10.0);
}

} // namespace zelsap::test
