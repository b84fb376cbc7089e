// Records a run cannot write whole are left out, each reported with its unit
// and cause; the protocol says "nein" for their lines and the run ends with 3.
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelsap::test {
namespace {

// An employee in unit `be` of object 105, charged 350 a month for the item.
void employee(ClientFolder& m, int be, const std::string& persnr, int item = 3)
{
    m.unit(105, be, 1);
    m.tenant(105, be, 1, "Mieter " + std::to_string(be), persnr);
    m.charge(105, be, item, 350, 10, "2005-01-01", "2005-12-31");
}

bool endsWith(const std::string& line, const std::string& end)
{
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

TEST(ExportOmission, RecordsThatCannotBeWrittenWholeAreLeftOutAndReported)
{
    ClientFolder m("auslassung", "2005-03-31");
    m.object(105, "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.item(4, "Garage", 10, "8\n16");
    m.objectItem(105, 3, 1);
    m.objectItem(105, 4, 2);
    employee(m, 1, "4711");
    employee(m, 2, "47\r\n12");
    employee(m, 3, "47\t13");
    employee(m, 4, "47\u03a914");  // Greek capital omega: not in Windows-1252
    employee(m, 5, "47\u008515");  // NEL, a control character Windows-1252 would carry as 0x85
    employee(m, 6, "4716", 4);
    employee(m, 7, "4717");
    m.sql("UPDATE Vorschreibungen SET VoPoBetrag = 1e15 WHERE VoPoBeNr = 7");
    employee(m, 8, "4718");
    m.sql("UPDATE Vorschreibungen SET VoPoBetrag = 'abc' WHERE VoPoBeNr = 8");
    // A file that did not come from init-db may hold any text in a date column.
    employee(m, 9, "4719");
    m.sql("PRAGMA ignore_check_constraints = 1");
    m.sql("UPDATE Vorschreibungen SET VoPoAbDatum = 'abc' WHERE VoPoBeNr = 9");
    m.close();

    const ProgramResult e = zelsap({"export", "--db", m.dbPath()}, m.dir());
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_EQ(m.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    const std::string chars = "enthält ein Zeichen, das den SAP-Satz zerstört";
    const std::string messages[] = {
        "Objekt 00105, Einheit 0002, Posten 3: die Personalnummer " + chars,
        "Objekt 00105, Einheit 0003, Posten 3: die Personalnummer " + chars,
        "Objekt 00105, Einheit 0004, Posten 3: die Personalnummer " + chars,
        "Objekt 00105, Einheit 0005, Posten 3: die Personalnummer " + chars,
        "Objekt 00105, Einheit 0006, Posten 4: der Lohncode " + chars,
        "Objekt 00105, Einheit 0007, Posten 3: eine Vorschreibung des Postens ließ sich nicht bewerten",
        "Objekt 00105, Einheit 0008, Posten 3: eine Vorschreibung des Postens ließ sich nicht bewerten",
        "Objekt 00105, Einheit 0009: die Vorschreibung des Postens 3 hat kein gültiges Datum (VoPoAbDatum 'abc')",
    };
    for (const std::string& message : messages)
        EXPECT_NE(e.err.find(message), std::string::npos) << message << "\n" << e.err;
    // Read once for the object, reported with its own unit only.
    EXPECT_EQ(e.err.find("kein gültiges Datum"), e.err.rfind("kein gültiges Datum")) << e.err;
    EXPECT_NE(e.out.find("Ausgelassen: 7"), std::string::npos) << e.out;

    // "ja" for the one record written, "nein" for each line left out; the
    // charge without a date is on no line.
    const std::vector<std::string> lines = pdfLines(m.transfer() / "wsasap.pdf");
    const auto count = [&](const std::string& end) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& z) { return endsWith(z, end); });
    };
    EXPECT_EQ(count(" ja"), 1);
    EXPECT_EQ(count(" nein"), 7);
}

} // namespace
} // namespace zelsap::test
