// Every table of every Access test file against what mdb-export, an
// independent reader on the same library, prints for it.
#include "import/import_error.h"
#include "import/mdb_source.h"
#include "support/imported_file.h"
#include "support/mdb_test_files.h"
#include "support/shell.h"

#include "values/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace zelsap {
namespace {

namespace fs = std::filesystem;
using test::mdbTestData;
using test::shellQuoted;

constexpr char FieldEnd = '\x1f';
constexpr char RowEnd = '\x1e';
constexpr char NullMark = '\x1d'; // mdb-export prints NULL and empty text alike

// Rows of fields as mdb-export prints them, the header row first.
std::vector<std::vector<std::string>> mdbExport(const fs::path& file, const std::string& table)
{
    const std::string command = "env -u MDB_JET3_CHARSET -u MDB_ICONV mdb-export -Q -b hex"
                                " -d $'\\x1f' -R $'\\x1e' -0 $'\\x1d' -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                shellQuoted(file.string()) + " " + shellQuoted(table);
    FILE* pipe = ::popen(("bash -c " + shellQuoted(command)).c_str(), "r");
    std::string out;
    char buffer[65536];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (!pipe || ::pclose(pipe) != 0)
        throw std::runtime_error("mdb-export fehlgeschlagen (Debian-Paket mdbtools): " + command);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line, RowEnd);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, FieldEnd);)
            fields.push_back(cell);
        if (!line.empty() && line.back() == FieldEnd)
            fields.emplace_back();
        rows.push_back(std::move(fields));
    }
    return rows;
}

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

std::string textOf(sqlite3_stmt* row, int column)
{
    const unsigned char* text = sqlite3_column_text(row, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Whether our value equals mdb-export's, after normalising number and date
// formats. Dates libmdb cannot format (before 1900, after about 2700) are
// counted in `unformattable` and checked by their own test.
bool sameValue(JetType type, const std::string& theirs, sqlite3_stmt* row, int column, int& unformattable)
{
    const int storage = sqlite3_column_type(row, column);
    if (theirs == std::string(1, NullMark)) {
        const bool emptyText = storage == SQLITE_TEXT && textOf(row, column).empty();
        const bool emptyBytes = storage == SQLITE_BLOB && sqlite3_column_bytes(row, column) == 0;
        return storage == SQLITE_NULL || emptyText || emptyBytes;
    }
    if (storage == SQLITE_NULL)
        return false;
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long: return storage == SQLITE_INTEGER && std::to_string(sqlite3_column_int64(row, column)) == theirs;
    case JetType::Currency:
        return storage == SQLITE_FLOAT && Currency::fromDouble(sqlite3_column_double(row, column)) == Currency::parse(theirs);
    case JetType::Single:
        return static_cast<float>(sqlite3_column_double(row, column)) == std::stof(theirs);
    case JetType::Double: {
        const double ours = sqlite3_column_double(row, column), other = std::stod(theirs);
        return std::fabs(ours - other) <= 1e-14 * std::fmax(std::fabs(ours), std::fabs(other));
    }
    case JetType::DateTime: {
        if (theirs.size() != 19 || theirs.compare(8, 2, "00") == 0 || theirs < "1900-01-01") {
            ++unformattable;
            return true;
        }
        std::string ours = textOf(row, column);
        if (ours.size() == 10)
            ours += " 00:00:00";
        return ours == theirs;
    }
    case JetType::Binary:
    case JetType::OLE:
        return storage == SQLITE_BLOB && hex(sqlite3_column_blob(row, column), sqlite3_column_bytes(row, column)) == theirs;
    case JetType::Text:
    case JetType::Memo:
    case JetType::Guid:
    case JetType::Numeric:
    case JetType::DateTimeExtended: return storage == SQLITE_TEXT && textOf(row, column) == theirs;
    }
    return false;
}

void compareTable(const fs::path& mdb, const JetTable& table, test::PlainDb& db, int& unformattable)
{
    const auto exported = mdbExport(mdb, table.name);
    ASSERT_FALSE(exported.empty());
    const std::vector<std::string>& header = exported.front();
    ASSERT_EQ(header.size(), table.columns.size());
    sqlite3_stmt* row = db.query("SELECT * FROM \"" + table.name + "\" ORDER BY rowid");
    ASSERT_EQ(sqlite3_column_count(row), static_cast<int>(header.size()));
    for (std::size_t c = 0; c < header.size(); ++c)
        EXPECT_EQ(sqlite3_column_name(row, static_cast<int>(c)), header[c]);
    std::size_t rows = 0;
    for (; sqlite3_step(row) == SQLITE_ROW; ++rows) {
        ASSERT_LT(rows + 1, exported.size()) << "mehr Zeilen als mdb-export";
        const auto& theirs = exported[rows + 1];
        ASSERT_EQ(theirs.size(), header.size()) << "Zeile " << rows + 1;
        for (std::size_t c = 0; c < theirs.size(); ++c)
            EXPECT_TRUE(sameValue(table.columns[c].type, theirs[c], row, static_cast<int>(c), unformattable))
                << table.name << "." << header[c] << " Zeile " << rows + 1 << ": mdb-export " << theirs[c]
                << ", übernommen " << textOf(row, static_cast<int>(c));
    }
    EXPECT_EQ(rows + 1, exported.size()) << table.name;
    EXPECT_EQ(table.statedRows.value_or(-1), static_cast<std::int64_t>(rows)) << table.name;
}

TEST(MdbImport, EveryTableOfEveryTestFileEqualsWhatMdbExportPrints)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    int files = 0, tables = 0, unformattable = 0;
    for (const auto& entry : fs::directory_iterator(mdbTestData())) {
        const fs::path mdb = entry.path();
        if (mdb.extension() != ".mdb" && mdb.extension() != ".accdb")
            continue;
        SCOPED_TRACE(mdb.filename().string());
        ++files;
        test::PlainDb db(test::importedCopy(mdb, "import/vergleich"));
        MdbSource source(mdb.string(), readJetHeader(mdb.string()));
        for (const JetTable& table : source.tables()) {
            ++tables;
            compareTable(mdb, table, db, unformattable);
        }
    }
    EXPECT_EQ(files, 8);
    EXPECT_EQ(tables, 16);
    EXPECT_EQ(unformattable, 8); // the early and late dates of DateTestDatabase.mdb
}

