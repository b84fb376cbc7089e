// Which objects and units a run exports. frmZELSAP takes the objects of the
// number range; frmBeSAP takes the accounts of the range from the account
// master and, through them, their objects and the units they name.
#include "export/object_loop.h"

#include "export/form_variant.h"
#include "export/run_records.h"

namespace zelsap {

std::string ObjectLoop::objectCondition()
{
    if (!variant_.accounts())
        return "(ObjDaten.ObjNummer BETWEEN " + r_.fromNumber + " AND " + r_.toNumber + ")";
    const std::string accounts = "KtoNr BETWEEN " + r_.fromNumber + " AND " + r_.toNumber;
    accountsUnits_.clear();
    r_.KK_Data.setRecordSource("SELECT KtoNr, KtoObjNr, KtoBeNr, KtoBezeich FROM ObjKanzleiKontenstamm WHERE " + accounts
                            + " ORDER BY KtoObjNr, KtoBeNr");
    r_.KK_Data.refresh();
    // An account without a unit stands for every unit of its object, and
    // so outweighs the units other accounts name.
    std::set<std::int32_t> allUnits;
    for (Recordset& kk = r_.KK_Data.recordset(); !kk.eof(); kk.moveNext()) {
        const std::int32_t obj = kk.field("KtoObjNr").asLong();
        const Variant be = kk.field("KtoBeNr");
        if (be.isNull())
            allUnits.insert(obj);
        else
            accountsUnits_[obj].insert(be.asLong());
    }
    for (const std::int32_t obj : allUnits)
        accountsUnits_.erase(obj);
    return "ObjDaten.ObjNummer IN (SELECT KtoObjNr FROM ObjKanzleiKontenstamm WHERE " + accounts + ")";
}

std::string ObjectLoop::accountsUnitsCondition() const
{
    if (!variant_.accounts())
        return {};
    const auto it = accountsUnits_.find(std::stoi(r_.run.ObjNrText));
    if (it == accountsUnits_.end())
        return {};
    std::string list;
    for (const std::int32_t be : it->second)
        list += (list.empty() ? "" : ", ") + std::to_string(be);
    return " AND Bestandseinheitsdaten.BeBeNr IN (" + list + ")";
}

} // namespace zelsap
