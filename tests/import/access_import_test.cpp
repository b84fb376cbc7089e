// The import's writer fed from scripted tables: the client schema's types,
// the report of what is missing or does not fit, and that nothing is left
// behind when it stops.
#include "import/access_import.h"

#include "data/client_connection.h"
#include "import/import_error.h"
#include "import/mdb_source.h"
#include "support/files.h"
#include "support/imported_file.h"
#include "support/jet_header_edit.h"
#include "support/mdb_test_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// ImportSource fed from memory. tables() returns copies of the table definitions in `content`
// order, and readRows calls back once per scripted row of the table with that name. An unknown
// name gives no rows.
class ScriptedSource : public ImportSource {
public:
    struct Table {
        JetTable table;
        std::vector<std::vector<JetValue>> rows;
    };
    std::vector<Table> content;

    std::vector<JetTable> tables() override
    {
        std::vector<JetTable> out;
        for (const Table& t : content)
            out.push_back(t.table);
        return out;
    }
    void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) override
    {
        for (const Table& t : content)
            if (t.table.name == table.name)
                for (const auto& values : t.rows)
                    row(values);
    }
};

// Stops the import once `afterTables` tables are in.
class CountingObserver : public ImportObserver {
public:
    // The default of -1 never cancels.
    explicit CountingObserver(int afterTables = -1) : stopAfter_(afterTables) {}
    void tableImported(const std::string& table, std::int64_t rows) override { done.emplace_back(table, rows); }
    // With stopAfter_ at 1, cancelled() turns true right after the first tableImported call. It
    // stays true from then on, because `done` only grows.
    bool cancelled() override { return stopAfter_ >= 0 && static_cast<int>(done.size()) >= stopAfter_; }
    std::vector<std::pair<std::string, std::int64_t>> done;

private:
    int stopAfter_;
};

// Posten with a wage code column kept as Long by an old client, a column of
// its own, a Boolean where the schema has text, and no VAT code column.
ScriptedSource itemAndMore()
{
    ScriptedSource source;
    source.content.push_back({{"allgpostendaten",
                               {{"PoNr", JetType::Long},
                                {"PoKurzBezeich", JetType::Text},
                                {"Lohncode", JetType::Long},
                                {"PoNotiz", JetType::Memo},
                                {"PoAktiv", JetType::Boolean}},
                               2},
                              {{std::int64_t{3}, std::string("Hauptmiete"), std::int64_t{815}, std::string(), true},
                               {std::int64_t{4}, std::string("Lift"), std::monostate{}, std::monostate{}, false}}});
    source.content.push_back({{"Vorschreibungen",
                               {{"VoPoObjNr", JetType::Long},
                                {"VoPoBeNr", JetType::Integer},
                                {"VoPoNr", JetType::Integer},
                                {"VoPoBetrag", JetType::Currency},
                                {"VoPoAbDatum", JetType::DateTime},
                                {"VoPoBisDatum", JetType::Text}},
                               {}},
                              {{std::int64_t{105}, std::int64_t{12}, std::int64_t{3}, Currency::fromRaw(3500001),
                                JetDateTime{38353.5}, std::string("2005-12-31")},
                               {std::int64_t{105}, std::int64_t{12}, std::int64_t{3}, Currency::fromRaw(-125000),
                                JetDateTime{38353}, std::string("31.12.2005")}}});
    // Notizen is the one table of the three that is outside the client schema. It is still
    // imported unless onlyClientTables is set.
    source.content.push_back({{"Notizen", {{"Text", JetType::Memo}, {"Bild", JetType::OLE}}, 1},
                              {{std::string("Grüße"), Bytes{0, 1, 2}}}});
    return source;
}

