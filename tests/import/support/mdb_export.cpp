/*
 * Checks an imported table value by value against what the mdb-export tool prints for the same
 * Access table. mdbExport runs the tool under bash with its field, row and null markers set to
 * this file's constants, reads the whole output through a pipe and splits it into rows of fields.
 * compareTable steps through the imported rows in rowid order alongside the printed rows. For each
 * value, compared decides whether it is equal, differs for one of the header's known reasons, or
 * fails the test. Counts accumulate in the Comparison passed in.
 */
#include "support/mdb_export.h"

#include "import/table_definition.h"
#include "support/shell.h"
#include "values/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace zelsap::test {

namespace fs = std::filesystem;

namespace {

// Uppercase hex, two digits per byte, high nibble first: the byte 0xA7 gives "A7", and a size of
// zero gives an empty string.
std::string hex(const void* data, int size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<const unsigned char*>(data)[i];
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Of several bytes, which the files' texts do not hold (some hold every
// control character).
const std::string FieldEnd = "\x1f|\x1f";
const std::string RowEnd = "\x1e|\x1e";
const std::string NullMark = "\x1d|\x1d"; // mdb-export prints NULL and empty text alike

// Splits at every occurrence, so n separators yield n+1 parts. An empty text gives one empty part,
// and adjacent separators give an empty part between them.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// {8E39276A-BCA8-4AC4-891E-49911D8438DD}: libmdb leaves out the last
// hyphen; and mdb-export prints a Jet 3 GUID as the hex of that text.
std::string guidAsMdbExportPrints(const std::string& guid, bool jet3)
{
    std::string text = guid;
    // Only a 38-character text with a hyphen at index 24 loses that hyphen; any other text passes
    // through unchanged.
    if (text.size() == 38 && text[24] == '-')
        text.erase(24, 1);
    return jet3 ? hex(text.data(), static_cast<int>(text.size())) : text;
}

std::string textOf(sqlite3_stmt* row, int column)
{
    const unsigned char* text = sqlite3_column_text(row, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Each character outside the Basic Multilingual Plane (four UTF-8 bytes)
// as the two question marks mdb-export prints for its surrogate pair.
std::string withPairsAsQuestionMarks(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xf8) == 0xf0) {
            out += "??";
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whether our value equals mdb-export's, after normalising number and date
// formats; the reason where it differs as mdb-export is known to; nullopt
// when equal.
struct Verdict {
    bool equal = false;
    const char* knownReason = nullptr;
};

// Column properties that mdb-export cannot print are checked before the value is looked at. Such
// columns therefore always count as known differences, even when our value would match.
Verdict compared(const JetColumn& column, const std::string& theirs, sqlite3_stmt* row, int index)
{
    if (column.calculated)
        return {false, CalculatedColumn};
    if (column.type == JetType::DateTimeExtended)
        return {false, ExtendedDate};
    const int storage = sqlite3_column_type(row, index);
    if (column.unknownType)
        return {false, UnknownType};
    // A marked field accepts NULL, empty text or a zero-length blob on our side; any other value
    // is a plain mismatch.
    if (theirs == NullMark) {
        const bool emptyText = storage == SQLITE_TEXT && textOf(row, index).empty();
        const bool emptyBytes = storage == SQLITE_BLOB && sqlite3_column_bytes(row, index) == 0;
        return {storage == SQLITE_NULL || emptyText || emptyBytes};
    }
    if (storage == SQLITE_NULL)
        return {};
    switch (column.type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return {storage == SQLITE_INTEGER && std::to_string(sqlite3_column_int64(row, index)) == theirs};
    case JetType::Currency:
        return {storage == SQLITE_FLOAT &&
                Currency::fromDouble(sqlite3_column_double(row, index)) == Currency::parse(theirs)};
    case JetType::Single: return {static_cast<float>(sqlite3_column_double(row, index)) == std::stof(theirs)};
    case JetType::Double: {
        const double ours = sqlite3_column_double(row, index), other = std::stod(theirs);
        // A relative tolerance of 1e-14 absorbs last-digit differences from printing and parsing.
        // When both values are 0 the bound is 0, so only exact equality passes.
        return {std::fabs(ours - other) <= 1e-14 * std::fmax(std::fabs(ours), std::fabs(other))};
    }
    case JetType::DateTime: {
        // A printed date that is not 19 characters long, has "00" at offset 8 (the day in the
        // requested format), or sorts below the cutoff is put down to the known date problem
        // without looking at ours.
        if (theirs.size() != 19 || theirs.compare(8, 2, "00") == 0 || theirs < "1900-01-01")
            return {false, EarlyOrLateDate};
        std::string ours = textOf(row, index);
        // A stored date of ten characters has no time part, so midnight is appended to match the
        // printed form.
        if (ours.size() == 10)
            ours += " 00:00:00";
        return {ours == theirs};
    }
    case JetType::Binary:
    case JetType::OLE:
        return {storage == SQLITE_BLOB && hex(sqlite3_column_blob(row, index), sqlite3_column_bytes(row, index)) == theirs};
    case JetType::Guid: {
        const std::string ours = textOf(row, index);
        if (ours == theirs)
            return {true};
        // A mismatch counts as GuidForm only when one of the two rewrites of our text explains it;
        // otherwise the reason stays null and the value fails.
        return {false, storage == SQLITE_TEXT && (guidAsMdbExportPrints(ours, false) == theirs ||
                                                  guidAsMdbExportPrints(ours, true) == theirs)
                           ? GuidForm
                           : nullptr};
    }
    case JetType::Text:
    case JetType::Memo:
    case JetType::Numeric: {
        const std::string ours = textOf(row, index);
        if (storage == SQLITE_TEXT && ours == theirs)
            return {true};
        const std::string asPrinted = withPairsAsQuestionMarks(ours);
        // BeyondBmp applies only when our text holds such a character (asPrinted differs from
        // ours) and the rewrite then matches.
        return {false, storage == SQLITE_TEXT && asPrinted != ours && asPrinted == theirs ? BeyondBmp : nullptr};
    }
    case JetType::DateTimeExtended: break;
    }
    return {};
}

// The file in an attachment as mdb-export prints it (hex of what Access
// stores), as hex.
std::string unpackedHex(const std::string& printed)
{
    // Pairs of hex digits become bytes again, and an odd trailing digit is dropped. The result "-"
    // marks content that attachmentContent could not extract; no hex string equals it.
    Bytes stored;
    for (std::size_t i = 0; i + 1 < printed.size(); i += 2)
        stored.push_back(static_cast<unsigned char>(std::stoi(printed.substr(i, 2), nullptr, 16)));
    const std::optional<Bytes> content = attachmentContent(stored);
    return content ? hex(content->data(), static_cast<int>(content->size())) : std::string("-");
}

} // namespace

std::vector<std::vector<std::string>> mdbExport(const fs::path& file, const std::string& table)
{
    const std::string command = "env -u MDB_JET3_CHARSET -u MDB_ICONV mdb-export -Q -b hex"
                                " -d $'\\x1f|\\x1f' -R $'\\x1e|\\x1e' -0 $'\\x1d|\\x1d' -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                shellQuoted(file.string()) + " " + shellQuoted(table) + " 2>/dev/null";
    // The $'...' quoting in the command is a bash feature, and popen alone would run sh, so the
    // command is handed to bash explicitly.
    FILE* pipe = ::popen(("bash -c " + shellQuoted(command)).c_str(), "r");
    std::string out;
    char buffer[65536];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (!pipe || ::pclose(pipe) != 0)
        throw std::runtime_error("mdb-export fehlgeschlagen (Debian-Paket mdbtools): " + command);
    std::vector<std::vector<std::string>> rows;
    // One trailing row end is removed, so splitting does not add an empty last row.
    if (out.size() >= RowEnd.size() && out.compare(out.size() - RowEnd.size(), RowEnd.size(), RowEnd) == 0)
        out.resize(out.size() - RowEnd.size());
    for (const std::string& line : split(out, RowEnd))
        rows.push_back(split(line, FieldEnd));
    return rows;
}

void compareTable(const fs::path& mdb, const JetTable& table, PlainDb& db, Comparison& comparison)
{
    ++comparison.tables;
    const auto exported = mdbExport(mdb, table.nameInFile());
    ASSERT_FALSE(exported.empty()) << table.name;
    const std::vector<std::string>& header = exported.front();
    ASSERT_EQ(header.size(), table.columns.size()) << table.name;
    std::string quotedName;
    // Doubling each double quote keeps a table name with quotes valid inside the quoted SQL
    // identifier.
    for (const char c : table.name)
        quotedName += c == '"' ? std::string("\"\"") : std::string(1, c);
    sqlite3_stmt* row = db.query("SELECT * FROM \"" + quotedName + "\" ORDER BY rowid");
    ASSERT_EQ(sqlite3_column_count(row), static_cast<int>(header.size())) << table.name;
    for (std::size_t c = 0; c < header.size(); ++c)
        EXPECT_EQ(sqlite3_column_name(row, static_cast<int>(c)), header[c]) << table.name;
    const bool attachments = table.valuesOf && table.valuesOf->kind == "Anlagen";
    std::size_t rows = 0;
    for (; sqlite3_step(row) == SQLITE_ROW; ++rows) {
        // Row 0 of the export is the header, so our data row n pairs with exported[n + 1].
        ASSERT_LT(rows + 1, exported.size()) << table.name << ": mehr Zeilen als mdb-export";
        const auto& theirs = exported[rows + 1];
        ASSERT_EQ(theirs.size(), header.size()) << table.name << " Zeile " << rows + 1;
        for (std::size_t c = 0; c < theirs.size(); ++c) {
            Verdict verdict = compared(table.columns[c], theirs[c], row, static_cast<int>(c));
            // An unexplained mismatch in an attachment table's FileData column is retried against
            // the unpacked content before it is reported.
            if (!verdict.equal && !verdict.knownReason && attachments && header[c] == "FileData" &&
                unpackedHex(theirs[c]) == hex(sqlite3_column_blob(row, static_cast<int>(c)),
                                              sqlite3_column_bytes(row, static_cast<int>(c))))
                verdict.knownReason = PackedAttachment;
            if (verdict.equal)
                ++comparison.equalValues;
            else if (verdict.knownReason)
                ++comparison.knownDifferences[verdict.knownReason];
            else
                ADD_FAILURE() << table.name << "." << header[c] << " Zeile " << rows + 1 << ": mdb-export " << theirs[c]
                              << ", übernommen " << textOf(row, static_cast<int>(c));
        }
    }
    comparison.rows += static_cast<std::int64_t>(rows);
    // Equality here shows that mdb-export printed no rows our table lacks.
    EXPECT_EQ(rows + 1, exported.size()) << table.name;
    // A stated row count that differs from the rows read is only counted; it does not fail the
    // test.
    if (table.statedRows && *table.statedRows != static_cast<std::int64_t>(rows))
        ++comparison.staleRowCounts;
}

} // namespace zelsap::test
