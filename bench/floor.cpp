// zelsap_bench_floor --db PATH --pages P [--out DIR]: what an export of the
// client cannot get below. One scan of the charge rows with their unit,
// tenant and item (in index order, no sort); each row is written as a line
// of text and drawn on the Qt print surface into a PDF with the protocol's
// font: one line of right- and left-aligned columns per row, a bold name
// line and rules per unit, the rows spread evenly over P pages, each page
// under a head like the protocol's.
#include "cli/parser.h"
#include "cli/validators.h"
#include "data/client_connection.h"
#include "data/database.h"
#include "data/sql_connection.h"
#include "qt/print/page_sink.h"
#include "qt/print/qt_print_surface.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Each charge row is joined with its unit's first tenant (BnBnNr = 1) and its item, ordered by
// object and unit so that each unit's rows arrive together, as the unit-change check below needs.
// Columns used later: 0 object, 1 unit, 2 item number, 3 amount, 4 VAT percent, 5 VoPoAbDatum, 6
// tenant name, 7 persnr, 8 aktpas, 9 item short name, 10 Lohncode.
const char* const ScanSql =
    "SELECT VoPoObjNr, VoPoBeNr, VoPoNr, VoPoBetrag, VoPoMwstProzent, VoPoAbDatum, BnName, persnr, aktpas, "
    "PoKurzBezeich, Lohncode FROM Vorschreibungen "
    "JOIN BestandnehmerDaten ON BnObjNr = VoPoObjNr AND BnBeNr = VoPoBeNr AND BnBnNr = 1 "
    "JOIN AllgPostenDaten ON PoNr = VoPoNr ORDER BY VoPoObjNr, VoPoBeNr";

std::string column(sqlite3_stmt* s, int i)
{
    // sqlite3_column_text gives null for an SQL NULL, which becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text ? std::string(text) : std::string();
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Right-aligned at `right` mm, staying on the line.
void right(zelsap::PrintSurface& s, const std::string& text, double right)
{
    // The text ends at `right` mm, because it starts one text width before it.
    s.setCurrentX(right - s.textWidth(text));
    s.print(text, zelsap::PrintSurface::LineEnd::StayOnLine);
}

void links(zelsap::PrintSurface& s, const std::string& text, double left)
{
    s.setCurrentX(left);
    s.print(text, zelsap::PrintSurface::LineEnd::StayOnLine);
}

// Ends the current line with no text, giving a blank line.
void leer(zelsap::PrintSurface& s) { s.print("", zelsap::PrintSurface::LineEnd::EndLine); }

// The head of a protocol page: title, client, property and the captions.
void header(zelsap::PrintSurface& s, long page, const std::string& property)
{
    // Each head starts at the top of the page, whatever was printed before it.
    s.setCurrentY(0);
    s.setFontBold(true);
    s.setFontSize(12);
    links(s, "Protokoll zum SAP-Export per 03.2024", 0);
    s.setFontSize(9);
    s.setFontBold(false);
    links(s, "Datum: 12.12.2026", 110);
    right(s, "Seite:  " + std::to_string(page), 185);
    leer(s);
    leer(s);
    leer(s);
    for (const char* line : {"Hausverwaltung Praterstern GmbH", "Immobilientreuhand", "", "Praterstraße 12/5",
                              "A-1020 Wien"}) {
        links(s, line, 0);
        leer(s);
    }
    leer(s);
    leer(s);
    links(s, "Liegenschaft:", 0);
    links(s, property, 20);
    right(s, "Objekt-Nr: 00100", 185);
    leer(s);
    leer(s);
    leer(s);
    for (const auto& [text, x] : {std::pair<const char*, double>{"Be-Nr", 0}, {"Bn", 10}, {"Tür", 20}})
        links(s, text, x);
    leer(s);
    s.setFontUnderline(true);
    for (const auto& [text, x] : {std::pair<const char*, double>{"PostenNr", 0}, {"Postenbezeichnung", 15},
                                  {"Netto", 62}, {"Personalnr", 82}, {"SAP-Nr", 104}, {"Abzugsmonat", 122},
                                  {"aktiv/passiv", 145}, {"exportiert", 170}})
        links(s, text, x);
    s.setFontUnderline(false);
    leer(s);
    leer(s);
}

} // namespace