TEST(AccessImport, ClientTablesGetTheSchemaAndTheReportNamesWhatIsMissingOrDoesNotFit)
{
    const fs::path dir = test::freshFolder("import/bericht");
    ScriptedSource source = itemAndMore();
    CountingObserver observer;
    const ImportReport report = importTables(source, (dir / "neu.db").string(), {databasePassword()}, observer);

    // Only the target file remains in the folder, with nothing else written beside it.
    EXPECT_EQ(test::filesIn(dir), std::vector<std::string>{"neu.db"});
    EXPECT_EQ(observer.done.size(), 3u);
    // The total is 2 + 2 + 1 = 5 rows over the three tables.
    EXPECT_EQ(report.totalRows(), 5);
    EXPECT_FALSE(report.usable());
    // ObjDaten is absent from the source and is reported missing. Vorschreibungen is present and
    // is not.
    EXPECT_NE(std::find(report.missingTables.begin(), report.missingTables.end(), "ObjDaten"),
              report.missingTables.end());
    EXPECT_EQ(std::count(report.missingTables.begin(), report.missingTables.end(), "Vorschreibungen"), 0);
    ASSERT_EQ(report.missingColumns.size(), 2u);
    // The missing column is named with the schema's spelling AllgPostenDaten, although the source
    // wrote allgpostendaten.
    EXPECT_EQ(report.missingColumns[0].table + "." + report.missingColumns[0].column, "AllgPostenDaten.PoMwstProz");
    EXPECT_EQ(report.missingColumns[1].column, "VoPoMwstProzent");
    ASSERT_EQ(report.misfits.size(), 2u);
    EXPECT_EQ(report.misfits[0].column, "VoPoAbDatum"); // a time of day
    EXPECT_EQ(report.misfits[0].count, 1);
    EXPECT_EQ(report.misfits[0].firstRow, 1);
    EXPECT_EQ(report.misfits[1].column, "VoPoBisDatum"); // not an ISO date
    EXPECT_EQ(report.misfits[1].firstRow, 2);
    EXPECT_FALSE(reportLines(report).empty());

    test::PlainDb db(dir / "neu.db");
    EXPECT_EQ(db.texts("SELECT PoNr || '|' || quote(Lohncode) || '|' || quote(PoNotiz) || '|' || PoAktiv "
                       "FROM AllgPostenDaten ORDER BY PoNr"),
              (std::vector<std::string>{"3|'815'|''|1", "4|NULL|NULL|0"}));
    EXPECT_EQ(db.texts("SELECT quote(VoPoBetrag) || '|' || quote(VoPoAbDatum) || '|' || quote(VoPoBisDatum) "
                       "FROM Vorschreibungen ORDER BY rowid"),
              (std::vector<std::string>{"350.0001|'2005-01-01'|'2005-12-31'", "-12.5|'2005-01-01'|NULL"}));
    EXPECT_EQ(db.texts("SELECT Text || '|' || hex(Bild) || '|' || typeof(Bild) FROM Notizen"),
              std::vector<std::string>{"Grüße|000102|blob"});
}

TEST(AccessImport, OnlyClientTablesLeavesTheOthersOut)
{
    const fs::path dir = test::freshFolder("import/nur_mandant");
    ScriptedSource source = itemAndMore();
    CountingObserver observer;
    ImportOptions options{databasePassword()};
    options.onlyClientTables = true;
    const ImportReport report = importTables(source, (dir / "neu.db").string(), options, observer);
    // Notizen is dropped because it is the only scripted table outside the client schema.
    EXPECT_EQ(report.skippedTables, std::vector<std::string>{"Notizen"});
    test::PlainDb db(dir / "neu.db");
    EXPECT_EQ(db.texts("SELECT count(*) FROM sqlite_master WHERE name = 'Notizen'"), std::vector<std::string>{"0"});
}

