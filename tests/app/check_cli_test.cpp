/*
 * Runs the program's check command on client databases built with ClientFolder and compares its
 * findings with what the export command later reports or refuses. The tests cover the listing of
 * every kind of finding with counts per kind, the demo client without findings, and the unit-kind
 * filter of the status month's run. They also cover findings that name table, row and field, and
 * refusals for months before the VAT table or a missing account master. errorReports and refusals
 * pull the export's messages out of standard error, and placeParts with isListed match each
 * message to a finding by exact text or by place.
 */
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace zelsap::test {
namespace {

// One finding of each kind in object 105 (status 15.03.2005, so the
// standard period is 15.-31.03.) and object 106.
void oneFindingPerKind(ClientFolder& m)
{
    m.object(105, "2005-03-15");
    m.item(3, "Hauptmiete", 10, "815");
    m.item(4, "Lift", 10, "");
    m.item(5, "Garage", 20, "7\t0");
    m.objectItem(105, 3, 1);
    // A second placement row of item 3 for an overlapping time enters the item twice. This gives
    // the finding that says it is counted once, with placement 1.
    m.sql("INSERT INTO ObjEntgPoDaten VALUES (105, 3, 9, 1, '2005-03-01', '2099-12-31')");
    // A VAT row starting on the 20th rather than the first of the month gives the finding about
    // VAT rows not beginning on a month's first.
    m.sql("INSERT INTO AllgMwstDaten VALUES ('2005-03-20', 0, 10, 20, 15, 5, 7, 19)");
    m.unit(105, 1, 1); // no tenant row
    m.unit(105, 2, 1);
    // BeArt is set to NULL after the unit is created, which gives the unit-without-kind finding.
    m.sql("UPDATE BestandseinheitsDaten SET BeArt = NULL WHERE BeObjNr = 105 AND BeBeNr = 2");
    m.tenant(105, 2, 1, "Ohne Art", "");
    m.unit(105, 3, 1);
    // Unit 3 has a proper tenant, so its charges carry the charge findings below.
    m.tenant(105, 3, 1, "Huber Anna", "4711");
    m.charge(105, 3, 3, 350, 10, "2005-01-01", "2005-12-31");
    // This charge begins on 31.03. and ends on 20.03., so its end lies before its start.
    m.charge(105, 3, 3, 10, 10, "2005-03-31", "2005-03-20");
    m.charge(105, 3, 4, 18.9, 10, "2005-01-01", "2005-12-31");
    m.charge(105, 3, 5, 40, 20, "2005-01-01", "2005-12-31");
    // Item 77 is never defined with m.item, so this charge belongs to an item that AllgPostenDaten
    // does not know.
    m.charge(105, 3, 77, 5, 20, "2005-01-01", "2005-12-31");
    // A file that did not come from init-db may hold any text in a date column.
    m.charge(105, 3, 4, 2.5, 10, "2005-01-01", "2005-12-31");
    m.sql("PRAGMA ignore_check_constraints = 1");
    m.sql("UPDATE Vorschreibungen SET VoPoBisDatum = 'abc' WHERE VoPoObjNr = 105 AND VoPoBeNr = 3 AND VoPoBetrag = 2.5");
    m.unit(105, 4, 1);
    // A newline inside the personnel number gives the finding about characters that break the
    // record.
    m.tenant(105, 4, 1, "Zeilen Umbruch", "47\n11");
    m.unit(105, 5, 1);
    m.tenant(105, 5, 1, "Ohne Lohncode", "4712");
    // Unit 5's tenant has a personnel number, but his only charge is of item 4, whose wage code is
    // empty, so nothing of his goes out.
    m.charge(105, 5, 4, 18.9, 10, "2005-01-01", "2005-12-31");
    // Object 106's status month, April, lies after the client's March, which gives the
    // object-status finding.
    m.object(106, "2005-04-30");
    m.unit(106, 1, 1);
    m.tenant(106, 1, 1, "Später Sepp", "");
    // Account 7 maps to object 105, unit 3; the --accounts selection below relies on this.
    m.sql("INSERT INTO ObjKanzleiKontenstamm VALUES (7, 105, 3, 'Personal')");
}

TEST(CheckCli, ListsEachFindingOnceWithACountPerKindAndTheExportNamesTheCount)
{
    ClientFolder m("check_befunde", "2005-03-31");
    oneFindingPerKind(m);
    m.close();
    const ProgramResult e = zelsap({"check", "--db", m.dbPath()}, m.dir());
    // Status 3 is what every run with findings returns in these tests; a run without findings
    // gives 0.
    EXPECT_EQ(e.status, 3) << e.err;
    // The findings come in the check's own order, not sorted by object, and are followed by the
    // counts per kind. The counts add up to the total: nine kinds at 1 and one at 2 give 11.
    EXPECT_EQ(lines(e.out), (std::vector<std::string>{
        "Objekt 00105: Posten 3 ist in ObjEntgPoDaten für dieselbe Zeit 2-mal eingetragen (Plazierungen 1, 9); "
        "gezählt wird er einmal, mit Plazierung 1 ab 01.01.2000.",
        "Objekt 00105, Einheit 0001: der aktuelle Bestandnehmer 01 hat keine Zeile in BestandnehmerDaten; die Einheit "
        "wird nicht exportiert.",
        "Objekt 00105, Einheit 0002: die Einheit hat keine Art (BeArt leer); der Export für den Status-Monat lässt sie aus.",
        "Objekt 00105, Einheit 0004: die Personalnummer enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, "
        "Steuerzeichen oder ein Zeichen außerhalb von Windows-1252).",
        "Objekt 00105, Einheit 0003: die Vorschreibung des Postens 4 hat kein gültiges Datum (VoPoBisDatum 'abc'); sie "
        "fehlt in der SAP-Datei und im Protokoll.",
        "Objekt 00105, Einheit 0003: die Vorschreibung des Postens 3 endet (20.03.2005) vor ihrem Beginn (31.03.2005); "
        "sie wird nicht gezählt.",
        "Posten 5: der Lohncode enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein "
        "Zeichen außerhalb von Windows-1252).",
        "Objekt 00105, Einheit 0003: Vorschreibungen des Postens 77, den AllgPostenDaten nicht kennt; sie stehen ohne "
        "Text und gehen nicht an SAP.",
        "Objekt 00105, Einheit 0005: der Dienstnehmer mit Personalnummer 4712 hat nur Posten ohne Lohncode (4); für ihn "
        "geht nichts an SAP.",
        "Objekt 00106: der Status-Monat 04.2005 liegt nach dem des Mandanten (03.2005).",
        "Die MwSt-Zeile ab 20.03.2005 beginnt nicht am Monatsersten; jeder Monat wird einmal gezählt, im Abschnitt mit "
        "seinem ersten Tag.",
        "Befunde je Art:",
        "  1 Einheiten ohne Zeile ihres aktuellen Bestandnehmers",
        "  1 Einheiten ohne Art",
        "  1 Dienstnehmer nur mit Posten ohne Lohncode",
        "  2 Personalnummern oder Lohncodes mit unzulässigen Zeichen",
        "  1 mehrfach eingetragene Posten",
        "  1 Vorschreibungen mit Ende vor dem Beginn",
        "  1 Vorschreibungen mit ungültigem Datum",
        "  1 MwSt-Zeilen, die nicht am Monatsersten beginnen",
        "  1 Vorschreibungen von Posten, die AllgPostenDaten nicht kennt",
        "  1 Objekte mit Status-Monat nach dem des Mandanten",
        "Befunde gesamt: 11"}));

    // The export checks its selection first and goes on; object 106 alone has one finding.
    const ProgramResult all = zelsap({"export", "--db", m.dbPath()}, m.dir());
    // The export does not stop on findings: it names their count and still writes records.
    EXPECT_NE(all.out.find("Prüfung: 11 Befunde (zelsap check listet sie)\n"), std::string::npos) << all.out << all.err;
    EXPECT_NE(all.out.find("Sätze: "), std::string::npos);
    // Account 7 names unit 3 of object 105 only.
    const ProgramResult account = zelsap({"check", "--db", m.dbPath(), "--accounts", "7"}, m.dir());
    EXPECT_EQ(account.status, 3);
    // Selecting account 7 drops the findings of other units, so unit 1's finding disappears and
    // the total falls from 11 to 6.
    EXPECT_NE(account.out.find("Befunde gesamt: 6\n"), std::string::npos) << account.out;
    EXPECT_EQ(account.out.find("Einheit 0001"), std::string::npos) << account.out;
    // With only object 106 selected, only its status-month finding remains, and the summary uses
    // the singular 'Befund'.
    const ProgramResult one = zelsap({"export", "--db", m.dbPath(), "--objects", "106-106", "--answer", "nein"}, m.dir());
    EXPECT_NE(one.out.find("Prüfung: 1 Befund (zelsap check listet sie)\n"), std::string::npos) << one.out;
}

TEST(CheckCli, DemoClientHasNoFindings)
{
    const auto dir = freshFolder("app/check_demo");
    const std::string db = (dir / "demo.db").string();
    ASSERT_EQ(zelsap({"init-db", db, "--demo"}, dir).status, 0);
    // Every selection mode must give the same empty result on the demo data: default, a month, a
    // period, objects and accounts.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"--month", "02.24"}, {"--period", "01.24-12.24"}, {"--objects", "210"},
          {"--accounts", "1000-2000"}}) {
        std::vector<std::string> args = {"check", "--db", db};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult e = zelsap(args, dir);
        EXPECT_EQ(e.status, 0) << e.out << e.err;
        EXPECT_EQ(e.out, "Keine Befunde.\n");
    }
    // A missing database file is an error with status 1 and error number 3024 on standard error,
    // not a finding.
    const ProgramResult missing = zelsap({"check", "--db", (dir / "fehlt.db").string()}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Fehler 3024: Datei nicht gefunden: " + (dir / "fehlt.db").string()), std::string::npos)
        << missing.err;
}

// Units of kind 99 and above are left out of the status month's run only,
// and so of its check.
TEST(CheckCli, AUnitOfKindNinetyNineIsCheckedInTheMonthModeOnly)
{
    ClientFolder m("check_art_99", "2005-03-31");
    m.object(105, "2005-03-31");
    m.unit(105, 1, 1, 99); // no tenant row
    m.unit(105, 2, 1, 98);
    m.tenant(105, 2, 1, "Huber Anna", "");
    m.close();
    // The default run is the status month's run, which leaves out unit 1 of kind 99, so its
    // missing tenant row is not found. Unit 2, of kind 98, has its tenant.
    const ProgramResult standard = zelsap({"check", "--db", m.dbPath()}, m.dir());
    EXPECT_EQ(standard.status, 0) << standard.out;
    // With an explicit --month the same unit 1 is included and yields the missing-tenant finding
    // with status 3.
    const ProgramResult month = zelsap({"check", "--db", m.dbPath(), "--month", "03.05"}, m.dir());
    EXPECT_EQ(month.status, 3);
    EXPECT_NE(month.out.find("Einheit 0001: der aktuelle Bestandnehmer 01 hat keine Zeile"), std::string::npos)
        << month.out;
}

// The first line of each error the program reported ("Fehler N: text"),
// without the note on repeats.
std::vector<std::string> errorReports(const std::string& err)
{
    std::vector<std::string> texts;
    for (const std::string& line : lines(err)) {
        // Only lines starting with 'Fehler ' count. The text after the first ': ' is kept, so
        // 'Fehler 13: Objekt 00105: ...' yields 'Objekt 00105: ...', and everything from ' (in
        // diesem Lauf ' on is cut.
        if (line.rfind("Fehler ", 0) != 0)
            continue;
        std::string text = line.substr(line.find(": ") + 2);
        if (const auto repeated = text.find(" (in diesem Lauf "); repeated != std::string::npos)
            text.erase(repeated);
        texts.push_back(text);
    }
    return texts;
}

// The place a text begins with ("Objekt 00105, Einheit 0003, Posten 3"), in parts.
std::vector<std::string> placeParts(const std::string& text)
{
    std::vector<std::string> parts;
    const auto end = text.find(": ");
    // Only texts that start with 'Objekt ' or 'Posten ' and contain ': ' have a place; all others
    // give an empty list.
    if (end == std::string::npos || (text.rfind("Objekt ", 0) != 0 && text.rfind("Posten ", 0) != 0))
        return parts;
    // The place before the first ': ' is split at commas and leading blanks are cut. 'Objekt
    // 00105, Einheit 0003: ...' gives 'Objekt 00105' and 'Einheit 0003'.
    std::istringstream location(text.substr(0, end));
    for (std::string part; std::getline(location, part, ',');)
        parts.push_back(part.substr(part.find_first_not_of(' ')));
    return parts;
}

// A report is listed when the check has its very text, or a finding about
// its place: the same unit, or the same item.
bool isListed(const std::string& report, const std::vector<std::string>& findings)
{
    const std::vector<std::string> reportLocation = placeParts(report);
    for (const std::string& finding : findings) {
        if (finding == report)
            return true;
        const std::vector<std::string> location = placeParts(finding);
        // A finding with a place matches when every one of its parts is among the report's parts.
        // A finding at 'Objekt 00105, Einheit 0003' covers a report at 'Objekt 00105, Einheit
        // 0003, Posten 3', but not the other way round. A finding without a place matches only by
        // exact text.
        if (!location.empty()
            && std::all_of(location.begin(), location.end(), [&](const std::string& part) {
                   return std::find(reportLocation.begin(), reportLocation.end(), part) != reportLocation.end();
               }))
            return true;
    }
    return false;
}

// What the export refused to run for: the lines of its refusal, and the
// text of an error that stopped it before the run ("zelsap export: Fehler
// N: text").
std::vector<std::string> refusals(const std::string& err)
{
    std::vector<std::string> texts;
    bool inRefusal = false;
    for (const std::string& line : lines(err)) {
        // Any line with the 'zelsap export: ' prefix ends a refusal block. If it is an error line,
        // only its text is kept.
        if (line.rfind("zelsap export: ", 0) == 0) {
            inRefusal = false;
            if (line.rfind("zelsap export: Fehler ", 0) == 0)
                texts.push_back(line.substr(line.find(": ", 15) + 2));
        } else if (inRefusal && !line.empty()) {
            texts.push_back(line);
        }
        // The flag is set after the line is handled, so the line announcing that nothing was
        // written is not itself collected. It stays on, collecting non-blank lines, until the next
        // 'zelsap export: ' line.
        inRefusal = inRefusal || line.find("es wurde nichts geschrieben.") != std::string::npos;
    }
    return texts;
}

void chargeWithEmptyField(ClientFolder& m, const std::string& field)
{
    m.charge(105, 12, 3, 20, 10, "2005-02-01", "2005-11-30");
    // The charge is found again by its amount 20, so the field is emptied on every charge of that
    // amount.
    m.sql("UPDATE Vorschreibungen SET " + field + " = NULL WHERE VoPoBetrag = 20");
}

// One bad client per kind of finding, each otherwise one employee charged
// all year: whatever the export reports of it or refuses to run for, the
// check has listed; a refused export leaves the SAP file of an earlier run
// as it was.
TEST(CheckCli, TheExportReportsNothingTheCheckDidNotList)
{
    struct Case {
        const char* name;
        // bad spoils a client that is otherwise valid, with one employee charged all year.
        std::function<void(ClientFolder&)> bad;
        const char* art; // as the check counts it
        int exportStatus = 3; // 1: refused before anything was written
        const char* output = ""; // what the export's summary must say of it
    };
    // Lets a case store a value that a check constraint would reject, by switching the checks off
    // on the connection first.
    const auto uncheckedData = [](ClientFolder& m, const std::string& sql) {
        m.sql("PRAGMA ignore_check_constraints = 1");
        m.sql(sql);
    };
    // exportStatus 1 marks a refusal before writing, 0 a clean run that still says what it skipped
    // or summed, and the default 3 a run that reports errors and goes on.
    const Case cases[] = {
        {"objekt_status_vor_mwst", [](ClientFolder& m) { m.sql("UPDATE ObjDaten SET ObjRdStatusDatum = '1999-12-31'"); },
         "Status-Monate vor der MwSt-Tabelle", 1},
        {"mandant_status_vor_mwst",
         [](ClientFolder& m) { m.sql("UPDATE AllgMandDaten SET MandMonStatusDatum = '1999-12-31'"); },
         "Status-Monate vor der MwSt-Tabelle", 1},
        {"mwst_satz_leer", [](ClientFolder& m) { m.sql("UPDATE AllgMwstDaten SET MwstSatz1 = NULL"); },
         "MwSt-Zeilen mit leerem oder ungültigem Wert", 1},
        {"mwst_ab_text", [&](ClientFolder& m) { uncheckedData(m, "UPDATE AllgMwstDaten SET MwstValidFrom = 'abc'"); },
         "MwSt-Zeilen mit leerem oder ungültigem Wert", 1},
        {"mandant_status_leer", [](ClientFolder& m) { m.sql("UPDATE AllgMandDaten SET MandMonStatusDatum = NULL"); },
         "Status-Monate, die leer oder kein Datum sind", 1},
        {"objekt_status_leer", [](ClientFolder& m) { m.sql("UPDATE ObjDaten SET ObjRdStatusDatum = NULL"); },
         "Status-Monate, die leer oder kein Datum sind", 1},
        {"objekt_status_null_datum",
         [&](ClientFolder& m) { uncheckedData(m, "UPDATE ObjDaten SET ObjRdStatusDatum = '00.00.0000'"); },
         "Status-Monate, die leer oder kein Datum sind", 1},
        {"euro_kurs_text", [](ClientFolder& m) { m.sql("UPDATE AllgMandDaten SET MandEurKurs = 'abc'"); },
         "Euro-Kurse, die keine Zahl sind", 1},
        {"name_zu_lang",
         [](ClientFolder& m) { m.sql("UPDATE BestandnehmerDaten SET BnName = '" + std::string(40000, 'x') + "'"); },
         "Namen, die länger als ihr Feld sind", 0},
        {"betrag_leer", [](ClientFolder& m) { chargeWithEmptyField(m, "VoPoBetrag"); },
         "Vorschreibungen ohne Betrag oder Datum", 0,
         "1 Vorschreibung ohne Betrag oder Datum übergangen (zelsap check listet sie).\n"},
        {"beginn_leer", [](ClientFolder& m) { chargeWithEmptyField(m, "VoPoAbDatum"); },
         "Vorschreibungen ohne Betrag oder Datum", 0,
         "1 Vorschreibung ohne Betrag oder Datum übergangen (zelsap check listet sie).\n"},
        {"mwst_tabelle_leer", [](ClientFolder& m) { m.sql("DELETE FROM AllgMwstDaten"); },
         "MwSt-Zeilen mit leerem oder ungültigem Wert", 0},
        {"einheit_art_text", [](ClientFolder& m) { m.sql("UPDATE BestandseinheitsDaten SET BeArt = 'x'"); },
         "Einheiten ohne Art", 1},
        {"vorschreibung_mwst_text", [](ClientFolder& m) { m.sql("UPDATE Vorschreibungen SET VoPoMwstProzent = 'zehn'"); },
         "Beträge oder Prozentsätze, die keine Zahl sind"},
        {"posten_mwst_leer", [](ClientFolder& m) { m.sql("UPDATE AllgPostenDaten SET PoMwstProz = NULL"); },
         "Beträge oder Prozentsätze, die keine Zahl sind"},
        {"doppelt", [](ClientFolder& m) { m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31"); },
         "doppelt eingetragene Vorschreibungen", 0, "Summe: 700,00\n"},
        {"betrag_text", [](ClientFolder& m) { m.sql("UPDATE Vorschreibungen SET VoPoBetrag = 'zwölf'"); },
         "Beträge oder Prozentsätze, die keine Zahl sind"},
        {"mwst_prozent_text", [](ClientFolder& m) { m.sql("UPDATE BestandnehmerDaten SET BnMwstProzent = 'zehn'"); },
         "Beträge oder Prozentsätze, die keine Zahl sind"},
        {"mwst_ohne_spalte",
         [](ClientFolder& m) {
             // Item 4 is redefined at 12 %, and its charge at that rate gives the finding about a
             // rate without a column in AllgMwstDaten.
             m.item(4, "Sonderposten", 12, "816");
             m.charge(105, 12, 4, 10, 12, "2005-01-01", "2005-12-31");
         },
         "MwSt-Sätze ohne Spalte in AllgMwstDaten"},
        {"verkehrt_vor_periode", [](ClientFolder& m) { m.charge(105, 12, 3, 10, 10, "2005-05-01", "2005-01-31"); },
         "Vorschreibungen mit Ende vor dem Beginn"},
        {"verkehrt_in_periode", [](ClientFolder& m) { m.charge(105, 12, 3, 10, 10, "2005-04-30", "2005-03-31"); },
         "Vorschreibungen mit Ende vor dem Beginn"},
        {"datum_text",
         [](ClientFolder& m) {
             m.sql("PRAGMA ignore_check_constraints = 1");
             m.sql("UPDATE Vorschreibungen SET VoPoBisDatum = 'abc'");
         },
         "Vorschreibungen mit ungültigem Datum"},
        {"persnr_zeichen", [](ClientFolder& m) { m.sql("UPDATE BestandnehmerDaten SET persnr = '47\t11'"); },
         "Personalnummern oder Lohncodes mit unzulässigen Zeichen"},
        {"lohncode_zeichen", [](ClientFolder& m) { m.sql("UPDATE AllgPostenDaten SET Lohncode = '8\n15'"); },
         "Personalnummern oder Lohncodes mit unzulässigen Zeichen"},
        {"mehrfach",
         [](ClientFolder& m) { m.sql("INSERT INTO ObjEntgPoDaten VALUES (105, 3, 9, 1, '2005-03-01', '2099-12-31')"); },
         "mehrfach eingetragene Posten"},
        {"mwst_monatsmitte",
         [](ClientFolder& m) {
             m.sql("UPDATE ObjDaten SET ObjRdStatusDatum = '2005-03-15'");
             m.sql("INSERT INTO AllgMwstDaten VALUES ('2005-03-20', 0, 10, 20, 15, 5, 7, 19)");
         },
         "MwSt-Zeilen, die nicht am Monatsersten beginnen"},
        {"posten_unbekannt", [](ClientFolder& m) { m.charge(105, 12, 77, 5, 20, "2005-01-01", "2005-12-31"); },
         "Vorschreibungen von Posten, die AllgPostenDaten nicht kennt"},
    };
    for (const Case& f : cases) {
        SCOPED_TRACE(f.name);
        // Each case gets its own folder and database, so a field spoiled in one case cannot reach
        // the next.
        ClientFolder m(std::string("check_export_") + f.name, "2005-03-31");
        m.employee();
        f.bad(m);
        m.close();

        const ProgramResult check = zelsap({"check", "--db", m.dbPath()}, m.dir());
        EXPECT_EQ(check.status, 3) << check.out << check.err;
        // Exactly one finding of the case's kind must be counted in the check's summary.
        EXPECT_NE(check.out.find(std::string("  1 ") + f.art + "\n"), std::string::npos) << check.out;
        std::vector<std::string> findings = lines(check.out);
        // Only the finding lines before the summary per kind are compared with the export's
        // messages.
        findings.erase(std::find(findings.begin(), findings.end(), "Befunde je Art:"), findings.end());

        const std::string earlier = "eines frueheren Laufs\r\n";
        // For refusing cases a file from an earlier run is written first, so the end of the loop
        // can show that the refusal left it untouched.
        if (f.exportStatus == 1)
            writeFile(m.transfer() / "wsasap.txt", earlier);
        const ProgramResult exp = zelsap({"export", "--db", m.dbPath()}, m.dir());
        EXPECT_EQ(exp.status, f.exportStatus) << exp.err;
        // Error lines and refusal lines are gathered together. A clean export (status 0) must
        // report nothing, and any other status must report something.
        std::vector<std::string> reported = errorReports(exp.err);
        for (std::string& text : refusals(exp.err))
            reported.push_back(std::move(text));
        EXPECT_EQ(reported.empty(), f.exportStatus == 0) << exp.err;
        for (const std::string& report : reported)
            EXPECT_TRUE(isListed(report, findings)) << report << "\n" << check.out;
        // An empty output string is found in any text, so this check only has effect for cases
        // that set one.
        EXPECT_NE(exp.out.find(f.output), std::string::npos) << exp.out;
        if (f.exportStatus == 1) {
            EXPECT_EQ(m.sapFile(), earlier);
        }
    }
}

// The clerk reads what to correct where: the table, the row's key and the
// field; a month before the VAT table is refused by the check as by the export.
TEST(CheckCli, BadDataIsNamedByTableRowAndFieldAndAMonthBeforeTheVatTableIsRefused)
{
    ClientFolder m("check_benannt", "2005-03-31");
    m.employee();
    m.sql("UPDATE ObjDaten SET ObjRdStatusDatum = NULL");
    m.sql("UPDATE AllgMwstDaten SET MwstSatz1 = NULL");
    m.close();
    const ProgramResult e = zelsap({"check", "--db", m.dbPath()}, m.dir());
    EXPECT_EQ(e.status, 3) << e.err;
    const std::vector<std::string> outLines = lines(e.out);
    ASSERT_GE(outLines.size(), 2u) << e.out;
    // Each finding names the table, the row's key and the field, then what to do. The VAT row is
    // keyed by its start date and the object by its number.
    EXPECT_EQ(outLines[0], "AllgMwstDaten, Zeile gültig ab 01.01.2000: MwstSatz1 ist leer. Bitte den Prozentsatz des "
                         "10-%-Satzes in der MwSt-Tabelle eintragen.");
    EXPECT_EQ(outLines[1], "ObjDaten, Objekt 00105: der Status-Monat des Objekts (ObjRdStatusDatum) ist leer. Bitte im "
                         "Objektstamm den Status-Monat eintragen.");

    // A month before the VAT table's first date is refused with status 1, whether given alone or
    // as the start of a period. The message writes the year in full, so '12.99' appears as
    // '12.1999'.
    for (const std::vector<std::string>& month : {std::vector<std::string>{"--month", "02.1900"},
                                                  {"--period", "12.99-03.05"}}) {
        std::vector<std::string> args = {"check", "--db", m.dbPath()};
        args.insert(args.end(), month.begin(), month.end());
        const ProgramResult before = zelsap(args, m.dir());
        EXPECT_EQ(before.status, 1) << before.out;
        EXPECT_NE(before.err.find("zelsap check: Der Monat " + std::string(month[0] == "--month" ? "02.1900" : "12.1999")
                                  + " liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab 01.01.2000)"),
                  std::string::npos)
            << before.err;
    }
}

TEST(CheckCli, AccountsWithoutAccountMasterAreRefused)
{
    ClientFolder m("check_ohne_konten", "2005-03-31");
    m.sql("DROP TABLE ObjKanzleiKontenstamm");
    m.close();
    // Without the ObjKanzleiKontenstamm table there is no mapping from accounts to objects, so an
    // account selection is refused with status 1 before any check.
    const ProgramResult e = zelsap({"check", "--db", m.dbPath(), "--accounts", "1-2"}, m.dir());
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("Die Mandanten-Datenbank hat keinen Kontenstamm (Tabelle ObjKanzleiKontenstamm); eine Auswahl "
                         "nach Konto-Nr ist nicht möglich."),
              std::string::npos)
        << e.err;
}

} // namespace
} // namespace zelsap::test

