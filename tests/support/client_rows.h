#pragma once
// Writes the rows of a small client database one by one, with the columns
// the export reads and plain defaults for the rest.
#include "data/database.h"

#include <optional>
#include <string>

namespace zelsap::test {

class ClientRows {
public:
    explicit ClientRows(Database& db) : db_(db) {}

    void sql(const std::string& text) { db_.execute(text); }

    // The client record with its status month and Euro rate, and one VAT
    // row from 2000 (0, 10, 20, 15, 5, 7, 19).
    void mandant(const std::string& statusIso);
    // nutzflSchlNr 0: the object has no usable-area key.
    void objekt(int nr, const std::string& statusIso, int monUebKz = 0, int nutzflSchlNr = 0);
    void einheit(int obj, int be, int aktuellBn, int art = 1);
    // An empty persnr is stored as Null.
    void tenant(int obj, int be, int bn, const std::string& name, const std::string& persnr, int aktpas = 1,
                double mwst = 10, int mwstAusweis = 1);
    // An empty wage code is stored as Null.
    void posten(int nr, const std::string& text, double mwstCode, const std::string& lohncode);
    void objPosten(int obj, int nr, int plazierung, int schlPos = 1, const std::string& abIso = "2000-01-01",
                   const std::string& bisIso = "2099-12-31");
    void vorschreibung(int obj, int be, int nr, double betrag, double mwst, const std::string& abIso,
                       const std::string& bisIso);
    // A general key, the object's key at a position and a unit's amount of it.
    void schluessel(int nr, const std::string& text);
    void objektSchluessel(int obj, int pos, int schlNr);
    void einheitSchluessel(int obj, int be, int pos, double betrag);
    // An account of the account master over one unit of an object, or over
    // every unit (no unit given).
    void konto(int ktoNr, int obj, std::optional<int> be = std::nullopt, const std::string& name = "Konto");

private:
    Database& db_;
};

// The whole file as bytes; "<fehlt>" when it does not exist.
std::string fileBytes(const std::string& path);

} // namespace zelsap::test