TEST(AccessImport, StopsWithoutLeavingAnythingBehind)
{
    const struct {
        const char* what;
        std::function<void(ScriptedSource&)> spoil;
        int stopAfter;
        const char* message;
    } cases[] = {
        {"cancelled after the first table", [](ScriptedSource&) {}, 1, "abgebrochen"},
        {"a number that is no date",
         [](ScriptedSource& s) { s.content[1].rows[1][4] = JetDateTime{1e300}; }, -1,
         "Tabelle „Vorschreibungen“, Zeile 2, Spalte „VoPoAbDatum“"},
        {"a key that must not be empty",
         [](ScriptedSource& s) { s.content[0].rows[1][0] = std::monostate{}; }, -1,
         "Tabelle „allgpostendaten“, Zeile 2"},
    };
    for (const auto& c : cases) {
        const fs::path dir = test::freshFolder("import/halt");
        ScriptedSource source = itemAndMore();
        // Each case spoils its own fresh copy of the scripted tables before importing, so no case
        // affects another.
        c.spoil(source);
        CountingObserver observer(c.stopAfter);
        try {
            importTables(source, (dir / "neu.db").string(), {databasePassword()}, observer);
            // Reaching this line means the import finished without throwing.
            ADD_FAILURE() << c.what << ": kein Fehler";
        } catch (const ImportError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
        // Whether the import was cancelled or failed, the folder must be left empty.
        EXPECT_TRUE(test::filesIn(dir).empty()) << c.what;
    }
}

// Access keeps a table's row count up to date only when it closes the file
// cleanly: the rows read are taken over, a differing count is told.
TEST(AccessImport, AStatedRowCountThatDiffersIsToldAndTheRowsReadAreKept)
{
    // Both 0 and 2 differ from the single row that Notizen holds, so each must give the same
    // warning.
    for (const std::int64_t stated : {0, 2}) {
        const fs::path dir = test::freshFolder("import/zeilenzahl");
        ScriptedSource source = itemAndMore();
        // content[2] is Notizen, in the order set by itemAndMore.
        source.content[2].table.statedRows = stated;
        CountingObserver observer;
        const ImportReport report = importTables(source, (dir / "neu.db").string(), {databasePassword()}, observer);
        EXPECT_EQ(report.warnings, std::vector<std::string>{"Tabelle „Notizen“: laut Datei " + std::to_string(stated) +
                                                            " Zeilen, gelesen und übernommen 1 (die Zahl in der "
                                                            "Datei ist veraltet oder Zeilen sind beschädigt)"});
        EXPECT_FALSE(report.usable());
        test::PlainDb db(dir / "neu.db");
        EXPECT_EQ(db.texts("SELECT count(*) FROM Notizen"), std::vector<std::string>{"1"});
    }
}

TEST(AccessImport, AnExistingFileIsReplacedOnlyWhenAskedTo)
{
    const fs::path dir = test::freshFolder("import/vorhanden");
    const fs::path target = dir / "neu.db";
    std::ofstream(target) << "voriger Stand";
    ScriptedSource source = itemAndMore();
    CountingObserver observer;
    EXPECT_THROW(importTables(source, target.string(), {databasePassword()}, observer), ImportError);
    // The existing file is refused before any table is imported.
    EXPECT_TRUE(observer.done.empty());
    EXPECT_EQ(fs::file_size(target), 13u);
    ImportOptions replace{databasePassword()};
    replace.replace = true;
    importTables(source, target.string(), replace, observer);
    EXPECT_EQ(test::filesIn(dir), std::vector<std::string>{"neu.db"});
    test::PlainDb db(target);
    EXPECT_EQ(db.texts("SELECT count(*) FROM Notizen"), std::vector<std::string>{"1"});
}

TEST(AccessImport, Jet3TextIsReadInTheHeadersCodePage)
{
    if (test::mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    // The file's text is GBK although its header says 1252: as it is, the
    // bytes read as Windows-1252; with the header corrected, as Chinese.
    test::PlainDb asIs(test::importedCopy(test::mdbTestData() / "ucan_charsetGBK.mdb", "import/gbk"));
    EXPECT_EQ(asIs.texts("SELECT field1 FROM table1"), std::vector<std::string>{"GBK±àÂë"});
    const fs::path copy = test::copyOfMdb("ucan_charsetGBK.mdb", "import/gbk936");
    // The copy's header gets code page 936, so the same bytes decode as GBK text.
    test::writeJetCodePage(copy.string(), 936);
    test::PlainDb corrected(test::importedCopy(copy, "import/gbk936"));
    EXPECT_EQ(corrected.texts("SELECT field1 FROM table1"), std::vector<std::string>{"GBK编码"});
}

} // namespace
} // namespace zelsap::test
