/*
 * The checks that decide whether a run may start, and the count of passed-over charge rows a run
 * reports, all read directly from the client database. dataRefusals gathers the findings that
 * block a run: unreadable VAT rows, a client or object status month that is empty, no date or not
 * covered by the VAT table, a Euro rate that is no number, and, in the standard mode, unit kinds
 * that are no number. checkBeforeRun returns at once when there are refusals. Only without them
 * does it walk the selected objects again, take each object's period from chargePeriod and count
 * its charge rows without amount or date. readVatRows and selectedObjects query the database anew
 * on each call.
 */
#include "export/run_preconditions.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/letzter_monatstag.h"
#include "values/runtime_error.h"
#include "common/mwst_tabelle.h"
#include "data/jet_error.h"
#include "data/recordset.h"
#include "export/invalid_dates.h"

#include <map>

namespace zelsap {
namespace {

// Used both as the text of the error clientStatusMonth throws and as a finding of dataRefusals, so
// a run and the check word a missing client master alike.
const char* const WithoutClientMaster =
    "AllgMandDaten hat keine Zeile: ohne Mandantenstamm kein Status-Monat. Bitte den Mandantenstamm anlegen.";

// Object numbers are shown five digits wide, e.g. 105 becomes "00105".
std::string objNr(std::int64_t no) { return Format(static_cast<long long>(no), "00000"); }

// Wraps the formatted date in datevalue('...') so the SQL text compares the column with a date
// value rather than with a string.
std::string date(Date d) { return "datevalue('" + Format(d) + "')"; }

// A value as stored, for a text that quotes it.
std::string saved(const Variant& value) { return "'" + fieldText(value) + "'"; }

// True only when the value converts to Currency without a RuntimeError; any other exception passes
// through to the caller.
bool isAmount(const Variant& value)
{
    try {
        value.asCurrency();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// The rows of AllgMwstDaten: the first day they cover, and each value the
// VAT table cannot read.
struct VatRows {
    // The earliest readable MwstValidFrom. It stays empty when the table has no row or no row with
    // a readable date.
    std::optional<Date> firstDay;
    // One MwstZeileInvalid finding for each unreadable valid-from date and for each unreadable
    // rate slot.
    std::vector<Finding> error;
};

// The rows are read in MwstValidFrom order, but firstDay is kept with std::min, so the result does
// not depend on where the sort puts any row.
VatRows readVatRows(Database& db)
{
    VatRows z;
    Recordset mw = db.openRecordset("SELECT * FROM AllgMwstDaten ORDER BY MwstValidFrom");
    for (; !mw.eof(); mw.moveNext()) {
        const Variant ab = mw.field("MwstValidFrom");
        // A row with an empty or unreadable date is reported, yet its rates are still checked
        // below, with vatRowLocation naming the row by its stored value.
        if (ab.isNull() || isNoDate(ab))
            z.error.push_back({FindingKind::MwstZeileInvalid, vatValidFromErrorText(ab)});
        else
            z.firstDay = z.firstDay ? std::min(*z.firstDay, ab.asDate()) : ab.asDate();
        // Each of the VatSlotCount rate fields MwstSatz0, MwstSatz1, … is checked in turn. An
        // empty text from vatRateErrorText means the slot is fine.
        for (std::size_t k = 0; k < VatSlotCount; ++k)
            if (std::string text = vatRateErrorText(vatRowLocation(ab), k, mw.field("MwstSatz" + std::to_string(k)));
                !text.empty())
                z.error.push_back({FindingKind::MwstZeileInvalid, std::move(text)});
    }
    return z;
}

// Status month `status` (as stored) of a table's row, checked against the
// first day of the VAT table; `wo` names the row ("ObjDaten, Objekt 00105: "),
// `whose` the month ("der Status-Monat des Objekts"), `master` where it is
// corrected. `strict`: the lookup of the rate needs a row starting before it.
void checkStatus(std::vector<Finding>& list, const std::string& wo, const std::string& whose, const char* field,
                   const Variant& status, std::optional<Date> firstVatDay, bool strict, const std::string& master)
{
    // An empty month and a month that is no date both give StatusMissing, with different texts,
    // and end the check, since neither has a date to compare with the VAT table.
    if (status.isNull()) {
        list.push_back({FindingKind::StatusMissing, wo + whose + " (" + field + ") ist leer. Bitte " + master
                                                       + " den Status-Monat eintragen."});
        return;
    }
    if (isNoDate(status)) {
        list.push_back({FindingKind::StatusMissing, wo + whose + " (" + field + " " + saved(status)
                                                       + ") ist kein Datum. Bitte " + master
                                                       + " den Status-Monat berichtigen."});
        return;
    }
    const Date s = status.asDate();
    // Example with a first VAT day of 01.01.2020: a status of 01.12.2019 is reported in both
    // modes, and 01.01.2020 is reported only when strict. Without a first day only the two checks
    // above apply.
    if (!firstVatDay || !(s < *firstVatDay || (strict && s == *firstVatDay)))
        return;
    const std::string table = "AllgMwstDaten gilt ab " + Format(*firstVatDay);
    // The wording depends on whether the month lies before the table's first day or falls on it;
    // the second case only arises when strict.
    list.push_back({FindingKind::StatusBeforeVat,
                     wo + whose + " " + Format(s, "mm.yyyy") + " (" + field + " " + Format(s) + ") "
                         + (s < *firstVatDay ? "liegt vor dem ersten Monat der MwSt-Tabelle (" + table + ")"
                                               : "fällt auf den ersten Tag der MwSt-Tabelle (" + table
                                                     + "); ihre Sätze gelten erst für die Tage danach")
                         + "; für ihn gibt es keinen MwSt-Satz. Bitte " + master
                         + " den Status-Monat oder die MwSt-Tabelle berichtigen."});
}

// No units means no restriction. An empty set gives " AND 1 = 0", so the query finds nothing
// instead of getting an empty IN list. For example, {3, 7} gives " AND VoPoBeNr IN (3, 7)".
std::string unitsCondition(const Units& units)
{
    if (!units)
        return {};
    std::string list;
    for (const std::int64_t be : *units)
        list += (list.empty() ? "" : ", ") + std::to_string(be);
    return list.empty() ? " AND 1 = 0" : " AND VoPoBeNr IN (" + list + ")";
}

// The unit number is shown four digits wide, e.g. 12 becomes "Einheit 0012"; the item number is
// shown as stored.
std::string rowLocation(const std::string& objNrText, const Variant& beNr, const Variant& poNr)
{
    return "Objekt " + objNrText + ", Einheit " + Format(static_cast<long long>(beNr.asLong()), "0000")
        + ": die Vorschreibung des Postens " + fieldText(poNr);
}

// A readable amount is shown with thousands grouping and two decimals; anything else is quoted as
// stored, so a text that is no amount still appears in the finding.
std::string amountText(const Variant& amount)
{
    return isAmount(amount) ? Format(amount.asCurrency(), "#,##0.00") : saved(amount);
}

// The standard mode selects an object's units by their kind (BeArt < 99):
// a kind that is no number fails that query, and the whole object with it.
void unitKindsNoNumber(Database& db, const SelectedObject& object, std::vector<Finding>& list)
{
    // Only units with a kind are read, since an empty kind is not reported here.
    Recordset be = db.openRecordset("SELECT BeBeNr, BeArt FROM BestandseinheitsDaten WHERE BeObjNr = "
                                    + std::to_string(object.no) + " AND BeArt IS NOT NULL ORDER BY BeBeNr");
    for (; !be.eof(); be.moveNext()) {
        const Variant art = be.field("BeArt");
        const std::int64_t beNr = be.field("BeBeNr").asLong();
        // A unit outside the object's account selection is skipped, so a bad kind in a unit the
        // run does not take refuses nothing.
        if (art.isNumeric() || (object.units && !object.units->count(beNr)))
            continue;
        list.push_back({FindingKind::KindMissing, "BestandseinheitsDaten, Objekt " + objNr(object.no) + ", Einheit "
                                                    + Format(static_cast<long long>(beNr), "0000") + ": die Art (BeArt "
                                                    + saved(art)
                                                    + ") ist keine Zahl. Bitte im Einheitenstamm die Art berichtigen."});
    }
}

} // namespace

// In the account mode the from/to range applies to account numbers, and an object is taken only
// when one of its accounts lies in the range. Otherwise the range applies to ObjNummer directly.
std::vector<SelectedObject> selectedObjects(Database& client, const CheckSelection& selection)
{
    const bool accounts = selection.art == CheckSelection::Art::Accounts;
    const std::string range = " BETWEEN " + std::to_string(selection.from) + " AND " + std::to_string(selection.to);
    std::map<std::int64_t, Units> accountsUnits;
    if (accounts) {
        Recordset kk;
        try {
            kk = client.openRecordset("SELECT KtoObjNr, KtoBeNr FROM ObjKanzleiKontenstamm WHERE KtoNr" + range);
        } catch (const RuntimeError& e) {
            // Only a missing table is replaced by a readable text, and that text keeps the error
            // number; every other error is rethrown unchanged.
            if (e.number() != jet_error::InputTableNotFound)
                throw;
            throw RuntimeError(e.number(), "Die Mandanten-Datenbank hat keinen Kontenstamm (Tabelle "
                                           "ObjKanzleiKontenstamm); eine Auswahl nach Konto-Nr ist nicht möglich.");
        }
        // An account without a unit stands for every unit of its object.
        for (; !kk.eof(); kk.moveNext()) {
            const Variant be = kk.field("KtoBeNr");
            // try_emplace leaves an existing entry alone. Once an account without a unit has reset
            // an object's set, later accounts add nothing. So (105, 3), (105, empty), (105, 7) in
            // any order leave object 105 with every unit.
            auto [it, fresh] = accountsUnits.try_emplace(kk.field("KtoObjNr").asLong(), std::set<std::int64_t>());
            if (be.isNull())
                it->second.reset();
            else if (it->second)
                it->second->insert(be.asLong());
        }
    }
    std::vector<SelectedObject> objects;
    Recordset oo = client.openRecordset("SELECT ObjNummer, ObjRdStatusDatum FROM ObjDaten WHERE ObjMonübKz <> 1"
                                        + (accounts ? std::string() : " AND ObjNummer" + range)
                                        + " ORDER BY ObjNummer");
    for (; !oo.eof(); oo.moveNext()) {
        const std::int64_t no = oo.field("ObjNummer").asLong();
        if (accounts && !accountsUnits.count(no))
            continue;
        // Outside the account mode the units stay empty, which stands for every unit of the
        // object.
        objects.push_back({no, oo.field("ObjRdStatusDatum"), accounts ? accountsUnits.at(no) : Units()});
    }
    return objects;
}

std::optional<std::pair<Date, Date>> chargePeriod(const SelectedObject& object, const CheckSelection& selection)
{
    // Outside the standard mode every object gets the same chosen period, whatever its status
    // month.
    if (selection.mode != PeriodOption::Standard)
        return std::pair{selection.periodeVon, selection.periodeBis};
    if (object.status.isNull() || isNoDate(object.status))
        return std::nullopt;
    // The status date itself is the start, unchanged, and LetzterMonatsTag of it is the end.
    Date status = object.status.asDate();
    return std::pair{status, LetzterMonatsTag(status)};
}

Date clientStatusMonth(Database& client)
{
    // Only the first row of AllgMandDaten is read.
    Recordset ma = client.openRecordset("SELECT MandMonStatusDatum FROM AllgMandDaten");
    std::vector<Finding> error;
    if (ma.recordCount() == 0)
        throw RuntimeError(vb_error::InvalidUseOfNull, WithoutClientMaster);
    const Variant status = ma.field("MandMonStatusDatum");
    // No VAT day is passed, so only an empty month or a month that is no date is caught here.
    checkStatus(error, "AllgMandDaten: ", "der Status-Monat des Mandanten", "MandMonStatusDatum", status,
                  std::nullopt, false, "im Mandantenstamm");
    // The error number tells the two cases apart: InvalidUseOfNull for an empty month,
    // TypeMismatch for a value that is no date.
    if (!error.empty())
        throw RuntimeError(status.isNull() ? vb_error::InvalidUseOfNull : vb_error::TypeMismatch, error.front().text);
    return status.asDate();
}

std::optional<std::string> periodRefusal(Database& client, const CheckSelection& selection)
{
    if (selection.mode == PeriodOption::Standard)
        return std::nullopt;
    const std::optional<Date> firstDay = readVatRows(client).firstDay;
    // Only the start of the period is compared, and a start on the VAT table's first day passes.
    // When the table has no readable date there is no refusal here.
    if (!firstDay || !(selection.periodeVon < *firstDay))
        return std::nullopt;
    return "Der Monat " + Format(selection.periodeVon, "mm.yyyy")
        + " liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab " + Format(*firstDay)
        + "); für diese Zeit gibt es keinen MwSt-Satz.";
}

std::vector<Finding> dataRefusals(Database& client, const CheckSelection& selection)
{
    VatRows vat = readVatRows(client);
    std::vector<Finding> list = std::move(vat.error);
    // A table with a row that cannot be read gives no first day to rely on.
    const std::optional<Date> firstDay = list.empty() ? vat.firstDay : std::nullopt;

    // Only the first row is checked, as in clientStatusMonth.
    Recordset ma = client.openRecordset("SELECT MandMonStatusDatum, MandEurKurs FROM AllgMandDaten");
    if (ma.recordCount() == 0) {
        list.push_back({FindingKind::StatusMissing, WithoutClientMaster});
    } else {
        // The rate of every charge line is looked up at the client's status
        // month, as the first row strictly before it.
        checkStatus(list, "AllgMandDaten: ", "der Status-Monat des Mandanten", "MandMonStatusDatum",
                      ma.field("MandMonStatusDatum"), firstDay, true, "im Mandantenstamm");
        // The totals read the rate whether the Euro amounts are shown or not.
        if (const Variant rate = ma.field("MandEurKurs"); !rate.isNull() && !isAmount(rate))
            list.push_back({FindingKind::EuroRateInvalid,
                             "AllgMandDaten: der Euro-Kurs (MandEurKurs " + saved(rate)
                                 + ") ist keine Zahl. Bitte im Mandantenstamm den Kurs berichtigen oder leer lassen."});
    }
    // Every mode checks each object for an empty or non-date status, but compares it with the VAT
    // table only in the standard mode, and not strictly, so a month on the first VAT day passes.
    for (const SelectedObject& o : selectedObjects(client, selection)) {
        // The object's status month dates its SAP records in every mode; in
        // the standard mode it is also the month whose rates are looked up.
        checkStatus(list, "ObjDaten, Objekt " + objNr(o.no) + ": ", "der Status-Monat des Objekts",
                      "ObjRdStatusDatum", o.status,
                      selection.mode == PeriodOption::Standard ? firstDay : std::nullopt, false, "im Objektstamm");
        // The kind check runs only in the standard mode, since only that mode's query uses BeArt
        // as a number.
        if (selection.mode == PeriodOption::Standard)
            unitKindsNoNumber(client, o, list);
    }
    return list;
}

// The query takes rows with an empty amount or date whose amount is not 0. An empty date counts as
// open-ended. For the period 01.03–31.03, a row with no start that ends 15.02 is left out, and one
// that ends 15.03 is taken.
std::vector<Finding> chargeRowsWithoutValue(Database& client, const std::string& objNrText, Date from, Date to,
                                            const Units& units)
{
    std::vector<Finding> list;
    // A row with an empty date is taken as meant for the period when its
    // other date does not rule that out; an amount of 0 is no charge at all.
    Recordset vo = client.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoBetrag, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE VoPoObjNr = "
        + objNrText + unitsCondition(units)
        + " AND (VoPoBetrag IS NULL OR VoPoAbDatum IS NULL OR VoPoBisDatum IS NULL)"
          " AND (VoPoBetrag IS NULL OR VoPoBetrag <> 0)"
          " AND (VoPoBisDatum IS NULL OR VoPoBisDatum >= " + date(from) + ")"
        + " AND (VoPoAbDatum IS NULL OR VoPoAbDatum <= " + date(to) + ")"
        + " ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        const Variant end = vo.field("VoPoBisDatum");
        if (isNoDate(ab) || isNoDate(end))
            continue; // listed as a date that is no date
        const Variant amount = vo.field("VoPoBetrag");
        std::string leer;
        // The empty fields are listed in a fixed order, e.g. "VoPoBetrag, VoPoBisDatum".
        for (const auto& [value, field] : {std::pair{amount, "VoPoBetrag"}, {ab, "VoPoAbDatum"}, {end, "VoPoBisDatum"}})
            if (value.isNull())
                leer += std::string(leer.empty() ? "" : ", ") + field;
        // Only the dates present are shown, e.g. " bis 31.03.2024" when the start is empty.
        const std::string time = (ab.isNull() ? std::string() : " ab " + Format(ab.asDate()))
            + (end.isNull() ? std::string() : " bis " + Format(end.asDate()));
        list.push_back({FindingKind::ChargeWithoutValue,
                         rowLocation(objNrText, vo.field("VoPoBeNr"), vo.field("VoPoNr")) + time
                             + (amount.isNull() ? std::string() : " über " + amountText(amount)) + " hat " + leer
                             + " leer; der Export übergeht sie ohne Satz und ohne Protokollzeile. Bitte in "
                               "Vorschreibungen eintragen, was fehlt, oder die Zeile löschen."});
    }
    return list;
}

// Rows are grouped by unit, item, start and amount; the end date is not part of the key. So two
// rows that differ only in their end date still count as repeated.
std::vector<Finding> repeatedChargeRows(Database& client, const std::string& objNrText, Date from, Date to,
                                        const Units& units)
{
    std::vector<Finding> list;
    Recordset vo = client.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBetrag, COUNT(*) AS Anzahl FROM Vorschreibungen WHERE VoPoObjNr = "
        + objNrText + unitsCondition(units) + " AND VoPoBisDatum >= " + date(from)
        + " AND VoPoAbDatum <= " + date(to)
        + " AND VoPoBetrag <> 0 GROUP BY VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBetrag HAVING COUNT(*) > 1"
          " ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        // A start that is no date is passed over, as in chargeRowsWithoutValue.
        if (isNoDate(ab))
            continue;
        // The count appears twice in the text, once for the rows entered and once for the
        // deductions the run makes.
        const std::string times = std::to_string(vo.field("Anzahl").asLong());
        list.push_back({FindingKind::ChargeTwice,
                         rowLocation(objNrText, vo.field("VoPoBeNr"), vo.field("VoPoNr")) + " ab "
                             + Format(ab.asDate()) + " über " + amountText(vo.field("VoPoBetrag")) + " steht " + times
                             + "-mal in Vorschreibungen; der Export zieht sie " + times
                             + "-mal ab. Ist das nicht gewollt, bitte die doppelten Zeilen löschen."});
    }
    return list;
}

RunPreconditions checkBeforeRun(Database& client, const CheckSelection& selection)
{
    RunPreconditions v;
    // Any refusal returns at once, with rowsWithoutValue left at 0 and no charge rows read.
    v.refusals = dataRefusals(client, selection);
    if (!v.refusals.empty())
        return v;
    // Without refusals every object's status month is a date, since dataRefusals checks it in
    // every mode. So in the standard mode chargePeriod gives a period for each object.
    for (const SelectedObject& o : selectedObjects(client, selection))
        if (const auto period = chargePeriod(o, selection))
            v.rowsWithoutValue += static_cast<std::int64_t>(
                chargeRowsWithoutValue(client, objNr(o.no), period->first, period->second, o.units).size());
    return v;
}

std::string refusalMessage(const std::vector<Finding>& refusals)
{
    // The texts follow a blank line, one finding per line, in the order dataRefusals found them.
    std::string text = "Mit diesen Daten des Mandanten kann der Export nicht laufen; es wurde nichts geschrieben.\n";
    for (const Finding& f : refusals)
        text += "\n" + f.text;
    return text;
}

} // namespace zelsap
