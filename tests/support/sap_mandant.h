#pragma once
// A client database built row by row for runs of the zelsap program, and a
// way to run the program and collect what it writes.
#include "data/database.h"
#include "support/client_rows.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelsap::test {

class Mandant {
public:
    // A new client in a fresh folder with its transfer folder, status month
    // and one VAT row from 2000 (0, 10, 20, 15, 5, 7, 19); encrypted with the
    // component's password unless another one (or "") is given.
    Mandant(const std::string& name, const std::string& statusIso, const std::optional<std::string>& passwort = {});
    ~Mandant();

    void sql(const std::string& text) { rows_.sql(text); }
    // Objects and units come with a usable-area key (key 1 at position 1).
    void objekt(int nr, const std::string& statusIso, int monUebKz = 0);
    void einheit(int obj, int be, int aktuellBn, int art = 1);
    void tenant(int obj, int be, int bn, const std::string& name, const std::string& persnr, int aktpas = 1,
                double mwst = 10, int mwstAusweis = 1)
    {
        rows_.tenant(obj, be, bn, name, persnr, aktpas, mwst, mwstAusweis);
    }
    void posten(int nr, const std::string& text, double mwstCode, const std::string& lohncode)
    {
        rows_.posten(nr, text, mwstCode, lohncode);
    }
    void objPosten(int obj, int nr, int plazierung, int schlPos = 1) { rows_.objPosten(obj, nr, plazierung, schlPos); }
    void vorschreibung(int obj, int be, int nr, double betrag, double mwst, const std::string& abIso,
                       const std::string& bisIso)
    {
        rows_.vorschreibung(obj, be, nr, betrag, mwst, abIso, bisIso);
    }
    void konto(int ktoNr, int obj, std::optional<int> be = std::nullopt) { rows_.konto(ktoNr, obj, be); }
    // Object 105 (status 31.03.2005) with item 3 "Hauptmiete" (wage code
    // 815) and in unit 1 the employee 4711, charged 350 a month all 2005.
    void einDienstnehmer();
    // A client whose export takes a while: `objekte` objects of `einheiten`
    // employees, each charged item 3 "Hauptmiete" (wage code 815) all year.
    void mitarbeiterObjekte(int objekte, int einheiten);
    // Closes the database so that the program can open it.
    void fertig() { db_.close(); }

    std::string dbPfad() const { return (dir_ / "mandant.db").string(); }
    std::filesystem::path transfer() const { return dir_ / "transfer"; }
    std::optional<std::string> sapFile() const; // bytes; nullopt when missing
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    Engine engine_;
    Database db_;
    ClientRows rows_{db_};
};

struct Ergebnis {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with the arguments, without the environment variables
// named in `ohne` and with the settings NAME=VALUE in `mit`; its standard
// output and error go through `scratch`.
Ergebnis ausfuehren(const std::string& programm, const std::vector<std::string>& args,
                    const std::filesystem::path& scratch, const std::vector<std::string>& ohne = {},
                    const std::vector<std::string>& mit = {});

// Runs the zelsap program so.
Ergebnis zelsap(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const std::vector<std::string>& ohne = {}, const std::vector<std::string>& mit = {});

// The text of a PDF file, laid out (pdftotext -layout).
std::string pdfText(const std::filesystem::path& pdf);
// A protocol line with runs of blanks squeezed to one and none at its end.
std::string squeezed(const std::string& line);
// Its non-empty lines, each squeezed.
std::vector<std::string> pdfZeilen(const std::filesystem::path& pdf);
// The lines of the first object totals after the line holding `ab`, from
// the heading's next line to "Objekt gesamt:".
std::vector<std::string> objektSummen(const std::vector<std::string>& zeilen, const std::string& ab = {});

} // namespace zelsap::test
