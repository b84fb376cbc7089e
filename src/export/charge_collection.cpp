/*
 * Gathers the charge rows of one unit or one object over the chosen period into the work table
 * ZliVorschreibungen, one line per VAT percentage and item number, holding net and VAT sums over
 * the months each row covers. ZliTabelleAnlegen must run first: it creates the table and resets
 * every per-run cache. PeriodeVoSelect or ObjPeriodeVoSelect then split the period at VAT-table
 * boundaries, and collectSlice prices each counting row (VoPostenSummeBilden) and folds it into
 * its line (VoPostenRstTabSchreiben). Folds whose line is known from the zliKey_ cache wait in
 * zliOpen_ until writeOpenZliLines writes them, before anything reads or writes the table through
 * zli_. Doubtful data is reported as findings, each text once per run.
 */
#include "export/charge_collection.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/vat_amount.h"
#include "data/jet_error.h"
#include "data/transaction.h"
#include "export/finding.h"
#include "export/built_location_reporter.h"
#include "export/invalid_dates.h"

#include <algorithm>
#include <array>
#include <new>
#include <charconv>
#include <optional>
#include <string_view>

namespace zelsap {
namespace {

// Null or Empty gives the empty text. Long and Integer print as whole numbers. Anything else goes
// through asCurrency, and a RuntimeError from that conversion propagates to the caller.
std::string numberText(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return {};
    if (value.kind() == Variant::Kind::Long || value.kind() == Variant::Kind::Integer)
        return std::to_string(value.asLong());
    return value.asCurrency().toPlainText();
}

// The same, empty when the value is no amount.
std::string numberText(const Variant& value, std::nothrow_t)
{
    try {
        return numberText(value);
    } catch (const RuntimeError&) {
        return {};
    }
}

} // namespace

ChargeCollection::ChargeCollection(RunState& run, MwstTabelle& vat, Sources sources,
                                               ErrorReporter& errors, MessageBoxPort& messages,
                                               RunYieldPort& yield, std::string component)
    : run_(run), vat_(vat), q_(sources), errors_(errors), messages_(messages), yield_(yield),
      component_(std::move(component))
{
}

// Everything cleared here lasts for one run: pending folds, marked VAT corrections, the listing
// and invalid-date caches, the sets of reported findings and the known items. A finding that was
// reported is therefore reported again only after this call.
void ChargeCollection::ZliTabelleAnlegen(Database& workDb)
{
    workDb_ = workDb;
    zliOpen_.clear();
    vatCorrections_.clear();
    listungen_ = ListingState();
    reportedListings_.clear();
    reportedVatLines_.clear();
    invalidData_ = InvalidDatesState();
    reportedAmounts_.clear();
    knownItems_.clear();
    Procedure p(errors_, "dllBuchen, in WrkLöschenEröffnen");
    p.step([&] {
        // A missing table is the expected case on a fresh work database, so only
        // jet_error::TableNotFound is swallowed; any other error is rethrown into the step.
        try {
            workDb_.execute("DROP TABLE ZliVorschreibungen");
        } catch (const RuntimeError& e) {
            if (e.number() != jet_error::TableNotFound)
                throw;
        }
    });
    p.step([&] { workDb_.execute(ZliTableCreateSql); });
    p.step([&] { zli_ = workDb_.openRecordset("SELECT * FROM ZliVorschreibungen"); });
}

// Pending folds are cleared without being written. The work database handle is then replaced by a
// default-constructed one.
void ChargeCollection::endRun()
{
    zliOpen_.clear();
    zli_.close();
    workDb_ = Database();
}

Recordset ChargeCollection::ZliAfterKey() { return workDb_.openRecordset(ZliKeyOrderSql); }

// Pending folds are cleared first, because their bookmarks point at lines the DELETE removes. The
// requery then makes zli_ see the empty table.
void ChargeCollection::ZliTabelleLeeren()
{
    Procedure p(errors_, "rdnBkAbr, in BkAbrDeleten");
    zliOpen_.clear();
    p.step([&] { workDb_.execute("DELETE * FROM ZliVorschreibungen"); });
    p.step([&] { zli_.requery(); });
}

void ChargeCollection::PeriodeVoSelect()
{
    // Unit scope: only the rows of run_.ObjNrText and run_.BeNrText. The invalid-date findings are
    // reported only at this scope.
    collect(location("PeriodeVoSelect"), Scope::Unit, [this](Date from, Date to) {
        return PeriodeVoSelectSql(run_.ObjNrText, run_.BeNrText, from, to);
    });
}

void ChargeCollection::ObjPeriodeVoSelect()
{
    collect(location("ObjPeriodeVoSelect"), Scope::Object, [this](Date from, Date to) {
        return ObjPeriodeVoSelectSql(run_.ObjNrText, from, to);
    });
}

// The VAT table is newest first, and MwstSatzNrSuchen gives the index of the row valid at a date,
// so the to-date has the lower index. For example, with a row valid from 1.7. (index 0) and an
// older one before it (index 1), a period from 1.1. to 31.12. gives noTo 0 and noFrom 1. The
// slices are then 1.7. to 31.12., followed by 1.1. to the older row's end.
template <typename MakeSql>
void ChargeCollection::collect(const std::string& locationText, Scope scope, MakeSql makeSql)
{
    found_ = 0;
    notValued_.clear();
    scope_ = scope;
    Procedure p(errors_, locationText);
    if (scope == Scope::Unit)
        reportInvalidData(p);
    // One transaction for the whole gathering instead of one per written line.
    std::optional<Transaction> transaction;
    // If the transaction cannot be opened, transaction stays empty: the gathering goes on without
    // one, and nothing is committed.
    p.step([&] { transaction.emplace(workDb_, errors_, locationText); });
    // Each gathering starts from an empty work table, so the table holds only this unit's or
    // object's lines.
    ZliTabelleLeeren();
    std::int16_t noFrom = 0;
    std::int16_t noTo = 0;
    // If this step fails, both indexes stay 0 and the whole period is gathered as a single slice.
    p.step([&] {
        noFrom = vat_.MwstSatzNrSuchen(run_.PeriodeVon);
        noTo = vat_.MwstSatzNrSuchen(run_.PeriodeBis);
    });
    if (noFrom == noTo) {
        run_.TeilperiodeVon = run_.PeriodeVon;
        run_.TeilperiodeBis = run_.PeriodeBis;
        collectSlice(makeSql(run_.TeilperiodeVon, run_.TeilperiodeBis), locationText);
        if (transaction)
            p.step([&] { transaction->commit(); });
        return;
    }
    // The table is newest first: the latest slice is gathered first.
    for (std::int32_t i = noTo; i <= noFrom; ++i) {
        const bool ok = p.step([&] {
            const MwstZeile line = vat_.MwstSatzSuchen(vat_.lines().at(static_cast<std::size_t>(i)).MwstValidFrom);
            // The slice is the VAT row's validity, clipped to the chosen period on both ends.
            run_.TeilperiodeVon = std::max(line.MwstValidFrom, run_.PeriodeVon);
            run_.TeilperiodeBis = std::min(line.MwstValidTo, run_.PeriodeBis);
        });
        // A slice that starts at PeriodeVon is no VAT boundary. reportVatMidMonth reports each
        // valid-from date at most once per run.
        if (ok && run_.TeilperiodeVon.day() != 1 && run_.TeilperiodeVon > run_.PeriodeVon)
            reportVatMidMonth(p, run_.TeilperiodeVon);
        // When the lookup step fails, the slice is skipped; Teilperiode keeps the previous slice's
        // values.
        if (ok)
            collectSlice(makeSql(run_.TeilperiodeVon, run_.TeilperiodeBis), locationText);
    }
    if (transaction)
        p.step([&] { transaction->commit(); });
}

void ChargeCollection::collectSlice(const std::string& sql, const std::string& locationText)
{
    Procedure p(errors_, locationText);
    // A failed query leaves the previous result in the data source: never fold that.
    if (!p.step([&] {
            q_.OP_Data.setRecordSource(sql);
            q_.OP_Data.refresh();
        }))
        return;
    Recordset& op = q_.OP_Data.recordset();
    // An empty result leaves the table untouched, and zliKey_ is not rebuilt.
    if (op.recordCount() == 0)
        return;
    // The key cache is rebuilt from the table's current lines before the first fold of this slice.
    readZliKey();
    while (!op.eof()) {
        // Rows that do not count are neither priced nor written. A counting row with months 0 is
        // priced but not written.
        if (lineCounts(p)) {
            VoPostenSummeBilden();
            if (!ItemValued)
                notValued_.insert(PostenNr);
            if (ItemCounts) {
                VoPostenRstTabSchreiben();
                ++found_;
            }
        }
        // A failed moveNext ends the loop; otherwise the loop would keep folding the same row.
        if (!p.step([&] { op.moveNext(); }))
            break;
        yield_.DoEvents();
    }
    // Pending folds must reach the table before the requery, or the requeried table would miss
    // their sums.
    writeOpenZliLines();
    p.step([&] { zli_.requery(); });
}

void ChargeCollection::VoPostenSummeBilden()
{
    Procedure p(errors_, location("VoPostenSummeBilden"));
    const Recordset& op = q_.OP_Data.recordset();
    PostenNetto = Currency();
    PostenMwst = Currency();
    ItemCounts = true;
    ItemValued = false;
    std::int16_t months = 0;
    Currency amount;
    // If this step fails, ItemCounts stays true with months 0: the row is written with zero sums
    // and is marked not valued.
    const bool monthsKnown = p.step([&] {
        const Date ab = op.field("VoPoAbDatum").asDate();
        const Date to = op.field("VoPoBisDatum").asDate();
        const Date start = ab < run_.TeilperiodeVon ? run_.TeilperiodeVon : ab;
        const Date end = to > run_.TeilperiodeBis ? run_.TeilperiodeBis : to;
        months = coveredMonths(start, end);
        // A slice that starts inside a month (a VAT row not on the 1st) shares
        // that month with the slice before; the month counts only in the slice
        // holding the row's first day of it.
        const Date firstDay = std::max({Date::serial(start.year(), start.month(), 1), ab, run_.PeriodeVon});
        // Example: the row runs from 20.7., the slice and its VAT row start on 15.7., and
        // PeriodeVon is 1.1. Then firstDay is 20.7., so July counts here. If the row ran from 1.1.
        // instead, firstDay would be 1.7. < 15.7., and July is left to the previous slice.
        if (firstDay < run_.TeilperiodeVon)
            --months;
        ItemCounts = months > 0;
    });
    const bool amountKnown = readAmount(p, "VoPoBetrag", amount);
    Currency percent;
    // If the percentage cannot be read, PostenMwst stays 0 while the net sum is still formed.
    if (readAmount(p, "VoPoMwstProzent", percent))
        p.step([&] {
            // The VAT is rounded per month before it is multiplied.
            PostenMwst = vatOnCent(amount, percent) * static_cast<std::int64_t>(months);
        });
    // The row is valued only if the months, the amount and the product are all known.
    ItemValued = p.step([&] { PostenNetto = amount * static_cast<std::int64_t>(months); }) && monthsKnown
        && amountKnown;
    p.step([&] {
        const Variant text = op.field("PoKurzbezeich");
        PostenText = text.isNull() ? std::string() : text.asText();
    });
    p.step([&] { PostenNr = op.field("VoPoNr").asLong(); });
    Currency kennz;
    // The VAT key percentage is looked up only for an item that AllgPostenDaten knows. MwstKennz
    // is the input of MwstProzentErmitteln, which leaves its result in vat_.MwstProzent, so the
    // assignment must come first.
    if (itemKnown(p) && readAmount(p, "PoMwstProz", kennz))
        p.step([&] {
            vat_.MwstKennz = kennz;
            vat_.MwstProzentErmitteln(run_.mode == PeriodOption::Standard ? run_.AllgStatusDatum
                                                                               : run_.PeriodeBis);
            PostenMwstProzent = vat_.MwstProzent;
        });
}

// Decides whether the current row takes part, in two checks: repeated listings first, then the
// row's dates.
bool ChargeCollection::lineCounts(Procedure& p)
{
    const Recordset& op = q_.OP_Data.recordset();
    bool counts = true;
    // A second listing of the item first: its copy of a row is no row of its own.
    p.step([&] {
        const Variant no = op.field("ObjPoNr");
        if (no.isNull())
            return;
        const auto& multiple = multipleListings(p);
        const auto it = multiple.find(no.asLong());
        if (it == multiple.end())
            return;
        // Of an item's repeated listings, only the one starting at countedFrom counts. counts is
        // set before the throw below, so reporting the finding does not change this decision.
        counts = op.field("ObjPoAbDatum").asDate() == it->second.countedFrom;
        // The finding is reported once per object and item number in a run.
        if (reportedListings_.emplace(run_.ObjNrText, it->first).second)
            throw findingError(repeatedListingText(run_.ObjNrText, it->second));
    });
    if (!counts)
        return false;
    p.step([&] {
        const Variant ab = op.field("VoPoAbDatum");
        const Variant to = op.field("VoPoBisDatum");
        // Reported with the unit's rows (reportInvalidData), as is a row
        // that ends before it starts; a text that happens to pass the
        // period's comparison must not count either.
        if (isNoDate(ab) || isNoDate(to)
            || (!ab.isNull() && !to.isNull() && to.asDate() < ab.asDate()))
            counts = false;
    });
    return counts;
}

const std::map<std::int32_t, RepeatedListing>& ChargeCollection::multipleListings(Procedure& p)
{
    ListingState& l = listungen_;
    // The query runs once per object and slice. The key is stored before the query, so a failing
    // query is not retried for the same slice; the map stays empty, and every row counts.
    if (l.objNr == run_.ObjNrText && l.from == run_.TeilperiodeVon && l.to == run_.TeilperiodeBis)
        return l.multiple;
    l = {run_.ObjNrText, run_.TeilperiodeVon, run_.TeilperiodeBis, {}};
    p.step([&] {
        l.multiple = MultipleListings(q_.OP_Data.database(), run_.ObjNrText, run_.TeilperiodeVon,
                                       run_.TeilperiodeBis);
    });
    return l.multiple;
}

void ChargeCollection::reportVatMidMonth(Procedure& p, Date validFrom)
{
    if (!reportedVatLines_.insert(validFrom).second)
        return;
    p.step([&] { throw findingError(vatMidMonthText(validFrom)); });
}

void ChargeCollection::reportInvalidData(Procedure& p)
{
    InvalidDatesState& u = invalidData_;
    // The invalid and reversed dates are read once per object and period, for all its units
    // together.
    if (u.objNr != run_.ObjNrText || u.from != run_.PeriodeVon || u.to != run_.PeriodeBis) {
        u = {run_.ObjNrText, run_.PeriodeVon, run_.PeriodeBis, {}, {}};
        p.step([&] { u.perUnit = readInvalidDates(q_.OP_Data.database(), run_.ObjNrText); });
        p.step([&] { u.reversed = readReversedDates(q_.OP_Data.database(), run_.ObjNrText, u.from, u.to); });
    }
    std::int64_t beNr = 0;
    const char* end = run_.BeNrText.data() + run_.BeNrText.size();
    // Units whose number text is not all decimal digits (e.g. "12a" or " 12") get no date
    // findings.
    if (std::from_chars(run_.BeNrText.data(), end, beNr).ptr != end)
        return;
    if (const auto unit = u.perUnit.find(beNr); unit != u.perUnit.end())
        for (const InvalidDate& d : unit->second)
            p.step([&] {
                throw findingError(
                    dateInvalidText(run_.ObjNrText, run_.BeNrText, d.voPoNr.asLong(), d.field, d.value));
            });
    if (const auto unit = u.reversed.find(beNr); unit != u.reversed.end())
        for (const ReversedDate& d : unit->second)
            p.step([&] {
                throw findingError(dateReversedText(run_.ObjNrText, run_.BeNrText, d.voPoNr.asLong(), d.ab, d.to));
            });
}

bool ChargeCollection::readAmount(Procedure& p, const char* field, Currency& amount)
{
    const Recordset& op = q_.OP_Data.recordset();
    Variant value;
    try {
        // A trial run reads the VAT rate the real run would have corrected.
        value = std::string_view(field) == "VoPoMwstProzent" ? linesMwstProzent() : op.field(field);
        amount = value.asCurrency();
        return true;
    } catch (const RuntimeError& error) {
        // A value that is still Empty means the field itself could not be read. That engine error
        // is passed on as it is, and no finding is made.
        if (value.isEmpty()) {
            p.step([&] { throw error; }); // not the data: the engine's error
            return false;
        }
    }
    std::string poNr;
    p.step([&] { poNr = std::to_string(op.field("VoPoNr").asLong()); });
    // Within one object, the same bad value of the same item and field gives one finding.
    const std::string objectKey = run_.ObjNrText + "|" + poNr + "|" + field + "|" + fieldText(value);
    const std::string wo = scope_ == Scope::Unit
        ? "Objekt " + run_.ObjNrText + ", Einheit " + run_.BeNrText + ", Posten " + poNr + ": "
        : "Objekt " + run_.ObjNrText + ", Posten " + poNr + ": ";
    reportOnce(p, objectKey, amountInvalidText(wo, field, value));
    return false;
}

void ChargeCollection::reportOnce(Procedure& p, const std::string& key, const std::string& text)
{
    // At unit scope the key is claimed; at object scope it is only tested. So a value already
    // reported for a unit is not reported again for the whole object. The texts share the same
    // set, so an identical text is reported once per run.
    const bool fresh = scope_ == Scope::Unit ? reportedAmounts_.insert(key).second
                                                : !reportedAmounts_.count(key);
    if (fresh && reportedAmounts_.insert(text).second)
        p.step([&] { throw findingError(text); });
}

bool ChargeCollection::itemKnown(Procedure& p)
{
    std::int32_t poNr = 0;
    // If the item number cannot be read, the item counts as known and no finding is made.
    if (!p.step([&] { poNr = q_.OP_Data.recordset().field("VoPoNr").asLong(); }))
        return true;
    auto it = knownItems_.find(poNr);
    if (it == knownItems_.end()) {
        bool known = true;
        // If the lookup fails, known stays true. The answer is cached per item number for the rest
        // of the run.
        p.step([&] {
            known = q_.OP_Data.database()
                          .openRecordset("SELECT PoNr FROM AllgPostenDaten WHERE PoNr = " + std::to_string(poNr))
                          .recordCount()
                > 0;
        });
        it = knownItems_.emplace(poNr, known).first;
    }
    if (!it->second && scope_ == Scope::Unit)
        reportOnce(p, run_.ObjNrText + "|" + std::to_string(poNr),
                     itemUnknownText(run_.ObjNrText, run_.BeNrText, poNr));
    return it->second;
}

std::string ChargeCollection::locationVoPostenRstTabSchreiben() const
{
    std::string poNr;
    std::string vatProz;
    // Fields are read only where zli_ stands on a row or edits one; otherwise the item number and
    // the percentage stay empty in the text.
    if (zli_.isOpen() && (zli_.editing() || (!zli_.eof() && !zli_.bof()))) {
        try {
            const Variant no = zli_.field("ObjPoNr");
            const Variant percent = zli_.field("VoPoMwstProzent");
            poNr = no.isNull() ? std::string() : no.asText();
            vatProz = percent.isNull() ? std::string() : percent.asText();
        } catch (const RuntimeError&) {
            // The location text is best effort; the error itself is reported.
        }
    }
    return component_ + ", in VoPostenRstTabSchreiben\r\n\r\nObjektsummenverarb: "
        + (run_.objSummenVerarb ? "Wahr" : "Falsch") + "\r\nObjNr: " + run_.ObjNrText
        + "\r\nPostenNr: " + poNr + "\r\nMwstProz: " + vatProz + "\r\n\r\n";
}

void ChargeCollection::VoPostenRstTabSchreiben()
{
    // The location is built only when an error is reported, so it names the work line as it stands
    // at that moment.
    BuiltLocationReporter reporter(errors_, [this] { return locationVoPostenRstTabSchreiben(); });
    Procedure p(reporter, {});
    const Recordset& op = q_.OP_Data.recordset();
    Recordset& z = zli_;

    Variant mwstProzent;
    bool noAmount = false;
    bool freshLine = false;
    bool deferred = false;
    if (!p.step([&] {
            mwstProzent = linesMwstProzent();
            // Reported when the row was priced (readAmount): without a
            // percentage there is no line to fold it into.
            std::optional<std::string> percentText;
            // A Null percentage has no text and is matched with "Is Null". A non-Null percentage
            // that gives no number text skips the row, since readAmount has already reported it.
            if (!mwstProzent.isNull()) {
                percentText = numberText(mwstProzent, std::nothrow);
                noAmount = percentText->empty();
            }
            if (noAmount)
                return;
            const std::int64_t poNr = op.field("VoPoNr").asLong();
            // nullopt means the cache cannot answer; -1 means there is surely no such line; any
            // other value is the line's bookmark.
            auto line = findZliLine(percentText, poNr);
            if (line && *line >= 0) {
                z.setBookmark(*line);
                deferred = deferZliFold(*line, mwstProzent, poNr);
                if (deferred)
                    return;
            }
            // A line read or written through the recordset must hold all
            // that was folded into it so far.
            writeOpenZliLines();
            line = findZliLine(percentText, poNr);
            if (line) {
                freshLine = *line < 0;
                if (!freshLine)
                    z.setBookmark(*line);
                return;
            }
            // Fallback when the cache cannot answer: the table is searched, and no match means a
            // new line.
            const std::string criterion = percentText ? "VoPoMwstProzent = " + *percentText : "VoPoMwstProzent Is Null";
            z.findFirst(criterion + " AND ObjPoNr = " + std::to_string(poNr));
            freshLine = z.noMatch();
        })
        || noAmount || deferred)
        return;
    if (!p.step([&] {
            if (freshLine)
                z.addNew();
            else
                z.edit();
        }))
        return;
    p.step([&] {
        const Variant plaz = op.field("ObjPoPlazierungNr");
        // A row without a placement number takes the next value of the run's counter.
        if (plaz.isNull())
            z.setField("ObjPoPlazierungNr", ++run_.PlazierungZaehler);
        else
            z.setField("ObjPoPlazierungNr", plaz);
    });
    p.step([&] { z.setField("ObjPoNr", op.field("VoPoNr")); });
    // A fresh line starts from Null and takes the row's sums; an existing line adds to what it
    // holds.
    p.step([&] {
        const Variant alt = z.field("VoPoBetrag");
        z.setField("VoPoBetrag", alt.isNull() ? PostenNetto : alt.asCurrency() + PostenNetto);
    });
    p.step([&] {
        const Variant alt = z.field("VoPoMwstBetrag");
        z.setField("VoPoMwstBetrag", alt.isNull() ? PostenMwst : alt.asCurrency() + PostenMwst);
    });
    p.step([&] { z.setField("VoPoMwstProzent", mwstProzent); });
    for (const char* field : {"ObjPoSchlPos", "PoMwstProz", "VoPoAbDatum", "VoPoBisDatum", "PoKurzBezeich"})
        p.step([&] { z.setField(field, op.field(field)); });
    writeZliLine(p);
}

// After an update, the recordset is moved back onto the written line to record its key. If that
// move fails, the cache is given up, and the next lookups use findFirst.
void ChargeCollection::writeZliLine(Procedure& p)
{
    Recordset& z = zli_;
    if (p.step([&] { z.update(); })) {
        if (p.step([&] { z.setBookmark(z.lastModified()); }))
            rememberZliKey();
        else
            zliKeySafe_ = false;
    } else if (z.editing()) {
        // Cancels the pending edit or addition, so the next edit or addNew on zli_ can start.
        z.cancelUpdate();
    }
}

namespace {

// The work line's fields in the order a fold sets them.
constexpr std::array<const char*, 10> ZliFields = {"ObjPoPlazierungNr", "ObjPoNr", "VoPoBetrag", "VoPoMwstBetrag",
                                                   "VoPoMwstProzent", "ObjPoSchlPos", "PoMwstProz", "VoPoAbDatum",
                                                   "VoPoBisDatum", "PoKurzBezeich"};

// Sums a fold keeps in memory: a Currency this far from the limits reads
// back from the table's column as the very same amount.
bool safelyStored(Currency amount)
{
    // The bounds are exclusive on both sides; sums at or beyond them go the written way.
    const Currency limit = Currency::fromUnits(1'000'000'000);
    return amount < limit && Currency() - limit < amount;
}

// A field as the criteria compare it with a number: Null, or a number;
// nothing for anything they would compare otherwise.
std::optional<std::optional<double>> asCriterionNumber(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Null: return std::optional<double>();
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long:
    case Variant::Kind::Currency:
    case Variant::Kind::Double: return std::optional<double>(value.asDouble());
    default: return std::nullopt;
    }
}

// Whether the line's kept key stays as it is when `value` is written over
// it: Null over Null, or a whole number, amount or double of its value.
bool keyStays(const Variant& value, const std::optional<double>& key)
{
    const auto number = asCriterionNumber(value);
    return number && *number == key;
}

} // namespace

bool ChargeCollection::deferZliFold(std::int64_t line, const Variant& mwstProzent, std::int64_t poNr)
{
    // The caller has already moved zli_ onto line; the cache must be usable and must cover that
    // line.
    if (!zliKeySafe_ || line < 0 || static_cast<std::size_t>(line) >= zliKey_.size())
        return false;
    const ZliKey& key = zliKey_[static_cast<std::size_t>(line)];
    try {
        const Recordset& op = q_.OP_Data.recordset();
        const Variant voPoNr = op.field("VoPoNr");
        // Folded in memory only where writing it leaves the line's key as
        // it is, so that it is found as before.
        if (!keyStays(mwstProzent, key.percent)
            || !(voPoNr.kind() == Variant::Kind::Long || voPoNr.kind() == Variant::Kind::Integer
                 || voPoNr.kind() == Variant::Kind::Byte)
            || !keyStays(voPoNr, key.poNr) || voPoNr.asLong() != poNr)
            return false;
        const auto open = zliOpen_.find(line);
        // A second fold into the same line adds to the pending sums, not to the table's, which do
        // not hold the first fold yet.
        const Variant oldAmount = open != zliOpen_.end() ? open->second.values[2] : zli_.field("VoPoBetrag");
        const Variant oldVat = open != zliOpen_.end() ? open->second.values[3] : zli_.field("VoPoMwstBetrag");
        const Currency amount = oldAmount.isNull() ? PostenNetto : oldAmount.asCurrency() + PostenNetto;
        const Currency vat = oldVat.isNull() ? PostenMwst : oldVat.asCurrency() + PostenMwst;
        // If either sum leaves the bounds, nothing is kept in memory and the written path adds it
        // instead.
        if (!safelyStored(amount) || !safelyStored(vat))
            return false;
        std::array<Variant, ZliFields.size()> values;
        values[0] = op.field("ObjPoPlazierungNr");
        values[1] = voPoNr;
        values[2] = Variant(amount);
        values[3] = Variant(vat);
        values[4] = mwstProzent;
        for (std::size_t i = 5; i < ZliFields.size(); ++i)
            values[i] = op.field(ZliFields[i]);
        // Counted only now that nothing can fail: the written way counts it again.
        if (values[0].isNull())
            values[0] = Variant(++run_.PlazierungZaehler);
        // The pending entry is replaced as a whole; all of its fields come from the newest row.
        zliOpen_[line].values = std::move(values);
        return true;
    } catch (const RuntimeError&) {
        return false; // the written way reports it
    }
}

void ChargeCollection::writeOpenZliLines()
{
    if (zliOpen_.empty())
        return;
    BuiltLocationReporter reporter(errors_, [this] { return locationVoPostenRstTabSchreiben(); });
    Procedure p(reporter, {});
    Recordset& z = zli_;
    // Named references, not a structured binding: the fuzz build's clang
    // cannot capture a binding in the lambdas below.
    for (const auto& entry : zliOpen_) {
        const auto& line = entry.first;
        const auto& open = entry.second;
        // If a line cannot be positioned or edited, its pending fold is skipped; the map is
        // cleared either way.
        if (!p.step([&] {
                z.setBookmark(line);
                z.edit();
            }))
            continue;
        for (std::size_t i = 0; i < ZliFields.size(); ++i)
            p.step([&] { z.setField(ZliFields[i], open.values[i]); });
        writeZliLine(p);
    }
    zliOpen_.clear();
}

// zliKey_[i] holds the key of the i-th line; elsewhere that index is used directly as the line's
// bookmark.
void ChargeCollection::readZliKey()
{
    zliKey_.clear();
    zliKeySafe_ = false;
    try {
        bool safe = true;
        if (zli_.recordCount() > 0) {
            for (zli_.moveFirst(); safe && !zli_.eof(); zli_.moveNext()) {
                const auto percent = asCriterionNumber(zli_.field("VoPoMwstProzent"));
                const auto poNr = asCriterionNumber(zli_.field("ObjPoNr"));
                // A single line whose key is not a Null or a number makes the whole cache unusable
                // for this slice.
                safe = percent && poNr;
                if (safe)
                    zliKey_.push_back({*percent, *poNr});
            }
            // Where the requery left it, for the location of an error before the first write.
            zli_.moveFirst();
        }
        // If anything throws, the cache stays unusable, and the lookups fall back to findFirst.
        zliKeySafe_ = safe;
    } catch (const RuntimeError&) {
        // findFirst searches, and reports what fails.
    }
}

void ChargeCollection::rememberZliKey()
{
    if (!zliKeySafe_)
        return;
    zliKeySafe_ = false;
    try {
        const auto line = static_cast<std::size_t>(zli_.bookmark());
        const auto percent = asCriterionNumber(zli_.field("VoPoMwstProzent"));
        const auto poNr = asCriterionNumber(zli_.field("ObjPoNr"));
        // A bookmark more than one past the end cannot be placed in the cache, which then stays
        // unusable. A bookmark one past the end adds a new line.
        if (!percent || !poNr || line > zliKey_.size())
            return;
        if (line == zliKey_.size())
            zliKey_.push_back({*percent, *poNr});
        else
            zliKey_[line] = {*percent, *poNr};
        zliKeySafe_ = true;
    } catch (const RuntimeError&) {
    }
}

std::optional<std::int64_t> ChargeCollection::findZliLine(const std::optional<std::string>& percentText,
                                                             std::int64_t poNr) const
{
    if (!zliKeySafe_)
        return std::nullopt;
    // The number as the criteria read it from the text.
    std::optional<double> percent;
    if (percentText) {
        double number = 0;
        const char* end = percentText->data() + percentText->size();
        // A text with anything after the number makes the lookup fall back to findFirst.
        if (std::from_chars(percentText->data(), end, number).ptr != end)
            return std::nullopt;
        percent = number;
    }
    const auto soughtNumber = static_cast<double>(poNr);
    // "=" holds for two numbers of equal value, never with Null; "Is Null" for Null.
    for (std::size_t i = 0; i < zliKey_.size(); ++i) {
        const ZliKey& k = zliKey_[i];
        // Example: percentText "20" and poNr 12 match the key {20.0, 12.0}. A Null percentage
        // matches only keys whose percentage is Null.
        if (k.percent.has_value() == percent.has_value() && (!percent || *k.percent == *percent) && k.poNr
            && *k.poNr == soughtNumber)
            return static_cast<std::int64_t>(i);
    }
    return -1;
}

void ChargeCollection::MarkVatCorrection(std::int32_t voPoNr, Date voPoAbDatum, Currency mwstProzent)
{
    // The key is object, unit, item and start date. Marking the same key again replaces its
    // percentage.
    vatCorrections_[{std::stoll(run_.ObjNrText), std::stoll(run_.BeNrText), voPoNr, voPoAbDatum}] = mwstProzent;
}

void ChargeCollection::WriteVatCorrections(const std::string& locationText)
{
    Procedure p(errors_, locationText);
    for (const auto& [key, percent] : vatCorrections_) {
        const auto& [objNr, beNr, voPoNr, ab] = key;
        const std::string sql = "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoObjNr = "
            + std::to_string(objNr) + " AND VoPoBeNr = " + std::to_string(beNr) + " AND VoPoNr = "
            + std::to_string(voPoNr) + " AND VoPoAbdatum = DATEVALUE('" + Format(ab) + "')";
        const Currency fresh = percent;
        p.step([&] {
            // Every row of the key: a second row at another rate would keep
            // its wrong rate, and the deduction with it.
            Recordset vo = q_.OP_Data.database().openRecordset(sql);
            for (; !vo.eof(); vo.moveNext()) {
                const Variant alt = vo.field("VoPoMwstProzent");
                if (alt.isNull() || alt.asCurrency() == fresh)
                    continue;
                vo.edit();
                vo.setField("VoPoMwstProzent", Variant(fresh));
                vo.update();
            }
        });
    }
    // Cleared even when a step failed, so afterwards linesMwstProzent returns the stored
    // percentages.
    vatCorrections_.clear();
}

Variant ChargeCollection::linesMwstProzent() const
{
    const Recordset& op = q_.OP_Data.recordset();
    const Variant saved = op.field("VoPoMwstProzent");
    // Only a non-Null stored percentage is corrected. The unit comes from the row itself, so
    // object-scope rows find their own unit's correction.
    if (vatCorrections_.empty() || saved.isNull())
        return saved;
    const auto correction = vatCorrections_.find({std::stoll(run_.ObjNrText), op.field("VoPoBeNr").asLong(),
                                                  op.field("VoPoNr").asLong(), op.field("VoPoAbDatum").asDate()});
    return correction == vatCorrections_.end() ? saved : Variant(correction->second);
}

void ChargeCollection::PostenSummenVorbereiten()
{
    q_.WrkOP_Data.setRecordSource("SELECT MAX(PoNr) AS PoNrMax FROM AllgPostenDaten");
    q_.WrkOP_Data.refresh();
    const Recordset& r = q_.WrkOP_Data.recordset();
    // An empty item table gives one row whose maximum is Null.
    if (r.recordCount() == 0 || r.field("PoNrMax").isNull()) {
        messages_.show("Fehler: Keine Posten definiert", MsgButtons::OK, MsgIcon::Information);
        return;
    }
    // Above this limit the message is shown, and the object totals below are not reset.
    if (r.field("PoNrMax").asDouble() > 9999) {
        messages_.show("Datenbank-Fehler: Es darf keine Posten-Nummern >9999 geben!", MsgButtons::OK,
                       MsgIcon::Critical);
        return;
    }
    run_.totals.objNet = Currency();
    run_.totals.objVat = Currency();
    run_.totals.objGross = Currency();
}

Variant ChargeCollection::AllgSchlDataSelect(std::int32_t keyNo)
{
    Procedure p(errors_, location("AllgSchlDataSelect"));
    // Null when the query fails or finds no row; otherwise the key text of the row the recordset
    // stands on.
    Variant text = Variant::null();
    if (!p.step([&] {
            q_.ALLGSchlData.setRecordSource("SELECT SchlKurzBezeich FROM AllgSchluesselDaten WHERE SchlNummer = "
                                            + std::to_string(keyNo));
            q_.ALLGSchlData.refresh();
        }))
        return text;
    p.step([&] {
        Recordset& r = q_.ALLGSchlData.recordset();
        if (r.recordCount() > 0)
            text = r.field("SchlKurzBezeich");
    });
    return text;
}

} // namespace zelsap
