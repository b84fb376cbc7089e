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

ChargeCollection::ChargeCollection(RunState& lauf, MwstTabelle& mwst, Sources quellen,
                                               ErrorReporter& errors, MessageBoxPort& messages,
                                               RunYieldPort& yield, std::string komponente)
    : run_(lauf), vat_(mwst), q_(quellen), errors_(errors), messages_(messages), yield_(yield),
      component_(std::move(komponente))
{
}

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

void ChargeCollection::endRun()
{
    zliOpen_.clear();
    zli_.close();
    workDb_ = Database();
}

Recordset ChargeCollection::ZliAfterKey() { return workDb_.openRecordset(ZliKeyOrderSql); }

void ChargeCollection::ZliTabelleLeeren()
{
    Procedure p(errors_, "rdnBkAbr, in BkAbrDeleten");
    zliOpen_.clear();
    p.step([&] { workDb_.execute("DELETE * FROM ZliVorschreibungen"); });
    p.step([&] { zli_.requery(); });
}

void ChargeCollection::PeriodeVoSelect()
{
    collect(ort("PeriodeVoSelect"), Scope::Unit, [this](Date von, Date bis) {
        return PeriodeVoSelectSql(run_.ObjNrText, run_.BeNrText, von, bis);
    });
}

void ChargeCollection::ObjPeriodeVoSelect()
{
    collect(ort("ObjPeriodeVoSelect"), Scope::Object, [this](Date von, Date bis) {
        return ObjPeriodeVoSelectSql(run_.ObjNrText, von, bis);
    });
}

template <typename MakeSql>
void ChargeCollection::collect(const std::string& ortText, Scope umfang, MakeSql makeSql)
{
    found_ = 0;
    notValued_.clear();
    scope_ = umfang;
    Procedure p(errors_, ortText);
    if (umfang == Scope::Unit)
        reportInvalidData(p);
    // One transaction for the whole gathering instead of one per written line.
    std::optional<Transaction> transaktion;
    p.step([&] { transaktion.emplace(workDb_, errors_, ortText); });
    ZliTabelleLeeren();
    std::int16_t nrVon = 0;
    std::int16_t nrBis = 0;
    p.step([&] {
        nrVon = vat_.MwstSatzNrSuchen(run_.PeriodeVon);
        nrBis = vat_.MwstSatzNrSuchen(run_.PeriodeBis);
    });
    if (nrVon == nrBis) {
        run_.TeilperiodeVon = run_.PeriodeVon;
        run_.TeilperiodeBis = run_.PeriodeBis;
        collectSlice(makeSql(run_.TeilperiodeVon, run_.TeilperiodeBis), ortText);
        if (transaktion)
            p.step([&] { transaktion->commit(); });
        return;
    }
    // The table is newest first: the latest slice is gathered first.
    for (std::int32_t i = nrBis; i <= nrVon; ++i) {
        const bool ok = p.step([&] {
            const MwstZeile zeile = vat_.MwstSatzSuchen(vat_.lines().at(static_cast<std::size_t>(i)).MwstValidFrom);
            run_.TeilperiodeVon = std::max(zeile.MwstValidFrom, run_.PeriodeVon);
            run_.TeilperiodeBis = std::min(zeile.MwstValidTo, run_.PeriodeBis);
        });
        if (ok && run_.TeilperiodeVon.day() != 1 && run_.TeilperiodeVon > run_.PeriodeVon)
            reportVatMidMonth(p, run_.TeilperiodeVon);
        if (ok)
            collectSlice(makeSql(run_.TeilperiodeVon, run_.TeilperiodeBis), ortText);
    }
    if (transaktion)
        p.step([&] { transaktion->commit(); });
}

void ChargeCollection::collectSlice(const std::string& sql, const std::string& ortText)
{
    Procedure p(errors_, ortText);
    // A failed query leaves the previous result in the data source: never fold that.
    if (!p.step([&] {
            q_.OP_Data.setRecordSource(sql);
            q_.OP_Data.refresh();
        }))
        return;
    Recordset& op = q_.OP_Data.recordset();
    if (op.recordCount() == 0)
        return;
    readZliKey();
    while (!op.eof()) {
        if (lineCounts(p)) {
            VoPostenSummeBilden();
            if (!ItemValued)
                notValued_.insert(PostenNr);
            if (ItemCounts) {
                VoPostenRstTabSchreiben();
                ++found_;
            }
        }
        if (!p.step([&] { op.moveNext(); }))
            break;
        yield_.DoEvents();
    }
    writeOpenZliLines();
    p.step([&] { zli_.requery(); });
}

