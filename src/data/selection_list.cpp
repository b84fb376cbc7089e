#include "data/selection_list.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {
namespace {

// Texts joined by `trenner`, empty ones left out.
std::string connected(std::initializer_list<std::string> teile, const std::string& trenner)
{
    std::string out;
    for (const std::string& t : teile) {
        if (t.empty())
            continue;
        if (!out.empty())
            out += trenner;
        out += t;
    }
    return out;
}

std::string text(const Recordset& r, const char* feld) { return Trim(fieldText(r.field(feld))); }

std::int32_t zahl(const Recordset& r, const char* feld)
{
    const Variant v = r.field(feld);
    return v.isNull() ? 0 : v.asLong();
}

// An account without a unit stands for every unit of its object.
std::vector<SelectionRow> ReadAccounts(Database& db)
{
    std::vector<SelectionRow> lines;
    Recordset r = db.openRecordset(
        "SELECT KtoNr, KtoObjNr, KtoBeNr, KtoBezeich FROM ObjKanzleiKontenstamm ORDER BY KtoNr, KtoObjNr, KtoBeNr");
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t kto = zahl(r, "KtoNr");
        const std::int32_t obj = zahl(r, "KtoObjNr");
        const bool alleBe = r.field("KtoBeNr").isNull();
        const std::int32_t be = alleBe ? 0 : zahl(r, "KtoBeNr");
        lines.push_back({{obj, static_cast<std::int16_t>(be), kto},
                          {std::to_string(kto), Format(static_cast<long long>(obj), "00000"),
                           alleBe ? std::string("alle") : Format(static_cast<long long>(be), "0000"),
                           text(r, "KtoBezeich")}});
    }
    return lines;
}

} // namespace

std::vector<std::string> selectionHeadings(SelectionKind art)
{
    switch (art) {
    case SelectionKind::Object: return {"Obj-Nr", "Anschrift"};
    case SelectionKind::Unit: return {"Obj-Nr", "Be-Nr", "Bestandnehmer"};
    case SelectionKind::Account: return {"Konto-Nr", "Obj-Nr", "Be-Nr", "Bezeichnung"};
    }
    return {};
}

std::vector<SelectionRow> readSelectionList(Database& db, SelectionKind art)
{
    if (art == SelectionKind::Account)
        return ReadAccounts(db);
    std::vector<SelectionRow> lines;
    if (art == SelectionKind::Object) {
        Recordset r = db.openRecordset("SELECT ObjNummer, ObjAnschrift, ObjPlz, ObjOrt FROM ObjDaten ORDER BY ObjNummer");
        for (; !r.eof(); r.moveNext()) {
            const std::int32_t obj = zahl(r, "ObjNummer");
            lines.push_back({{obj, 0},
                              {Format(static_cast<long long>(obj), "00000"),
                               connected({text(r, "ObjAnschrift"), connected({text(r, "ObjPlz"), text(r, "ObjOrt")}, " ")},
                                         ", ")}});
        }
        return lines;
    }
    Recordset r = db.openRecordset(
        "SELECT BeObjNr, BeBeNr, BnName, BnName2 FROM BestandseinheitsDaten LEFT JOIN BestandnehmerDaten"
        " ON (BestandseinheitsDaten.BeObjNr = BestandnehmerDaten.BnObjNr"
        " AND BestandseinheitsDaten.BeBeNr = BestandnehmerDaten.BnBeNr"
        " AND BestandseinheitsDaten.BeAktuellBnNr = BestandnehmerDaten.BnBnNr)"
        " ORDER BY BeObjNr, BeBeNr");
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t obj = zahl(r, "BeObjNr");
        const std::int32_t be = zahl(r, "BeBeNr");
        lines.push_back({{obj, static_cast<std::int16_t>(be)},
                          {Format(static_cast<long long>(obj), "00000"), Format(static_cast<long long>(be), "0000"),
                           connected({text(r, "BnName"), text(r, "BnName2")}, " ")}});
    }
    return lines;
}

} // namespace zelsap
