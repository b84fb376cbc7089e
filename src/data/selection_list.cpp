/*
 * Builds the rows of the selection lists for objects, rental units or accounts. Each kind reads
 * one query sorted by its numbers, walking it with eof and moveNext. Every row becomes a key
 * (object, unit and, for accounts, account) together with display texts, with numbers padded to
 * fixed widths. selectionHeadings returns headings in the same order as those texts.
 */
#include "data/selection_list.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {
namespace {

// Texts joined by `trenner`, empty ones left out.
std::string connected(std::initializer_list<std::string> parts, const std::string& trenner)
{
    // For example, the parts "A", "" and "B" joined by ", " give "A, B".
    std::string out;
    for (const std::string& t : parts) {
        if (t.empty())
            continue;
        if (!out.empty())
            out += trenner;
        out += t;
    }
    return out;
}

std::string text(const Recordset& r, const char* field) { return Trim(fieldText(r.field(field))); }

std::int32_t number(const Recordset& r, const char* field)
{
    const Variant v = r.field(field);
    // A Null number reads as 0.
    return v.isNull() ? 0 : v.asLong();
}

// An account without a unit stands for every unit of its object.
std::vector<SelectionRow> ReadAccounts(Database& db)
{
    std::vector<SelectionRow> lines;
    Recordset r = db.openRecordset(
        "SELECT KtoNr, KtoObjNr, KtoBeNr, KtoBezeich FROM ObjKanzleiKontenstamm ORDER BY KtoNr, KtoObjNr, KtoBeNr");
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t account = number(r, "KtoNr");
        const std::int32_t obj = number(r, "KtoObjNr");
        // A Null unit marks an account for all units: its key unit is 0 and its column shows
        // "alle".
        const bool allUnits = r.field("KtoBeNr").isNull();
        const std::int32_t be = allUnits ? 0 : number(r, "KtoBeNr");
        // Format pads numbers, so object 42 shows as "00042" and unit 7 as "0007".
        lines.push_back({{obj, static_cast<std::int16_t>(be), account},
                          {std::to_string(account), Format(static_cast<long long>(obj), "00000"),
                           allUnits ? std::string("alle") : Format(static_cast<long long>(be), "0000"),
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
    // Reached only for a value outside the three kinds.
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
            const std::int32_t obj = number(r, "ObjNummer");
            // An object's key has unit 0. Its second column is the address, then postcode and town
            // joined by a space, all joined by ", ". For example, "X", "1010" and an empty town
            // give "X, 1010".
            lines.push_back({{obj, 0},
                              {Format(static_cast<long long>(obj), "00000"),
                               connected({text(r, "ObjAnschrift"), connected({text(r, "ObjPlz"), text(r, "ObjOrt")}, " ")},
                                         ", ")}});
        }
        return lines;
    }
    // The LEFT JOIN keeps units without a matching current tenant. Only the tenant whose number is
    // the unit's BeAktuellBnNr is joined.
    Recordset r = db.openRecordset(
        "SELECT BeObjNr, BeBeNr, BnName, BnName2 FROM BestandseinheitsDaten LEFT JOIN BestandnehmerDaten"
        " ON (BestandseinheitsDaten.BeObjNr = BestandnehmerDaten.BnObjNr"
        " AND BestandseinheitsDaten.BeBeNr = BestandnehmerDaten.BnBeNr"
        " AND BestandseinheitsDaten.BeAktuellBnNr = BestandnehmerDaten.BnBnNr)"
        " ORDER BY BeObjNr, BeBeNr");
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t obj = number(r, "BeObjNr");
        const std::int32_t be = number(r, "BeBeNr");
        lines.push_back({{obj, static_cast<std::int16_t>(be)},
                          {Format(static_cast<long long>(obj), "00000"), Format(static_cast<long long>(be), "0000"),
                           connected({text(r, "BnName"), text(r, "BnName2")}, " ")}});
    }
    return lines;
}

} // namespace zelsap