void ChargeCollection::VoPostenSummeBilden()
{
    Procedure p(errors_, ort("VoPostenSummeBilden"));
    const Recordset& op = q_.OP_Data.recordset();
    PostenNetto = Currency();
    PostenMwst = Currency();
    ItemCounts = true;
    ItemValued = false;
    std::int16_t monate = 0;
    Currency betrag;
    const bool monateBekannt = p.step([&] {
        const Date ab = op.field("VoPoAbDatum").asDate();
        const Date bis = op.field("VoPoBisDatum").asDate();
        const Date start = ab < run_.TeilperiodeVon ? run_.TeilperiodeVon : ab;
        const Date ende = bis > run_.TeilperiodeBis ? run_.TeilperiodeBis : bis;
        monate = coveredMonths(start, ende);
        // A slice that starts inside a month (a VAT row not on the 1st) shares
        // that month with the slice before; the month counts only in the slice
        // holding the row's first day of it.
        const Date ersterTag = std::max({Date::serial(start.year(), start.month(), 1), ab, run_.PeriodeVon});
        if (ersterTag < run_.TeilperiodeVon)
            --monate;
        ItemCounts = monate > 0;
    });
    const bool betragBekannt = readAmount(p, "VoPoBetrag", betrag);
    Currency percent;
    if (readAmount(p, "VoPoMwstProzent", percent))
        p.step([&] {
            // The VAT is rounded per month before it is multiplied.
            PostenMwst = vatOnCent(betrag, percent) * static_cast<std::int64_t>(monate);
        });
    ItemValued = p.step([&] { PostenNetto = betrag * static_cast<std::int64_t>(monate); }) && monateBekannt
        && betragBekannt;
    p.step([&] {
        const Variant text = op.field("PoKurzbezeich");
        PostenText = text.isNull() ? std::string() : text.asText();
    });
    p.step([&] { PostenNr = op.field("VoPoNr").asLong(); });
    Currency kennz;
    if (itemKnown(p) && readAmount(p, "PoMwstProz", kennz))
        p.step([&] {
            vat_.MwstKennz = kennz;
            vat_.MwstProzentErmitteln(run_.modus == PeriodOption::Standard ? run_.AllgStatusDatum
                                                                               : run_.PeriodeBis);
            PostenMwstProzent = vat_.MwstProzent;
        });
}

bool ChargeCollection::lineCounts(Procedure& p)
{
    const Recordset& op = q_.OP_Data.recordset();
    bool zaehlt = true;
    // A second listing of the item first: its copy of a row is no row of its own.
    p.step([&] {
        const Variant nr = op.field("ObjPoNr");
        if (nr.isNull())
            return;
        const auto& mehrfach = multipleListings(p);
        const auto it = mehrfach.find(nr.asLong());
        if (it == mehrfach.end())
            return;
        zaehlt = op.field("ObjPoAbDatum").asDate() == it->second.gezaehltAb;
        if (reportedListings_.emplace(run_.ObjNrText, it->first).second)
            throw findingError(repeatedListingText(run_.ObjNrText, it->second));
    });
    if (!zaehlt)
        return false;
    p.step([&] {
        const Variant ab = op.field("VoPoAbDatum");
        const Variant bis = op.field("VoPoBisDatum");
        // Reported with the unit's rows (reportInvalidData), as is a row
        // that ends before it starts; a text that happens to pass the
        // period's comparison must not count either.
        if (isNoDate(ab) || isNoDate(bis)
            || (!ab.isNull() && !bis.isNull() && bis.asDate() < ab.asDate()))
            zaehlt = false;
    });
    return zaehlt;
}

const std::map<std::int32_t, RepeatedListing>& ChargeCollection::multipleListings(Procedure& p)
{
    ListingState& l = listungen_;
    if (l.objNr == run_.ObjNrText && l.von == run_.TeilperiodeVon && l.bis == run_.TeilperiodeBis)
        return l.mehrfach;
    l = {run_.ObjNrText, run_.TeilperiodeVon, run_.TeilperiodeBis, {}};
    p.step([&] {
        l.mehrfach = MultipleListings(q_.OP_Data.database(), run_.ObjNrText, run_.TeilperiodeVon,
                                       run_.TeilperiodeBis);
    });
    return l.mehrfach;
}

