/*
 * Builds a client database for runs of the zelsap program and runs the program and reads what it
 * leaves behind. Mandant creates the folder, its transfer folder and the database with the client
 * row and key 1, then callers add rows through the helpers and must call fertig() before starting
 * the program, which then reads the same file. ausfuehren runs any program through `env` with its
 * output caught in files; pdfText, squeezed, pdfZeilen and objektSummen turn a PDF protocol into
 * compact lines and cut out one object-totals block.
 */
#include "support/sap_mandant.h"

#include "support/files.h"
#include "support/shell.h"

#include "data/client_connection.h"
#include "data/client_schema.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace zelsap::test {

Mandant::Mandant(const std::string& name, const std::string& statusIso, const std::optional<std::string>& passwort)
{
    // The folder must exist before the database file is created inside it; the transfer folder is
    // where sapFile() looks for the export.
    dir_ = freshFolder("app/" + name);
    std::filesystem::create_directories(dir_ / "transfer");
    // Only an absent password falls back to the component's one; an empty string given is passed
    // on as it is.
    db_ = createClientDatabase(engine_, dbPfad(), passwort.value_or(databasePassword()));
    rows_.mandant(statusIso);
    // Key 1 is the key that objekt() and einheit() attach at position 1, so it is written before
    // any of them.
    rows_.schluessel(1, "Nutzfläche");
}

Mandant::~Mandant() { db_.close(); }

void Mandant::einDienstnehmer()
{
    // Trace of the rows: object 105, item 3 with wage code 815, the listing at placement 1, unit
    // 105/1 with current tenant 1, that tenant as "Huber Anna" 4711, and a charge of 350 at 10 %
    // from 2005-01-01 to 2005-12-31.
    objekt(105, "2005-03-31");
    posten(3, "Hauptmiete", 10, "815");
    objPosten(105, 3, 1);
    einheit(105, 1, 1);
    tenant(105, 1, 1, "Huber Anna", "4711");
    vorschreibung(105, 1, 3, 350, 10, "2005-01-01", "2005-12-31");
}

void Mandant::objekt(int nr, const std::string& statusIso, int monUebKz)
{
    rows_.objekt(nr, statusIso, monUebKz, 1);
    // Every object gets key 1 at position 1, so objPosten's default key position of 1 has a key to
    // point at.
    rows_.objektSchluessel(nr, 1, 1);
}

void Mandant::einheit(int obj, int be, int aktuellBn, int art)
{
    rows_.einheit(obj, be, aktuellBn, art);
    // Every unit holds a share of 50 in that key at position 1.
    rows_.einheitSchluessel(obj, be, 1, 50);
}

std::optional<std::string> Mandant::sapFile() const { return readFile(transfer() / "wsasap.txt"); }

Ergebnis zelsap(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const std::vector<std::string>& ohne, const std::vector<std::string>& mit)
{
    return ausfuehren(ZELSAP_BINARY, args, scratch, ohne, mit);
}

Ergebnis ausfuehren(const std::string& programm, const std::vector<std::string>& args,
                    const std::filesystem::path& scratch, const std::vector<std::string>& ohne,
                    const std::vector<std::string>& mit)
{
    // For ohne {"HOME"}, mit {"LANG=C"} and args {"-x"} the command reads env -u 'HOME' 'LANG=C'
    // 'PROGRAM' '-x' >'SCRATCH/stdout.txt' 2>'SCRATCH/stderr.txt' </dev/null; every part is quoted
    // so no character is read as shell syntax.
    std::string befehl = "env";
    for (const auto& name : ohne)
        befehl += " -u " + shellQuoted(name);
    for (const auto& setzung : mit)
        befehl += " " + shellQuoted(setzung);
    befehl += " " + shellQuoted(programm);
    for (const auto& a : args)
        befehl += " " + shellQuoted(a);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // Standard input comes from /dev/null, so a program that reads input gets end of file at once.
    befehl += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    const int roh = std::system(befehl.c_str());
    Ergebnis e;
    // A run ended by a signal instead of an exit gives -1.
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    // Both files keep fixed names in `scratch`, so each run overwrites those of the previous one.
    e.out = fileBytes(out.string());
    e.err = fileBytes(err.string());
    return e;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    // The text file lies beside the PDF: "a/x.pdf" gives "a/x.layout.txt".
    const auto txt = pdf.parent_path() / (pdf.stem().string() + ".layout.txt");
    const std::string befehl = "pdftotext -layout " + shellQuoted(pdf.string()) + " " + shellQuoted(txt.string());
    // A failing pdftotext yields this marker instead of text, so any comparison with expected
    // lines fails visibly.
    if (std::system(befehl.c_str()) != 0)
        return "<kein PDF>";
    return fileBytes(txt.string());
}

std::string squeezed(const std::string& line)
{
    std::string z;
    // A blank is kept only after a kept non-blank: "  a   b  " becomes "a b ", and the loop below
    // strips the last blank to give "a b".
    for (const char c : line)
        if (c != ' ' || (!z.empty() && z.back() != ' '))
            z += c;
    while (!z.empty() && z.back() == ' ')
        z.pop_back();
    return z;
}

std::vector<std::string> pdfZeilen(const std::filesystem::path& pdf)
{
    std::vector<std::string> zeilen;
    std::istringstream in(pdfText(pdf));
    for (std::string zeile; std::getline(in, zeile);) {
        // Lines of only blanks squeeze to empty and are dropped along with empty ones.
        if (std::string z = squeezed(zeile); !z.empty())
            zeilen.push_back(std::move(z));
    }
    return zeilen;
}

std::vector<std::string> objektSummen(const std::vector<std::string>& zeilen, const std::string& ab)
{
    auto it = zeilen.begin();
    // With `ab` the search for the heading starts at the first line containing it; a missing `ab`
    // leaves it at the end, so the result is empty.
    if (!ab.empty())
        it = std::find_if(it, zeilen.end(), [&](const std::string& z) { return z.find(ab) != std::string::npos; });
    // rfind(..., 0) == 0 is a prefix test: only a line beginning with the heading counts.
    it = std::find_if(it, zeilen.end(), [](const std::string& z) { return z.rfind("O B J E K T - S U M M E N", 0) == 0; });
    std::vector<std::string> out;
    if (it == zeilen.end())
        return out;
    // The heading itself is skipped; the "Objekt gesamt:" line is included, and without it the
    // lines run to the end.
    for (++it; it != zeilen.end(); ++it) {
        out.push_back(*it);
        if (it->rfind("Objekt gesamt:", 0) == 0)
            break;
    }
    return out;
}

void Mandant::mitarbeiterObjekte(int objekte, int einheiten)
{
    // The item is written once and listed by every object.
    posten(3, "Hauptmiete", 10, "815");
    // All rows go in one transaction, which keeps building many objects quick.
    sql("BEGIN");
    for (int obj = 1; obj <= objekte; ++obj) {
        objekt(obj, "2005-03-31");
        objPosten(obj, 3, 1);
        for (int be = 1; be <= einheiten; ++be) {
            einheit(obj, be, 1);
            // Personnel numbers repeat across objects: unit 3 is "1003" in each of them, all
            // tenants numbered 1.
            tenant(obj, be, 1, "Mieter", std::to_string(1000 + be));
            vorschreibung(obj, be, 3, 100, 10, "2005-01-01", "2005-12-31");
        }
    }
    sql("COMMIT");
}

} // namespace zelsap::test
