// The import's writer fed with the demo client's rows, typed as an Access
// client database types them, gives a client that exports exactly like the
// demo itself.
#include "support/files.h"
#include "support/program_run.h"

#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/table_writer.h"
#include "import/access_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// The tables of a client database as an Access file would hold them.
class ClientDatabaseAsJet : public ImportSource {
public:
    // Opens the demo's client database with the shared database password as connect text; db_ is
    // built from engine_, which is why engine_ is declared first below.
    explicit ClientDatabaseAsJet(const fs::path& path)
        : db_(engine_.openDatabase(path.string(), false, true, ";pwd=" + databasePassword()))
    {
    }

    // Reports every table with its columns, typed as Access would type them, and with its row
    // count read before any row is handed over.
    std::vector<JetTable> tables() override
    {
        std::vector<JetTable> tables;
        for (const std::string& name : tableNames(db_)) {
            // Columns start empty and are filled in the loop below, in the order tableColumns
            // gives them.
            JetTable table{name, {}, countRows(db_, name)};
            for (const ColumnInfo& column : tableColumns(db_, name))
                table.columns.push_back({column.name, jetType(column)});
            tables.push_back(std::move(table));
        }
        return tables;
    }

    // Hands every row of the table to the callback, one at a time; the same vector is overwritten
    // for each row, so the callback must copy whatever it keeps.
    void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) override
    {
        Recordset rs = db_.openRecordset("SELECT * FROM [" + table.name + "]");
        std::vector<JetValue> values(table.columns.size());
        for (; !rs.eof(); rs.moveNext()) {
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = jetValue(table.columns[i].type, rs.field(static_cast<std::int32_t>(i)));
            row(values);
        }
    }

private:
    // Columns listed by name keep the Access type the stored type would hide. For example, BeArt
    // becomes Integer instead of Long, and VoPoBetrag becomes Currency instead of Double. Any
    // other column follows its stored type, and a type other than INTEGER, REAL or DATE becomes
    // Text.
    static JetType jetType(const ColumnInfo& column)
    {
        static const std::map<std::string, JetType> accessTypes = {
            {"aktpas", JetType::Boolean},        {"ObjMonübKz", JetType::Boolean},
            {"BnMwstAusweis", JetType::Boolean}, {"VoPoBetrag", JetType::Currency},
            {"BeSchlBetrag", JetType::Currency}, {"MandEurKurs", JetType::Currency},
            {"BeTypus", JetType::Integer},       {"BeArt", JetType::Integer},
            {"ObjTypus", JetType::Integer},      {"VoPoNr", JetType::Integer},
        };
        if (const auto found = accessTypes.find(column.name); found != accessTypes.end())
            return found->second;
        if (column.type == "INTEGER")
            return JetType::Long;
        if (column.type == "REAL")
            return JetType::Double;
        return column.type == "DATE" ? JetType::DateTime : JetType::Text;
    }

    // A null stays null whatever the type. A Boolean is true for any nonzero value. Integer and
    // Long both become int64, and a date becomes its serial number as a double.
    static JetValue jetValue(JetType type, const Variant& value)
    {
        if (value.isNull())
            return std::monostate{};
        switch (type) {
        case JetType::Boolean: return value.asLong() != 0;
        case JetType::Integer:
        case JetType::Long: return static_cast<std::int64_t>(value.asLong());
        case JetType::Currency: return Currency::fromDouble(value.asDouble());
        case JetType::Double: return value.asDouble();
        case JetType::DateTime: return JetDateTime{static_cast<double>(value.asDate().serialNumber())};
        default: return value.asText();
        }
    }

    // The declaration order matters: engine_ must exist before db_ is opened through it.
    Engine engine_;
    Database db_;
};

// Ignores progress and never cancels, so the import always runs to its end.
class Quiet : public ImportObserver {
    void tableImported(const std::string&, std::int64_t) override {}
    bool cancelled() override { return false; }
};

TEST(ImportDemo, AnImportedDemoClientExportsLikeTheDemo)
{
    const fs::path root = test::freshFolder("app/import_demo");
    for (const char* folder : {"demo", "importiert"})
        fs::create_directories(root / folder);
    {
        // The scope closes the freshly filled demo database before it is opened again as the
        // import source.
        Engine engine;
        Database demo = createClientDatabase(engine, (root / "demo" / "mandant.db").string(), databasePassword());
        fillDemoData(demo);
    }
    {
        // The scope closes the source and the imported database before the two exports below run
        // on them.
        ClientDatabaseAsJet source(root / "demo" / "mandant.db");
        Quiet quiet;
        const ImportReport report =
            importTables(source, (root / "importiert" / "mandant.db").string(), {databasePassword()}, quiet);
        EXPECT_TRUE(report.usable());
        // More than 50 rows shows that the demo rows came through, not just empty tables.
        EXPECT_GT(report.totalRows(), 50);
    }
    for (const char* folder : {"demo", "importiert"}) {
        // Both clients go through the same demo command, and each must end with status 0 before
        // their files are compared.
        const ProgramResult e = zelsap({"demo", (root / folder).string()}, root / folder);
        ASSERT_EQ(e.status, 0) << folder << ": " << e.err;
    }
    const auto sap = [&](const char* folder) {
        return fileBytes(root / folder / "transfer" / "wsasap.txt");
    };
    // The demo's own records, as the golden file of the demo holds them.
    EXPECT_EQ(goldenFile("demo.txt"), sap("demo"));
    // Byte-equal SAP files mean the typed rows round-trip through the import without changing any
    // exported value.
    EXPECT_EQ(sap("importiert"), sap("demo"));
    const std::string protocol = pdfText(root / "demo" / "transfer" / "wsasap.pdf");
    EXPECT_TRUE(protocol.find("Protokoll zum SAP-Export") != std::string::npos);
    // The protocols are compared as extracted text, and the demo's protocol must carry its
    // heading, so that two empty texts cannot pass as equal.
    EXPECT_EQ(pdfText(root / "importiert" / "transfer" / "wsasap.pdf"), protocol);
}

} // namespace
} // namespace zelsap::test