void ChargeCollection::reportVatMidMonth(Procedure& p, Date gueltigAb)
{
    if (!reportedVatLines_.insert(gueltigAb).second)
        return;
    p.step([&] { throw findingError(vatMidMonthText(gueltigAb)); });
}

void ChargeCollection::reportInvalidData(Procedure& p)
{
    InvalidDatesState& u = invalidData_;
    if (u.objNr != run_.ObjNrText || u.von != run_.PeriodeVon || u.bis != run_.PeriodeBis) {
        u = {run_.ObjNrText, run_.PeriodeVon, run_.PeriodeBis, {}, {}};
        p.step([&] { u.jeEinheit = readInvalidDates(q_.OP_Data.database(), run_.ObjNrText); });
        p.step([&] { u.verkehrt = readReversedDates(q_.OP_Data.database(), run_.ObjNrText, u.von, u.bis); });
    }
    std::int64_t beNr = 0;
    const char* ende = run_.BeNrText.data() + run_.BeNrText.size();
    if (std::from_chars(run_.BeNrText.data(), ende, beNr).ptr != ende)
        return;
    if (const auto einheit = u.jeEinheit.find(beNr); einheit != u.jeEinheit.end())
        for (const InvalidDate& d : einheit->second)
            p.step([&] {
                throw findingError(
                    dateInvalidText(run_.ObjNrText, run_.BeNrText, d.voPoNr.asLong(), d.feld, d.wert));
            });
    if (const auto einheit = u.verkehrt.find(beNr); einheit != u.verkehrt.end())
        for (const ReversedDate& d : einheit->second)
            p.step([&] {
                throw findingError(dateReversedText(run_.ObjNrText, run_.BeNrText, d.voPoNr.asLong(), d.ab, d.bis));
            });
}

bool ChargeCollection::readAmount(Procedure& p, const char* feld, Currency& betrag)
{
    const Recordset& op = q_.OP_Data.recordset();
    Variant wert;
    try {
        // A trial run reads the VAT rate the real run would have corrected.
        wert = std::string_view(feld) == "VoPoMwstProzent" ? linesMwstProzent() : op.field(feld);
        betrag = wert.asCurrency();
        return true;
    } catch (const RuntimeError& fehler) {
        if (wert.isEmpty()) {
            p.step([&] { throw fehler; }); // not the data: the engine's error
            return false;
        }
    }
    std::string poNr;
    p.step([&] { poNr = std::to_string(op.field("VoPoNr").asLong()); });
    const std::string objektSchluessel = run_.ObjNrText + "|" + poNr + "|" + feld + "|" + fieldText(wert);
    const std::string wo = scope_ == Scope::Unit
        ? "Objekt " + run_.ObjNrText + ", Einheit " + run_.BeNrText + ", Posten " + poNr + ": "
        : "Objekt " + run_.ObjNrText + ", Posten " + poNr + ": ";
    reportOnce(p, objektSchluessel, amountInvalidText(wo, feld, wert));
    return false;
}

void ChargeCollection::reportOnce(Procedure& p, const std::string& schluessel, const std::string& text)
{
    const bool neu = scope_ == Scope::Unit ? reportedAmounts_.insert(schluessel).second
                                                : !reportedAmounts_.count(schluessel);
    if (neu && reportedAmounts_.insert(text).second)
        p.step([&] { throw findingError(text); });
}

bool ChargeCollection::itemKnown(Procedure& p)
{
    std::int32_t poNr = 0;
    if (!p.step([&] { poNr = q_.OP_Data.recordset().field("VoPoNr").asLong(); }))
        return true;
    auto it = knownItems_.find(poNr);
    if (it == knownItems_.end()) {
        bool bekannt = true;
        p.step([&] {
            bekannt = q_.OP_Data.database()
                          .openRecordset("SELECT PoNr FROM AllgPostenDaten WHERE PoNr = " + std::to_string(poNr))
                          .recordCount()
                > 0;
        });
        it = knownItems_.emplace(poNr, bekannt).first;
    }
    if (!it->second && scope_ == Scope::Unit)
        reportOnce(p, run_.ObjNrText + "|" + std::to_string(poNr),
                     itemUnknownText(run_.ObjNrText, run_.BeNrText, poNr));
    return it->second;
}

