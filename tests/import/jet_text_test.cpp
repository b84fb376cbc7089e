#include "import/jet_text.h"
#include "import/table_definition.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelsap::test {
namespace {

std::string decoded(const std::vector<unsigned char>& bytes) { return jet4Text(bytes.data(), bytes.size()); }

TEST(JetText, Utf16AndItsCompressedFormComeOutWhole)
{
    // U+1F600 as the pair D83D DE00, between two a's.
    EXPECT_EQ(decoded({0x61, 0x00, 0x3d, 0xd8, 0x00, 0xde, 0x61, 0x00}), "a\U0001F600a");
    // Compressed: "Mü" in one byte each, then a switch to UTF-16 for the
    // pair and back.
    EXPECT_EQ(decoded({0xff, 0xfe, 'M', 0xfc, 0x00, 0x3d, 0xd8, 0x01, 0xde, 0x00, 'x'}), "Mü\U0001F601x");
    // A lone surrogate is no character; a pair split by the end neither.
    EXPECT_EQ(decoded({0x00, 0xdc, 0x62, 0x00}), "\uFFFDb");
    EXPECT_EQ(decoded({0x62, 0x00, 0x3d, 0xd8}), "b\uFFFD");
    EXPECT_EQ(decoded({0x62, 0x00, 0x3d}), "b"); // an odd last byte
    EXPECT_EQ(decoded({0xac, 0x20}), "€");
}

TEST(JetText, ExtendedDatesAreReadToTheirLastDigit)
{
    const struct {
        const char* stored;
        const char* text;
    } cases[] = {
        {"0000000000000737954:0000000459000000000:7", "2021-06-14 12:45:00"},
        {"0000000000000737954:0000000819123456789:7", "2021-06-14 22:45:12.3456789"},
        {"0000000000000461831:0000000000000000000:7", "1265-06-14"},
        {"0000000000000000000:0000000000000000001:7", "0001-01-01 00:00:00.0000001"},
        {"0000000000003652058:0000000863999999999:7", "9999-12-31 23:59:59.9999999"},
        // Beyond 31.12.9999, a time of 24 hours, no digits, too short.
        {"0000000000003652059:0000000000000000000:7", ""},
        {"0000000000000737954:0000000864000000000:7", ""},
        {"00000000000007379x4:0000000000000000000:7", ""},
        {"0000000000000737954:00000000000", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extendedDateText(c.stored), c.text) << c.stored;
}

TEST(CalculatedValue, TheValueAfterItsHeaderAndDecimalsInTheirOwnForm)
{
    std::vector<unsigned char> field(20, 0);
    field[16] = 8;
    EXPECT_FALSE(calculatedValue(field.data(), field.size()).valid); // says 8, holds 0
    field.resize(31, 0);                                            // Access pads the value
    const CalculatedValue value = calculatedValue(field.data(), field.size());
    ASSERT_TRUE(value.valid);
    EXPECT_EQ(value.bytes, field.data() + 20);
    EXPECT_EQ(value.size, 8u);
    EXPECT_FALSE(calculatedValue(field.data(), 12).valid);

    const struct {
        std::vector<unsigned char> bytes;
        const char* text;
    } decimals[] = {
        {{0x0e, 0, 0x0a, 0, 0, 0, 0, 0, 0xec, 0x04, 0xb0, 0x1f, 0xe7, 0xae, 0, 0}, "19230.7692307692"},
        {{0, 0, 6, 0x80, 0, 0, 0, 0, 0xf8, 0xb4, 0x28, 0x02, 0, 0, 0, 0}, "-36.222200"},
        {{0, 0, 6, 0, 0, 0, 0, 0, 0x0c, 0, 0, 0, 0, 0, 0, 0}, "0.000012"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0"},
        // The largest: 2^96 - 1.
        {{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         "79228162514264337593543950335"},
        {{0, 0, 29, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& d : decimals)
        EXPECT_EQ(calculatedDecimalText(d.bytes.data()), d.text) << d.text;
}

TEST(AttachmentContent, TheFileBehindItsHeaderOrNothingWhenTheFormIsWrong)
{
    // Stored as is (flag 0): header of 20 bytes with its length first.
    std::vector<unsigned char> plain = {0, 0, 0, 0, 25, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0,
                                        't', 0, 'x', 0, 't', 0, 0, 0, 'H', 'a', 'l', 'l', 'o'};
    EXPECT_EQ(attachmentContent(plain), (std::vector<unsigned char>{'H', 'a', 'l', 'l', 'o'}));
    for (const std::vector<unsigned char>& wrong : std::vector<std::vector<unsigned char>>{
             {1, 0, 0, 0, 58, 0, 0, 0, 0x78, 0x5e, 0x13}, // deflated, but cut short
             {0, 0, 0, 0, 4, 0, 0, 0, 99, 0, 0, 0},       // a header longer than the data
             {2, 0, 0, 0, 4, 0, 0, 0, 20, 0, 0, 0},       // an unknown flag
             {1, 0, 0}})
        EXPECT_FALSE(attachmentContent(wrong).has_value());
}

} // namespace
} // namespace zelsap::test