TEST(MdbImport, DatesBefore1900AndInYear9999ComeOutExact)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    test::PlainDb db(test::importedCopy(mdbTestData() / "DateTestDatabase.mdb", "import/daten"));
    const std::vector<std::string> expected = {
        "1|2021-12-02|2021-12-02|2021-12-02", "2|9999-01-01|9999-01-01|9999-01-01",
        "3|1898-01-01|1899-01-01|1900-01-01", "4|0632-01-01|0633-01-01|0634-01-01",
        "5|2021-12-02|2021-12-02|2021-12-02", "6|2021-12-02|2021-12-02|2021-12-02"};
    EXPECT_EQ(db.texts("SELECT IDCol || '|' || DateTimeCol || '|' || DateCol || '|' || TimeCol FROM DateTest "
                       "ORDER BY IDCol"),
              expected);
}

TEST(MdbImport, NothingIsLostOfTextsMemosAndPictures)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    test::PlainDb db(test::importedCopy(mdbTestData() / "nwind.mdb", "import/nwind"));
    // Memo texts whole, pictures of several pages (10,746 bytes each) whole,
    // umlauts of Windows-1252, NULL regions.
    EXPECT_EQ(db.texts("SELECT max(length(Notes)) > 400 FROM Employees"), std::vector<std::string>{"1"});
    EXPECT_EQ(db.texts("SELECT min(length(Picture)) > 10000 FROM Categories"), std::vector<std::string>{"1"});
    EXPECT_EQ(db.texts("SELECT ShipCity FROM \"Umsätze\" WHERE ShipCity LIKE 'M_nchen' LIMIT 1"),
              std::vector<std::string>{"München"});
    EXPECT_EQ(db.texts("SELECT count(*) FROM Customers WHERE Region IS NULL"), std::vector<std::string>{"60"});
    EXPECT_EQ(db.texts("SELECT printf('%.4f', sum(Freight)) FROM Orders"), std::vector<std::string>{"64942.6900"});
}

} // namespace
} // namespace zelsap
