/*
 * Keeps the dated VAT-rate rows newest first and answers three date lookups against them, along
 * with the texts that name faulty rows. Each lookup first calls loadIfNeeded, which reads the rows
 * once through the loader set by setLaden. When no rows come back it uses the default row, so
 * table_ is never empty afterwards. MwstProzentErmitteln works on the public fields: callers set
 * MwstKennz and BeMwst, then read MwstProzent, MwstSaetzeAkt and MwstSatzAkt.
 */
#include "common/mwst_tabelle.h"

#include "values/format.h"

namespace zelsap {

namespace {

const char* const RecordNoLocation = "rdnZinslDru, in MwstSatzNrSuchen";

Currency percent(int value) { return Currency::fromUnits(value); }

// A percentage as the clerk writes it: 12, or 12,50.
std::string percentText(Currency p)
{
    // An exact multiple of Currency::Scale prints as its whole quotient. Anything else goes
    // through Format with two decimals.
    return p.raw() % Currency::Scale == 0 ? std::to_string(p.raw() / Currency::Scale) : Format(p, "#,##0.00");
}

} // namespace

Currency vatNominalPercent(Currency kennz, Currency beMwst)
{
    // Codes 98 and 88 stand for 20 and 19 percent, but become 0 when the tenant's percentage is
    // zero. Codes 99 and 89 take the tenant's percentage as it is. Any other code is its own
    // percentage, so 10 stays 10.
    if (kennz == percent(98))
        return beMwst.isZero() ? percent(0) : percent(20);
    if (kennz == percent(88))
        return beMwst.isZero() ? percent(0) : percent(19);
    if (kennz == percent(99) || kennz == percent(89))
        return beMwst;
    return kennz;
}

std::string vatRowLocation(const Variant& validFrom)
{
    if (validFrom.kind() == Variant::Kind::Date)
        return "AllgMwstDaten, Zeile gültig ab " + Format(validFrom.asDate()) + ": ";
    return "AllgMwstDaten, Zeile ohne Gültig-ab-Datum: ";
}

std::string vatValidFromErrorText(const Variant& validFrom)
{
    return "AllgMwstDaten: eine Zeile hat kein Gültig-ab-Datum (MwstValidFrom "
        + (validFrom.isNull() ? std::string("leer") : "'" + validFrom.asText() + "'")
        + "). Bitte das Datum eintragen, ab dem ihre Sätze gelten, oder die Zeile löschen.";
}

std::string vatRateErrorText(const std::string& lineLocation, std::size_t slot, const Variant& value)
{
    const std::string column = "MwstSatz" + std::to_string(slot);
    // A Null value and one that asCurrency rejects get different texts. A readable rate returns an
    // empty string. The lookup with at() throws std::out_of_range for a slot above 6.
    if (value.isNull())
        return lineLocation + column + " ist leer. Bitte den Prozentsatz des " + std::to_string(VatNominalRecords.at(slot))
            + "-%-Satzes in der MwSt-Tabelle eintragen.";
    try {
        value.asCurrency();
        return {};
    } catch (const RuntimeError&) {
        return lineLocation + column + " '" + value.asText() + "' ist kein gültiger Prozentsatz. Bitte ihn in der "
            + "MwSt-Tabelle berichtigen.";
    }
}

std::string vatWithoutColumnText(Currency nominalPercent)
{
    return "Der MwSt-Satz " + percentText(nominalPercent) + " % hat keine Spalte in AllgMwstDaten; gerechnet wird mit "
        + percentText(nominalPercent) + " %.";
}

MwstZeile vatStandardLine()
{
    MwstZeile line;
    for (std::size_t k = 0; k < VatSlotCount; ++k)
        line.Satz[k] = percent(VatNominalRecords[k]);
    return line;
}

int vatSlotFrom(Currency nominalPercent)
{
    // Slots are searched in order, so 19 gives slot 6 and 12 gives -1.
    for (std::size_t k = 0; k < VatSlotCount; ++k)
        if (nominalPercent == percent(VatNominalRecords[k]))
            return static_cast<int>(k);
    return -1;
}

MwstTabelle::MwstTabelle(ErrorReporter& reporter, MessageBoxPort& messages)
    : reporter_(&reporter), messages_(messages)
{
}

void MwstTabelle::setLaden(Laden laden) { laden_ = std::move(laden); }

void MwstTabelle::loadIfNeeded()
{
    if (loaded_)
        return;
    if (laden_)
        table_ = laden_(messages_);
    // The lookups need a row; a loader that found none has already said so.
    if (table_.empty())
        table_.push_back(vatStandardLine());
    loaded_ = true;
}

std::int16_t MwstTabelle::MwstSatzNrSuchen(Date Date)
{
    loadIfNeeded();
    std::size_t i = 0;
    // Rows run newest first, so the first row whose MwstValidFrom is not after Date is the valid
    // one. A Date equal to MwstValidFrom stops here and belongs to that row.
    while (i < table_.size() && Date < table_[i].MwstValidFrom)
        ++i;
    if (i == table_.size()) {
        // Before the oldest row: the oldest row is the best the callers can get.
        Procedure(*reporter_, RecordNoLocation).step([] {
            throw RuntimeError(vb_error::SubscriptOutOfRange, "Index außerhalb des gültigen Bereichs");
        });
        return static_cast<std::int16_t>(table_.size() - 1);
    }
    return static_cast<std::int16_t>(i);
}

Date MwstTabelle::firstValidDay()
{
    loadIfNeeded();
    // The last row is the oldest one, because rows come newest first.
    return table_.back().MwstValidFrom;
}

MwstZeile MwstTabelle::MwstSatzSuchen(Date Date)
{
    loadIfNeeded();
    // Starts with the newest row, open until 31.12.2099, and steps to older rows while Date lies
    // before the current row. Each step ends the older row on the day before the newer one begins.
    // With rows from 2020-01-01 and 2016-01-01 and a Date of 2018-05-01, the result is the 2016
    // row valid to 2019-12-31. The i + 1 check stops the walk at the oldest row.
    MwstZeile result = table_[0];
    result.MwstValidTo = Date::serial(2099, 12, 31);
    for (std::size_t i = 0; Date < table_[i].MwstValidFrom && i + 1 < table_.size(); ++i) {
        result = table_[i + 1];
        result.MwstValidTo = table_[i].MwstValidFrom.addDays(-1);
    }
    return result;
}

void MwstTabelle::MwstProzentErmitteln(Date Date)
{
    loadIfNeeded();
    MwstProzent = vatNominalPercent(MwstKennz, BeMwst);
    // Strictly before: a date equal to MwstValidFrom still takes the older row.
    for (const MwstZeile& line : table_) {
        // When no row starts before Date, MwstSaetzeAkt keeps the slots left by an earlier call,
        // or zeros on the first call.
        if (line.MwstValidFrom < Date) {
            MwstSaetzeAkt = line.Satz;
            break;
        }
    }
    if (const int slot = vatSlotFrom(MwstProzent); slot >= 0) {
        MwstSatzAkt = MwstSaetzeAkt[static_cast<std::size_t>(slot)];
        return;
    }
    // A code without a slot is its own rate; the rate of whatever line came
    // before would charge a wrong VAT.
    MwstSatzAkt = MwstProzent;
    // insert reports whether the raw value is new, so each slotless percentage is reported only
    // once for the lifetime of this table object.
    if (withoutSlotReported_.insert(MwstProzent.raw()).second)
        Procedure(*reporter_, "rdnZinslDru, in MwstProzentErmitteln").step([&] {
            throw RuntimeError(FindingErrorNumber, vatWithoutColumnText(MwstProzent));
        });
}

} // namespace zelsap
