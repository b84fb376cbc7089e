/*
 * Reads parts of Access's stored layouts from raw bytes: a table definition's column headers, a
 * calculated field's value, an attachment's content, and a calculated decimal as text. Functions
 * given a size check it and return an empty result rather than read past it.
 */
#include "import/table_definition.h"

#include "import/little_endian.h"

#include <zlib.h>

#include <cstddef>

namespace zelsap {

namespace {

std::uint32_t little32(const unsigned char* p, int bytes) { return static_cast<std::uint32_t>(littleEndian(p, bytes)); }

constexpr std::size_t ColumnCountOffset = 0x2d;
constexpr std::size_t RealIndexCountOffset = 0x33;
constexpr std::size_t ColumnsOffset = 0x3f;
constexpr std::size_t RealIndexSize = 12;
constexpr std::size_t ColumnSize = 25;
constexpr std::size_t NumberOffset = 5;
constexpr std::size_t ComplexIdOffset = 11;
constexpr std::size_t ExtendedFlagsOffset = 16;
constexpr unsigned char CalculatedFlags = 0xc0;
constexpr int ComplexType = 0x12;

// What follows the 16 bytes of a calculated value's header: its length.
constexpr std::size_t CalculatedLengthOffset = 16;
constexpr std::size_t CalculatedHeaderSize = 20;

} // namespace

std::vector<StoredColumn> storedColumns(const std::vector<unsigned char>& definition)
{
    std::vector<StoredColumn> columns;
    if (definition.size() < ColumnsOffset)
        return columns;
    // Column headers follow the real index entries: with 2 real indexes the first starts at 0x3f +
    // 24 = 87.
    const std::size_t count = little32(definition.data() + ColumnCountOffset, 2);
    const std::uint64_t realIndexes = little32(definition.data() + RealIndexCountOffset, 4);
    const std::uint64_t first = ColumnsOffset + realIndexes * RealIndexSize;
    for (std::size_t c = 0; c < count; ++c) {
        const std::uint64_t at = first + c * ColumnSize;
        // A header running past the definition ends the list, so a damaged count yields fewer
        // columns.
        if (at + ColumnSize > definition.size())
            break;
        const unsigned char* header = definition.data() + at;
        StoredColumn column;
        column.type = header[0];
        column.number = static_cast<int>(little32(header + NumberOffset, 2));
        column.calculated = (header[ExtendedFlagsOffset] & CalculatedFlags) != 0;
        // complexId is set only for ComplexType columns.
        if (column.type == ComplexType)
            column.complexId = little32(header + ComplexIdOffset, 4);
        columns.push_back(column);
    }
    return columns;
}

CalculatedValue calculatedValue(const unsigned char* field, std::size_t size)
{
    if (size < CalculatedHeaderSize)
        return {};
    const std::size_t length = little32(field + CalculatedLengthOffset, 4);
    // size is at least CalculatedHeaderSize here, so this cannot wrap; with size 28, length 8 fits
    // and 9 is rejected.
    if (length > size - CalculatedHeaderSize)
        return {};
    return {field + CalculatedHeaderSize, length, true};
}

std::optional<std::vector<unsigned char>> attachmentContent(const std::vector<unsigned char>& stored)
{
    constexpr std::size_t Prefix = 8;
    // Far beyond any attachment Access takes (its files hold 2 GB in all).
    constexpr std::size_t Largest = std::size_t{1} << 31;
    if (stored.size() < Prefix)
        return std::nullopt;
    // Flag 0 means the data follows the 8-byte prefix as is; flag 1 means it is zlib-compressed
    // and must inflate to exactly length bytes.
    const std::uint32_t flag = little32(stored.data(), 4);
    const std::size_t length = little32(stored.data() + 4, 4);
    std::vector<unsigned char> data;
    if (flag == 0) {
        data.assign(stored.begin() + Prefix, stored.end());
    } else if (flag == 1 && length <= Largest) {
        data.resize(length);
        uLongf inflated = static_cast<uLongf>(length);
        if (uncompress(data.data(), &inflated, stored.data() + Prefix, static_cast<uLong>(stored.size() - Prefix)) !=
                Z_OK ||
            inflated != length)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The data opens with its own header length; a length below 12 or past the data is rejected,
    // and the content follows the header.
    if (data.size() < 4)
        return std::nullopt;
    const std::size_t header = little32(data.data(), 4);
    if (header < 12 || header > data.size())
        return std::nullopt;
    return std::vector<unsigned char>(data.begin() + static_cast<std::ptrdiff_t>(header), data.end());
}

std::string calculatedDecimalText(const unsigned char* value)
{
    // Beyond 28 digits after the point the text is empty.
    const unsigned scale = value[2];
    if (scale > 28)
        return {};
    const bool negative = (value[3] & 0x80) != 0;
    // Most significant word first; divided by ten a word at a time.
    std::uint32_t words[3] = {little32(value + 4, 4), little32(value + 12, 4), little32(value + 8, 4)};
    std::string digits;
    // Each pass divides the three words by ten, carrying the remainder down; that remainder is the
    // next digit from the right.
    do {
        std::uint64_t rest = 0;
        for (std::uint32_t& word : words) {
            const std::uint64_t part = rest << 32 | word;
            word = static_cast<std::uint32_t>(part / 10);
            rest = part % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + rest));
    } while (words[0] != 0 || words[1] != 0 || words[2] != 0);
    // Pads so a digit precedes the point: 5 with scale 3 becomes 0005, then 0.005.
    if (digits.size() <= scale)
        digits.insert(0, scale + 1 - digits.size(), '0');
    if (scale > 0)
        digits.insert(digits.size() - scale, 1, '.');
    return (negative ? "-" : "") + digits;
}

} // namespace zelsap