std::string ChargeCollection::locationVoPostenRstTabSchreiben() const
{
    std::string poNr;
    std::string mwstProz;
    if (zli_.isOpen() && (zli_.editing() || (!zli_.eof() && !zli_.bof()))) {
        try {
            const Variant nr = zli_.field("ObjPoNr");
            const Variant percent = zli_.field("VoPoMwstProzent");
            poNr = nr.isNull() ? std::string() : nr.asText();
            mwstProz = percent.isNull() ? std::string() : percent.asText();
        } catch (const RuntimeError&) {
            // The location text is best effort; the error itself is reported.
        }
    }
    return component_ + ", in VoPostenRstTabSchreiben\r\n\r\nObjektsummenverarb: "
        + (run_.objSummenVerarb ? "Wahr" : "Falsch") + "\r\nObjNr: " + run_.ObjNrText
        + "\r\nPostenNr: " + poNr + "\r\nMwstProz: " + mwstProz + "\r\n\r\n";
}

void ChargeCollection::VoPostenRstTabSchreiben()
{
    BuiltLocationReporter reporter(errors_, [this] { return locationVoPostenRstTabSchreiben(); });
    Procedure p(reporter, {});
    const Recordset& op = q_.OP_Data.recordset();
    Recordset& z = zli_;

    Variant mwstProzent;
    bool keinBetrag = false;
    bool neueZeile = false;
    bool aufgeschoben = false;
    if (!p.step([&] {
            mwstProzent = linesMwstProzent();
            // Reported when the row was priced (readAmount): without a
            // percentage there is no line to fold it into.
            std::optional<std::string> percentText;
            if (!mwstProzent.isNull()) {
                percentText = numberText(mwstProzent, std::nothrow);
                keinBetrag = percentText->empty();
            }
            if (keinBetrag)
                return;
            const std::int64_t poNr = op.field("VoPoNr").asLong();
            auto zeile = findZliLine(percentText, poNr);
            if (zeile && *zeile >= 0) {
                z.setBookmark(*zeile);
                aufgeschoben = deferZliFold(*zeile, mwstProzent, poNr);
                if (aufgeschoben)
                    return;
            }
            // A line read or written through the recordset must hold all
            // that was folded into it so far.
            writeOpenZliLines();
            zeile = findZliLine(percentText, poNr);
            if (zeile) {
                neueZeile = *zeile < 0;
                if (!neueZeile)
                    z.setBookmark(*zeile);
                return;
            }
            const std::string criterion = percentText ? "VoPoMwstProzent = " + *percentText : "VoPoMwstProzent Is Null";
            z.findFirst(criterion + " AND ObjPoNr = " + std::to_string(poNr));
            neueZeile = z.noMatch();
        })
        || keinBetrag || aufgeschoben)
        return;
    if (!p.step([&] {
            if (neueZeile)
                z.addNew();
            else
                z.edit();
        }))
        return;
    p.step([&] {
        const Variant plaz = op.field("ObjPoPlazierungNr");
        if (plaz.isNull())
            z.setField("ObjPoPlazierungNr", ++run_.PlazierungZaehler);
        else
            z.setField("ObjPoPlazierungNr", plaz);
    });
    p.step([&] { z.setField("ObjPoNr", op.field("VoPoNr")); });
    p.step([&] {
        const Variant alt = z.field("VoPoBetrag");
        z.setField("VoPoBetrag", alt.isNull() ? PostenNetto : alt.asCurrency() + PostenNetto);
    });
    p.step([&] {
        const Variant alt = z.field("VoPoMwstBetrag");
        z.setField("VoPoMwstBetrag", alt.isNull() ? PostenMwst : alt.asCurrency() + PostenMwst);
    });
    p.step([&] { z.setField("VoPoMwstProzent", mwstProzent); });
    for (const char* feld : {"ObjPoSchlPos", "PoMwstProz", "VoPoAbDatum", "VoPoBisDatum", "PoKurzBezeich"})
        p.step([&] { z.setField(feld, op.field(feld)); });
    writeZliLine(p);
}

