/*
 * Checks the per-object and grand totals that the export prints into its PDF protocol. The first
 * test writes client rows straight into a fresh database, exports once, and compares the object
 * totals with fixed lines. The second builds a two-object client with ClientFolder and exports it
 * in four period modes. For each mode it parses both the object totals and the grand totals into
 * TotalsPart maps keyed by item text and rate. readTotals turns protocol lines into Amounts
 * through amount and isAmount, and grandTotals cuts the grand-totals block out of the page lines
 * so that readTotals can sum it the same way.
 */
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include "data/client_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

namespace zelsap::test {
namespace {

TEST(ObjectTotalsCli, FollowKeyOrderWithATotalForEveryItem)
{
    const auto dir = test::freshFolder("app/summen_reihenfolge");
    std::filesystem::create_directories(dir / "transfer");
    const std::string db = (dir / "c.db").string();
    // init-db creates the database, and the rows below are then written into it directly rather
    // than through ClientFolder.
    ASSERT_EQ(zelsap({"init-db", db}, dir).status, 0);
    {
        Engine engine;
        Database d = engine.openDatabase(db, false, false, ";pwd=" + databasePassword());
        // All five charge rows are valid at the status date 2006-05-31: Miete 300 at 10 %, Lift 20
        // at 0 %, Garage 10 and 30 at 0 % on unit 2, and Garage 50 at 20 % on unit 1.
        for (const char* sql : {
                 "INSERT INTO AllgMwstDaten VALUES ('2000-01-01',0,10,20,15,5,7,19)",
                 "INSERT INTO AllgMandDaten (MandMonStatusDatum, MandEurKurs, MandName) VALUES ('2006-05-31',13.7603,'M')",
                 "INSERT INTO ObjDaten (ObjNummer, ObjAnschrift, ObjPlz, ObjOrt, ObjRdStatusDatum)"
                 " VALUES (1,'A 1','1010','Wien','2006-05-31')",
                 "INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr, BeArt) VALUES (1,1,1,1),(1,2,1,1)",
                 "INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, BnMwstProzent, BnMwstAusweis)"
                 " VALUES (1,1,1,'X',20,1),(1,2,1,'Y',0,1)",
                 "INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz) VALUES (1,'Miete',10),(2,'Garage',99),"
                 "(3,'Lift',0)",
                 "INSERT INTO ObjEntgPoDaten VALUES (1,1,1,0,'2000-01-01','2099-12-31')",
                 "INSERT INTO Vorschreibungen VALUES (1,1,1,10,300,'2006-01-01','2099-12-31'),"
                 "(1,2,2,0,10,'2006-01-01','2099-12-31'),(1,1,3,0,20,'2006-02-01','2099-12-31'),"
                 "(1,2,2,0,30,'2006-03-01','2099-12-31'),(1,1,2,20,50,'2006-04-01','2099-12-31')"})
            d.execute(sql);
        // Closed before the export opens the same file as a separate program.
        d.close();
    }
    const ProgramResult e = zelsap({"export", "--db", db}, dir);
    ASSERT_EQ(e.status, 0) << e.err;
    // Rows of equal item and rate add up, so Garage 10+30 gives 40,00 at rate 00. The line without
    // text is Garage's own total (40+50, 0+10, 40+60). The object total is 300+20+40+50 = 410 net,
    // 30+10 = 40 VAT and 450 gross.
    EXPECT_EQ(objectTotals(pdfLines(dir / "transfer" / "wsasap.pdf")),
              (std::vector<std::string>{"Miete 300,00 30,00 10 330,00",
                                        "Lift 20,00 0,00 00 20,00",
                                        "Garage 40,00 0,00 00 40,00",
                                        "Garage 50,00 10,00 20 60,00",
                                        "90,00 10,00 100,00",
                                        "Objekt gesamt: 410,00 40,00 450,00"}));
}

// The amounts of a total line: net, VAT and gross.
struct Amounts {
    Currency net, vat, gross;
    // The defaulted comparison lets EXPECT_EQ compare whole maps of Amounts at once.
    bool operator==(const Amounts&) const = default;
    // gtest prints failing values with this, as net/VAT/gross.
    friend void PrintTo(const Amounts& b, std::ostream* os)
    {
        *os << b.net.toPlainText() << "/" << b.vat.toPlainText() << "/" << b.gross.toPlainText();
    }
    // Adds field by field, so repeated keys and several total lines accumulate.
    void operator+=(const Amounts& b)
    {
        net += b.net;
        vat += b.vat;
        gross += b.gross;
    }
};

// The item lines of totals by item text and rate, and their total line.
struct TotalsPart {
    // Keyed by the item text and the rate token as printed, e.g. ("Garage", "00"); equal keys add
    // up across lines and across calls.
    std::map<std::pair<std::string, std::string>, Amounts> lines;
    Amounts total;
};

// A German amount such as "1.234,56" loses its thousands dots ("1234,56"), then its decimal comma
// becomes a point ("1234.56") for Currency::parse.
Currency amount(std::string text)
{
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
    return Currency::parse(text);
}

// Needs a comma followed by exactly two decimals, so "300,00" and "-1.234,56" match, but a rate
// token such as "10" or a postcode such as "1010" does not.
bool isAmount(const std::string& text) { return std::regex_match(text, std::regex("-?[0-9.]*[0-9],[0-9]{2}")); }

// Lines such as "Miete 300,00 30,00 10 330,00 Nutzfläche 100,00" and the
// total line starting with `totalText`; item totals (no text) are passed over.
void readTotals(const std::vector<std::string>& lines, const std::string& totalText, TotalsPart& part)
{
    for (const std::string& line : lines) {
        std::vector<std::string> w;
        // On a total line the label is cut off first, so its words are never taken as item text.
        std::istringstream in(line.rfind(totalText, 0) == 0 ? line.substr(totalText.size()) : line);
        for (std::string t; in >> t;)
            w.push_back(t);
        if (line.rfind(totalText, 0) == 0) {
            // A failed ASSERT returns from readTotals only, leaving part partly filled.
            ASSERT_GE(w.size(), 3u) << line;
            part.total += {amount(w[0]), amount(w[1]), amount(w[2])};
            continue;
        }
        // Only words before the first amount make an item line. Item totals such as "90,00 10,00
        // 100,00" begin with an amount and are skipped, as are lines with no amount at all.
        const auto first = std::find_if(w.begin(), w.end(), isAmount);
        if (first == w.begin() || first == w.end())
            continue;
        const auto i = static_cast<std::size_t>(first - w.begin());
        // Net, VAT, rate and gross must follow the text. For "Miete 300,00 30,00 10 330,00
        // Nutzfläche 100,00", i is 1, the key is ("Miete", "10") and the amounts are 300/30/330;
        // the trailing area figures are ignored.
        ASSERT_LT(i + 3, w.size()) << line;
        std::string text;
        for (std::size_t k = 0; k < i; ++k)
            text += (k ? " " : "") + w[k];
        part.lines[{text, w[i + 2]}] += {amount(w[i]), amount(w[i + 1]), amount(w[i + 3])};
    }
}

std::vector<std::string> grandTotals(const std::vector<std::string>& lines)
{
    // Collects from the spaced heading up to and including the "Alle Objekte gesamt:" line.
    // Without the heading the result is empty; without the closing line it runs to the last line.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& z) { return z.rfind("G E S A M T - S U M M E N", 0) == 0; });
    std::vector<std::string> out;
    for (; it != lines.end(); ++it) {
        out.push_back(*it);
        if (it->rfind("Alle Objekte gesamt:", 0) == 0)
            break;
    }
    return out;
}

// Two objects with different status months, an item at two rates, a unit
// of kind 99 (left out in the standard mode only) and a rent change in
// February: the grand totals are what the object totals printed, added up.
TEST(GrandTotalsCli, AreTheSumsOfTheObjectTotalsInEveryPeriodMode)
{
    ClientFolder m("gesamt_summen", "2006-03-31");
    m.item(1, "Miete", 10, "");
    m.item(2, "Garage", 99, "");
    m.item(3, "Lift", 0, "");
    m.object(1, "2006-03-31");
    m.object(2, "2006-02-28");
    for (int obj : {1, 2})
        for (int no : {1, 2, 3})
            m.objectItem(obj, no, no);
    m.unit(1, 1, 1);
    m.tenant(1, 1, 1, "A", "", 1, 10);
    m.unit(1, 2, 1);
    m.tenant(1, 2, 1, "B", "", 1, 20);
    m.unit(1, 3, 1, 99);
    m.tenant(1, 3, 1, "C", "", 1, 10);
    m.unit(2, 1, 1);
    m.tenant(2, 1, 1, "D", "", 1, 20);
    m.unit(2, 2, 1);
    m.tenant(2, 2, 1, "E", "", 1, 10);
    // Within each object, Garage is charged both at 10 % and at 20 %, so the grand totals must
    // keep two Garage lines. The Miete of object 1, unit 2 changes from 410 to 420 in February.
    m.charge(1, 1, 1, 300, 10, "2006-01-01", "2099-12-31");
    m.charge(1, 1, 2, 50, 10, "2006-01-01", "2099-12-31");
    m.charge(1, 2, 1, 410, 10, "2006-01-01", "2006-01-31");
    m.charge(1, 2, 1, 420, 10, "2006-02-01", "2099-12-31");
    m.charge(1, 2, 2, 60, 20, "2006-01-01", "2099-12-31");
    m.charge(1, 2, 3, 20, 0, "2006-01-01", "2099-12-31");
    m.charge(1, 3, 1, 100, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 1, 1, 250.55, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 1, 2, 70, 20, "2006-01-01", "2099-12-31");
    m.charge(2, 2, 1, 199.99, 10, "2006-02-01", "2099-12-31");
    m.charge(2, 2, 2, 40, 10, "2006-01-01", "2099-12-31");
    m.charge(2, 2, 3, 15, 0, "2006-01-01", "2099-12-31");
    m.close();

    // Default mode, one month, a two-month period, and euro output. SCOPED_TRACE names each case
    // by its last argument, which is "--grand-totals" for the default.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--month", "02.06"}, {"--period", "01.06-02.06"}, {"--euro"}};
    for (const auto& fall : cases) {
        std::vector<std::string> args = {"export", "--db", m.dbPath(), "--grand-totals"};
        args.insert(args.end(), fall.begin(), fall.end());
        SCOPED_TRACE(args.back());
        const ProgramResult e = zelsap(args, m.dir());
        ASSERT_EQ(e.status, 0) << e.err;
        const auto lines = pdfLines(m.transfer() / "wsasap.pdf");

        TotalsPart objects;
        // Both objects' totals go into one part, so equal item and rate keys add up across
        // objects, as the grand totals should.
        readTotals(objectTotals(lines), "Objekt gesamt:", objects);
        readTotals(objectTotals(lines, "Objekt-Nr: 00002"), "Objekt gesamt:", objects);
        TotalsPart total;
        readTotals(grandTotals(lines), "Alle Objekte gesamt:", total);

        // Proves the grand totals split an item by rate instead of merging Garage into one line.
        ASSERT_TRUE(total.lines.contains({"Garage", "10"}) && total.lines.contains({"Garage", "20"}))
            << testing::PrintToString(grandTotals(lines));
        EXPECT_EQ(total.lines, objects.lines);
        EXPECT_EQ(total.total, objects.total);
        // Two empty parts would also compare equal; a nonzero net rules that out.
        EXPECT_FALSE(total.total.net.isZero());
    }
}

} // namespace
} // namespace zelsap::test