int main(int argc, char** argv)
{
    std::string db;
    std::string out;
    long pages = 0;
    const auto parser = zelsap::cli::newParser("zelsap_bench_floor", "Was ein Export des Mandanten nicht unterbieten kann: "
                                                                    "ein Lauf über die Vorschreibungen mit PDF.");
    parser->add_option("--db", db, zelsap::cli::help("die Mandantendatenbank", "keiner, Pflichtangabe", "--db bench/gross.db"))
        ->type_name("PFAD")->required();
    parser->add_option("--pages", pages, zelsap::cli::help("Seiten des PDF", "keiner, Pflichtangabe", "--pages 4000"))
        ->type_name("SEITEN")->required()->check(zelsap::cli::wholeNumber(1, 10000000));
    parser->add_option("--out", out, zelsap::cli::help("Ordner für Text und PDF", "transfer neben der Datenbank", "--out /tmp"))
        ->type_name("ORDNER");
    if (const auto status = zelsap::cli::parse(*parser, argc, argv, std::cout, std::cerr))
        return *status;
    // Without --out the files go to transfer/ beside the database; for a bare file name
    // parent_path is empty, so this is transfer under the working folder.
    if (out.empty())
        out = (std::filesystem::path(db).parent_path() / "transfer").string();
    // Lets QGuiApplication start without a display; a QT_QPA_PLATFORM already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets a fixed argument list of its own, so the program's options never reach it.
    int qtArgc = 1;
    char name[] = "zelsap_bench_floor";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication qt(qtArgc, qtArgv);

    try {
        // The printed seconds include opening the database, the scan, the text file and the PDF.
        const auto start = Clock::now();
        zelsap::Engine engine;
        zelsap::Database database = engine.openDatabase(db, false, true, zelsap::connectWithKey(zelsap::databasePassword()));
        zelsap::SqlConnection& c = zelsap::embeddedConnection(database);

        std::FILE* text = std::fopen((out + "/floor.txt").c_str(), "wb");
        if (!text) {
            std::cerr << "zelsap_bench_floor: " << out << "/floor.txt kann nicht geschrieben werden\n";
            return 1;
        }
        long long rows = 0;
        // The count serves only to spread the page breaks and is read once, before the scan.
        sqlite3_stmt* count = c.prepare("SELECT COUNT(*) FROM Vorschreibungen", {});
        if (sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_reset(count);

        // Each text drawn on its own: the floor stays what it was measured as.
        auto surface = zelsap::QtPrintSurface::on(
            zelsap::makePdfSink(out + "/floor.pdf", {}, nullptr, zelsap::PdfPages::Texts::EachOnItsOwn),
            zelsap::QtPrintSurface::Drawing::Direct);
        zelsap::PrintSurface& s = *surface;
        s.setFontName("Arial Narrow");
        s.setFontSize(9);
        s.setScaleLeft(-9);
        const double lineHeight = s.textHeight("A");
        s.setScaleTop(-(lineHeight + 1));
        // lastUnit starts at -1, which no unit key built from nonnegative numbers can equal, so
        // the first row opens a unit block.
        long long row = 0;
        long long lastUnit = -1;
        long page = 1;
        header(s, page, "Praterstraße 1, 1010 Wien");

        // One scan: each row to a line of text and to a line of the page.
        sqlite3_stmt* scan = c.prepare(ScanSql, {});
        while (sqlite3_step(scan) == SQLITE_ROW) {
            // Text line: object, unit and item numbers run together as 5, 4 and 2 zero-padded
            // digits, then persnr, Lohncode, the amount with two decimals, VAT rounded to a whole
            // number, VoPoAbDatum, tenant name and item short name, ending in CR LF. Example:
            // object 100, unit 7, item 3 give 00100000703.
            std::fprintf(text, "%05d%04d%02d;%s;%s;%.2f;%.0f;%s;%s;%s\r\n", sqlite3_column_int(scan, 0),
                         sqlite3_column_int(scan, 1), sqlite3_column_int(scan, 2), column(scan, 7).c_str(),
                         column(scan, 10).c_str(), sqlite3_column_double(scan, 3), sqlite3_column_double(scan, 4),
                         column(scan, 5).c_str(), column(scan, 6).c_str(), column(scan, 9).c_str());
            // Page k holds the rows from (k-1)·rows/pages on.
            if (row * pages >= page * rows) {
                // The test runs before each row with the current page number. Example with 1000
                // rows and 4 pages: rows 0 to 249 fill page 1; at row 250, 250·4 = 1000 ≥ 1·1000,
                // so page 2 begins; pages 3 and 4 begin at rows 500 and 750.
                s.newPage();
                header(s, ++page, "Praterstraße 1, 1010 Wien");
            }
            ++row;
            // Object and unit form one key: object 100, unit 7 gives 1000007; keys stay distinct
            // while unit numbers are below 10000.
            const long long unit = sqlite3_column_int64(scan, 0) * 10000 + sqlite3_column_int64(scan, 1);
            if (unit != lastUnit) {
                lastUnit = unit;
                // A unit block is a rule, the unit number with the tenant name in bold 11 point,
                // and another rule below it.
                s.line(0, 185, s.currentY());
                links(s, std::to_string(sqlite3_column_int(scan, 1)), 0);
                s.setFontBold(true);
                s.setFontSize(11);
                links(s, column(scan, 6), 37);
                s.print("", zelsap::PrintSurface::LineEnd::EndLine);
                s.setFontSize(9);
                s.setFontBold(false);
                s.line(0, 185, s.currentY());
            }
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", sqlite3_column_double(scan, 3));
            std::string amountText(amount);
            // %.2f gives two decimals, so the third character from the end is the point: 1234.5
            // prints as 1234.50 and becomes 1234,50.
            amountText[amountText.size() - 3] = ',';
            links(s, column(scan, 9), 15);
            right(s, amountText, 72);
            right(s, std::to_string(sqlite3_column_int(scan, 2)), 5);
            right(s, column(scan, 7), 98);
            right(s, column(scan, 10), 115);
            right(s, "03.2024", 140);
            // A non-zero aktpas prints aktiv; zero, or NULL, which sqlite3_column_int reads as 0,
            // prints passiv.
            right(s, sqlite3_column_int(scan, 8) ? "aktiv" : "passiv", 160);
            right(s, "ja", 185);
            s.print("", zelsap::PrintSurface::LineEnd::EndLine);
        }
        sqlite3_reset(scan);
        std::fclose(text);
        // The PDF is finished after the text file is closed; the page count printed is the last
        // page reached.
        s.endDoc();
        std::cout << "Zeilen: " << rows << ", Seiten: " << page << ", " << seconds(start) << " s\n";
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        // A RuntimeError ends the run with status 1, showing the error's number and description.
        std::cerr << "zelsap_bench_floor: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}