void ChargeCollection::writeZliLine(Procedure& p)
{
    Recordset& z = zli_;
    if (p.step([&] { z.update(); })) {
        if (p.step([&] { z.setBookmark(z.lastModified()); }))
            rememberZliKey();
        else
            zliKeySafe_ = false;
    } else if (z.editing()) {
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
bool safelyStored(Currency betrag)
{
    const Currency grenze = Currency::fromUnits(1'000'000'000);
    return betrag < grenze && Currency() - grenze < betrag;
}

// A field as the criteria compare it with a number: Null, or a number;
// nothing for anything they would compare otherwise.
std::optional<std::optional<double>> asCriterionNumber(const Variant& wert)
{
    switch (wert.kind()) {
    case Variant::Kind::Null: return std::optional<double>();
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long:
    case Variant::Kind::Currency:
    case Variant::Kind::Double: return std::optional<double>(wert.asDouble());
    default: return std::nullopt;
    }
}

// Whether the line's kept key stays as it is when `wert` is written over
// it: Null over Null, or a whole number, amount or double of its value.
bool keyStays(const Variant& wert, const std::optional<double>& schluessel)
{
    const auto zahl = asCriterionNumber(wert);
    return zahl && *zahl == schluessel;
}

} // namespace

bool ChargeCollection::deferZliFold(std::int64_t zeile, const Variant& mwstProzent, std::int64_t poNr)
{
    if (!zliKeySafe_ || zeile < 0 || static_cast<std::size_t>(zeile) >= zliKey_.size())
        return false;
    const ZliKey& schluessel = zliKey_[static_cast<std::size_t>(zeile)];
    try {
        const Recordset& op = q_.OP_Data.recordset();
        const Variant voPoNr = op.field("VoPoNr");
        // Folded in memory only where writing it leaves the line's key as
        // it is, so that it is found as before.
        if (!keyStays(mwstProzent, schluessel.percent)
            || !(voPoNr.kind() == Variant::Kind::Long || voPoNr.kind() == Variant::Kind::Integer
                 || voPoNr.kind() == Variant::Kind::Byte)
            || !keyStays(voPoNr, schluessel.poNr) || voPoNr.asLong() != poNr)
            return false;
        const auto offen = zliOpen_.find(zeile);
        const Variant altBetrag = offen != zliOpen_.end() ? offen->second.werte[2] : zli_.field("VoPoBetrag");
        const Variant altMwst = offen != zliOpen_.end() ? offen->second.werte[3] : zli_.field("VoPoMwstBetrag");
        const Currency betrag = altBetrag.isNull() ? PostenNetto : altBetrag.asCurrency() + PostenNetto;
        const Currency mwst = altMwst.isNull() ? PostenMwst : altMwst.asCurrency() + PostenMwst;
        if (!safelyStored(betrag) || !safelyStored(mwst))
            return false;
        std::array<Variant, ZliFields.size()> werte;
        werte[0] = op.field("ObjPoPlazierungNr");
        werte[1] = voPoNr;
        werte[2] = Variant(betrag);
        werte[3] = Variant(mwst);
        werte[4] = mwstProzent;
        for (std::size_t i = 5; i < ZliFields.size(); ++i)
            werte[i] = op.field(ZliFields[i]);
        // Counted only now that nothing can fail: the written way counts it again.
        if (werte[0].isNull())
            werte[0] = Variant(++run_.PlazierungZaehler);
        zliOpen_[zeile].werte = std::move(werte);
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
    for (const auto& [zeile, offen] : zliOpen_) {
        if (!p.step([&] {
                z.setBookmark(zeile);
                z.edit();
            }))
            continue;
        for (std::size_t i = 0; i < ZliFields.size(); ++i)
            p.step([&] { z.setField(ZliFields[i], offen.werte[i]); });
        writeZliLine(p);
    }
    zliOpen_.clear();
}

void ChargeCollection::readZliKey()
{
    zliKey_.clear();
    zliKeySafe_ = false;
    try {
        bool sicher = true;
        if (zli_.recordCount() > 0) {
            for (zli_.moveFirst(); sicher && !zli_.eof(); zli_.moveNext()) {
                const auto percent = asCriterionNumber(zli_.field("VoPoMwstProzent"));
                const auto poNr = asCriterionNumber(zli_.field("ObjPoNr"));
                sicher = percent && poNr;
                if (sicher)
                    zliKey_.push_back({*percent, *poNr});
            }
            // Where the requery left it, for the location of an error before the first write.
            zli_.moveFirst();
        }
        zliKeySafe_ = sicher;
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
        const auto zeile = static_cast<std::size_t>(zli_.bookmark());
        const auto percent = asCriterionNumber(zli_.field("VoPoMwstProzent"));
        const auto poNr = asCriterionNumber(zli_.field("ObjPoNr"));
        if (!percent || !poNr || zeile > zliKey_.size())
            return;
        if (zeile == zliKey_.size())
            zliKey_.push_back({*percent, *poNr});
        else
            zliKey_[zeile] = {*percent, *poNr};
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
        double zahl = 0;
        const char* ende = percentText->data() + percentText->size();
        if (std::from_chars(percentText->data(), ende, zahl).ptr != ende)
            return std::nullopt;
        percent = zahl;
    }
    const auto gesuchteNr = static_cast<double>(poNr);
    // "=" holds for two numbers of equal value, never with Null; "Is Null" for Null.
    for (std::size_t i = 0; i < zliKey_.size(); ++i) {
        const ZliKey& k = zliKey_[i];
        if (k.percent.has_value() == percent.has_value() && (!percent || *k.percent == *percent) && k.poNr
            && *k.poNr == gesuchteNr)
            return static_cast<std::int64_t>(i);
    }
    return -1;
}

void ChargeCollection::MarkVatCorrection(std::int32_t voPoNr, Date voPoAbDatum, Currency mwstProzent)
{
    vatCorrections_[{std::stoll(run_.ObjNrText), std::stoll(run_.BeNrText), voPoNr, voPoAbDatum}] = mwstProzent;
}

void ChargeCollection::WriteVatCorrections(const std::string& ortText)
{
    Procedure p(errors_, ortText);
    for (const auto& [schluessel, percent] : vatCorrections_) {
        const auto& [objNr, beNr, voPoNr, ab] = schluessel;
        const std::string sql = "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoObjNr = "
            + std::to_string(objNr) + " AND VoPoBeNr = " + std::to_string(beNr) + " AND VoPoNr = "
            + std::to_string(voPoNr) + " AND VoPoAbdatum = DATEVALUE('" + Format(ab) + "')";
        const Currency neu = percent;
        p.step([&] {
            // Every row of the key: a second row at another rate would keep
            // its wrong rate, and the deduction with it.
            Recordset vo = q_.OP_Data.database().openRecordset(sql);
            for (; !vo.eof(); vo.moveNext()) {
                const Variant alt = vo.field("VoPoMwstProzent");
                if (alt.isNull() || alt.asCurrency() == neu)
                    continue;
                vo.edit();
                vo.setField("VoPoMwstProzent", Variant(neu));
                vo.update();
            }
        });
    }
    vatCorrections_.clear();
}

Variant ChargeCollection::linesMwstProzent() const
{
    const Recordset& op = q_.OP_Data.recordset();
    const Variant gespeichert = op.field("VoPoMwstProzent");
    if (vatCorrections_.empty() || gespeichert.isNull())
        return gespeichert;
    const auto korrektur = vatCorrections_.find({std::stoll(run_.ObjNrText), op.field("VoPoBeNr").asLong(),
                                                  op.field("VoPoNr").asLong(), op.field("VoPoAbDatum").asDate()});
    return korrektur == vatCorrections_.end() ? gespeichert : Variant(korrektur->second);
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
    if (r.field("PoNrMax").asDouble() > 9999) {
        messages_.show("Datenbank-Fehler: Es darf keine Posten-Nummern >9999 geben!", MsgButtons::OK,
                       MsgIcon::Critical);
        return;
    }
    run_.summen.objNetto = Currency();
    run_.summen.objMwst = Currency();
    run_.summen.objBrutto = Currency();
}

Variant ChargeCollection::AllgSchlDataSelect(std::int32_t schlNr)
{
    Procedure p(errors_, ort("AllgSchlDataSelect"));
    Variant text = Variant::null();
    if (!p.step([&] {
            q_.ALLGSchlData.setRecordSource("SELECT SchlKurzBezeich FROM AllgSchluesselDaten WHERE SchlNummer = "
                                            + std::to_string(schlNr));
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
