/*
 * Turns a unit's gathered work-table lines into SAP record lines and keeps the run's balance.
 * writeUnit walks the lines, and writeLine gets its columns through columns(), which caches the
 * current tenant under its query and the wage code for each item, then hands each record to the
 * SapFile. beginRun clears these caches and the balance. recordWritten answers only for the last
 * unit written.
 */
#include "export/sap_export.h"

#include "export/finding.h"
#include "export/built_location_reporter.h"
#include "export/sap_record.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {
namespace {

std::string numberText(const Variant& value)
{
    // Double and Currency values are given as Currency's plain text, and any other kind as its own
    // text.
    if (value.kind() == Variant::Kind::Double || value.kind() == Variant::Kind::Currency)
        return value.asCurrency().toPlainText();
    return value.asText();
}

std::string unitId(const UnitKey& unit)
{
    return fieldText(unit.beObjNr) + "/" + fieldText(unit.bnBeNr);
}

// "Objekt 00105, Einheit 0012, Posten 3: " for the reports of one line.
std::string wo(const UnitKey& unit, std::int32_t poNr)
{
    return "Objekt " + Format(static_cast<long long>(unit.beObjNr.asLong()), "00000") + ", Einheit "
        + Format(static_cast<long long>(unit.bnBeNr.asLong()), "0000") + ", Posten " + std::to_string(poNr) + ": ";
}

} // namespace

bool UnitKeyPresent(const UnitKey& unit)
{
    return isPresent(unit.beObjNr) && isPresent(unit.bnBeNr);
}

SapExport::SapExport(SapFile& file, DataSource& BN_Data, DataSource& PO_Data, ErrorReporter& errors)
    : file_(file), BN_Data_(BN_Data), PO_Data_(PO_Data), errors_(errors)
{
}

void SapExport::beginRun()
{
    tenantKey_.clear();
    tenant_ = Tenant();
    wageCodes_.clear();
    balance_ = Balance();
}

const SapExport::Tenant& SapExport::tenant(const UnitKey& unit)
{
    const std::string sql = "SELECT * from Bestandnehmerdaten where bnobjnr=" + numberText(unit.beObjNr)
        + " and bnbenr=" + numberText(unit.bnBeNr) + " and bnbnnr=" + numberText(unit.currentBnNr);
    // The full query text is the cache key, so a repeat for the same object, unit and tenant reads
    // nothing.
    if (sql == tenantKey_)
        return tenant_;
    // The cache is emptied before the query, so a query that throws leaves no stale tenant under
    // the old key.
    tenantKey_.clear();
    tenant_ = Tenant();
    BN_Data_.setRecordSource(sql);
    BN_Data_.refresh();
    Recordset& r = BN_Data_.recordset();
    // Without a matching row, persnr and aktpas stay null, and the unit's lines get no record.
    if (r.recordCount() > 0) {
        tenant_.persnr = r.field("persnr");
        tenant_.aktpas = r.field("aktpas");
    }
    tenantKey_ = sql;
    return tenant_;
}

const Variant& SapExport::lohncode(std::int32_t poNr)
{
    const auto it = wageCodes_.find(poNr);
    if (it != wageCodes_.end())
        return it->second;
    PO_Data_.setRecordSource("select * from allgpostendaten where ponr=" + std::to_string(poNr));
    PO_Data_.refresh();
    Recordset& r = PO_Data_.recordset();
    // A missing item is cached as null too, so it is not queried again in this run.
    Variant code = r.recordCount() > 0 ? r.field("lohncode") : Variant::null();
    return wageCodes_.emplace(poNr, std::move(code)).first->second;
}

ExportColumnsValues SapExport::columns(const UnitKey& unit, std::int32_t poNr)
{
    ExportColumnsValues w;
    w.persnr = Variant::null();
    w.aktpas = Variant::null();
    w.lohncode = Variant::null();
    w.unitKeyPresent = UnitKeyPresent(unit);
    if (!w.unitKeyPresent)
        return w;
    const Tenant& m = tenant(unit);
    w.persnr = m.persnr;
    w.aktpas = m.aktpas;
    w.lohncode = lohncode(poNr);
    return w;
}

void SapExport::writeUnit(Recordset& zli, const UnitKey& unit, Date statusDate,
                                 const std::function<std::string()>& location, const std::set<std::int32_t>& notValued)
{
    BuiltLocationReporter reporter(errors_, location);
    Procedure p(reporter, {});
    // Set before the early returns, so from here on recordWritten answers false for an earlier
    // unit, even when this unit writes nothing.
    writtenUnit_ = unitId(unit);
    written_.clear();
    if (!UnitKeyPresent(unit) || zli.recordCount() == 0)
        return;
    if (!p.step([&] { zli.moveFirst(); }))
        return;
    while (!zli.eof()) {
        // Each line is a separate step: an error it throws is reported and counted as omitted, and
        // the loop moves on to the next line.
        if (!p.step([&] { writeLine(zli, unit, statusDate, notValued); }))
            ++balance_.omitted;
        if (!p.step([&] { zli.moveNext(); }))
            break;
    }
    p.step([&] { zli.moveFirst(); });
}

void SapExport::writeLine(Recordset& zli, const UnitKey& unit, Date statusDate,
                               const std::set<std::int32_t>& notValued)
{
    const std::int32_t poNr = zli.field("ObjPoNr").asLong();
    const ExportColumnsValues w = columns(unit, poNr);
    // A line without a personnel number or a wage code is skipped silently; it is not reported and
    // not counted as omitted.
    if (!isPresent(w.persnr) || !isPresent(w.lohncode))
        return;
    if (notValued.count(poNr))
        throw findingError(wo(unit, poNr) + "eine Vorschreibung des Postens ließ sich nicht bewerten; "
                                               "für den Posten wird kein Satz geschrieben.");
    // The record is left out whole rather than cut or written with another text.
    if (destroyedRecord(w.persnr.asText()))
        throw findingError(charsInRecordText(wo(unit, poNr), "die Personalnummer") + " Der Satz wird ausgelassen.");
    if (destroyedRecord(codeText(w.lohncode)))
        throw findingError(charsInRecordText(wo(unit, poNr), "der Lohncode") + " Der Satz wird ausgelassen.");
    if (statusDate.isZero())
        throw RuntimeError(vb_error::InvalidUseOfNull, "Unzulässige Verwendung von Null (ObjRdStatusDatum)");
    const Currency amount = zli.field("VoPoBetrag").asCurrency();
    file_.writeLine(SapRecordLine({statusDate, w.persnr, amount, w.lohncode, w.aktpas}));
    // The key pairs the item with its VAT percentage as text, the same form recordWritten builds
    // for its lookup.
    written_.emplace(poNr, fieldText(zli.field("VoPoMwstProzent")));
    ++balance_.records;
    // The balance adds the amount rounded to whole cents, while the record line gets the amount as
    // it was read.
    balance_.sum += amount.roundedToCents();
    balance_.controlTotals.add(codeText(w.lohncode), isTrueFlag(w.aktpas), amount.roundedToCents());
    balance_.keyDates.insert(statusDate);
}

bool SapExport::recordWritten(const UnitKey& unit, std::int32_t poNr, const Variant& mwstProzent) const
{
    return unitId(unit) == writtenUnit_ && written_.count({poNr, fieldText(mwstProzent)}) > 0;
}

} // namespace zelsap
