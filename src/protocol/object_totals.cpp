/*
 * Builds and prints the totals of one object from the work-table lines, read in key order. For
 * each line it looks up the item's key position and number valid at the object's status date. It
 * then loads that position's key sums split by tenant VAT rate, cached per statement text for the
 * object, and prints the sum that applies beside the amounts. Each printed line also adds to the
 * object sums, the shared item accumulator and the run's grand-total table. An item change prints
 * the finished item's total, and the object total closes the block.
 */
#include "protocol/object_totals.h"

#include "common/error_reporter.h"
#include "common/euro_ausweis.h"
#include "values/format.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

namespace zelsap {

using content::mm;

namespace {

constexpr std::int32_t NoItem = 9999;
// Compared with the item's PoMwstProz: equal to, below and above this value each choose the key
// sum differently in processRecord.
const Currency Kennz98 = Currency::fromUnits(98);

Currency amountOrNull(const Variant& value)
{
    return value.isNull() || value.isEmpty() ? Currency() : value.asCurrency();
}

std::string date(Date d) { return Format(d); }

} // namespace

std::string ObjectTotals::itemKeySql(const std::string& objNrText, std::int32_t objPoNr, Date keyDate)
{
    return "SELECT ObjPoSchlPos, ObjSchlSchlNr"
           " FROM ObjEntgPoDaten INNER JOIN ObjSchlDaten"
           " ON (ObjEntgPoDaten.ObjPoSchlPos = ObjSchlDaten.ObjSchlPos)"
           " AND (ObjEntgPoDaten.ObjPoObjNr = ObjSchlDaten.ObjSchlObjNr)"
           " WHERE ObjPoObjNr = " + objNrText + " AND ObjPoNr = " + std::to_string(objPoNr)
           + " AND DateValue('" + date(keyDate) + "')" + " BETWEEN ObjPoAbdatum AND ObjPoBisdatum"
           + " AND DateValue('" + date(keyDate) + "')" + " BETWEEN ObjSchlAbdatum AND ObjSchlBisdatum";
}

// Crosstab over the object's unit keys at the key date. It returns one row per key position: field
// 0 is the position, then one summed column for each tenant VAT percent 0, 10 and 20, in the order
// of the IN list.
std::string ObjectTotals::keyTotalsSql(const std::string& objNrText, std::int32_t keyPos, Date keyDate)
{
    return " TRANSFORM SUM([BeSchlBetrag]) SELECT BeSchlSchlPos "
           " FROM BeSchlDaten INNER JOIN (BestandseinheitsDaten INNER JOIN BestandnehmerDaten ON "
           "(BestandseinheitsDaten.BeAktuellBnNr = BestandnehmerDaten.BnBnNr) AND "
           "(BestandseinheitsDaten.BeBeNr = BestandnehmerDaten.BnBeNr) AND "
           "(BestandseinheitsDaten.BeObjNr = BestandnehmerDaten.BnObjNr)) ON "
           "(BeSchlDaten.BeSchlBeNr = BestandseinheitsDaten.BeBeNr) AND "
           "(BeSchlDaten.BeSchlObjNr = BestandseinheitsDaten.BeObjNr) "
           " WHERE BeSchlObjNr = " + objNrText + " AND BeSchlSchlPos = " + std::to_string(keyPos)
           + " AND DateValue('" + date(keyDate) + "') " + " BETWEEN BeSchlAbdatum and BeSchlBisdatum "
           + " GROUP BY BeSchlSchlPos PIVOT BnMwstProzent in (0, 10, 20)";
}

std::string ObjectTotals::usableAreasSql(const std::string& objNrText, std::int32_t nflKeyNo, Date keyDate)
{
    return " SELECT SUM(BeSchlBetrag) as NflSchlüsselSumme"
           " FROM BeSchlDaten WHERE BeSchlObjNr = " + objNrText + " AND BeSchlSchlPos = "
           + std::to_string(nflKeyNo) + " AND DateValue('" + date(keyDate)
           + "') BETWEEN BeSchlAbdatum and BeSchlBisdatum";
}

std::string ObjectTotals::unitCountSql(const std::string& objNrText)
{
    return "SELECT"
           " COUNT(*) as [AnzBe]"
           " FROM Bestandseinheitsdaten "
           " WHERE"
           " BeObjNr = " + objNrText;
}

std::string ObjectTotals::location(const char* procedure) const { return content::errorLocation(ctx_, "rdn", procedure); }

void ObjectTotals::ObjektSummenBildenAlleBe()
{
    Procedure p(ctx_.errors(), location("ObjektSummenBildenAlleBe"));
    std::int32_t rememberedPostenNr = NoItem;
    // The cache is emptied for each object, so no sums of an earlier object are reused.
    keyTotalsBySql_.clear();
    p.step([&] { ctx_.ObjPeriodeVoSelect(); });
    // Key order keeps one item's lines together, so each item gets its total.
    Recordset zli;
    // A failed read or an empty table prints nothing for the object, not even the heading.
    if (!p.step([&] { zli = ctx_.ZliAfterKey(); }) || zli.recordCount() == 0)
        return;

    NflObjSummeBilden();
    ObjSummenUeberschr();
    // From here on, a page break inside the block shows the continuation line for object sum lines
    // in the header.
    ctx_.state().runObjSummen = true;
    bool first = true;

    bool further = p.step([&] { zli.moveFirst(); });
    while (further && !zli.eof()) {
        Satz satz;
        processRecord(zli, satz, first, rememberedPostenNr);
        further = p.step([&] { zli.moveNext(); });
    }
    // No following item flushes the last item, so its total is printed here, then the object
    // total.
    p.step([&] { ObjPoSummenZeile(); });
    p.step([&] { ObjGesamtZeile(); });
}

void ObjectTotals::processRecord(const Recordset& zli, Satz& satz, bool& first, std::int32_t& rememberedPostenNr)
{
    Procedure p(ctx_.errors(), location("ObjektSummenBildenAlleBe"));
    if (!p.step([&] { readRecord(zli, satz); }))
        return;
    // 9999 is a valid item number, so the first line always starts an item;
    // otherwise that item would carry the previous object's item sums.
    if (first || satz.objPoNr != rememberedPostenNr) {
        if (!first)
            p.step([&] { ObjPoSummenZeile(); });
        first = false;
        rememberedPostenNr = satz.objPoNr;
        item_.reset();
    }
    p.step([&] { searchItemKey(satz.objPoNr); });
    ObjPoSchlSummeBildenAlleBe();

    // With key sums 100, 50 and 30 for 0, 10 and 20 %: PoMwstProz 98 moves the 10 % sum into the
    // 20 % class, giving 100, 0, 80. Below 98 the key sum is all three, 180. Above 98 it stays
    // zero from the reset in ObjPoSchlSummeBildenAlleBe.
    if (satz.poMwstProz == Kennz98) {
        classTotals_[2] += classTotals_[1];
        classTotals_[1] = Currency();
    } else if (satz.poMwstProz < Kennz98) {
        keySum_ = classTotals_[0] + classTotals_[1] + classTotals_[2];
    }
    // Zero-net lines stop here with no line, no count and no totals, although their key sums were
    // already loaded.
    if (satz.net.isZero())
        return;
    p.step([&] { item_.countLine(); });

    // Below 98 every line gets the full key sum; otherwise the class of the line's own rate
    // applies. With the numbers above, a 98 item's 20 % line gets 80 and its 10 % line gets 0,
    // which prints no key. Any rate other than 0 and 10 falls to the 20 % class.
    if (satz.poMwstProz < Kennz98)
        applicableSum_ = keySum_;
    else if (satz.percent == Currency())
        applicableSum_ = classTotals_[0];
    else if (satz.percent == Currency::fromUnits(10))
        applicableSum_ = classTotals_[1];
    else
        applicableSum_ = classTotals_[2];
    ObjSummenZeileAusgebenAlleBe(satz);
}

void ObjectTotals::readRecord(const Recordset& zli, Satz& satz)
{
    satz.objPoNr = zli.field("ObjPoNr").asLong();
    satz.postenText = zli.field("PoKurzbezeich");
    satz.poMwstProz = amountOrNull(zli.field("PoMwstProz"));
    satz.net = amountOrNull(zli.field("VoPoBetrag"));
    satz.vat = amountOrNull(zli.field("VoPoMwstBetrag"));
    satz.percent = amountOrNull(zli.field("VoPoMwstProzent"));
}

void ObjectTotals::searchItemKey(std::int32_t objPoNr)
{
    // Both are zeroed first, so an item without a key valid at the status date queries key
    // position 0. Only the first matching row is used.
    keyPos_ = 0;
    keyNo_ = 0;
    Recordset op = ctx_.clientDatabase().openRecordset(
        itemKeySql(ctx_.state().ObjNrText, objPoNr, ctx_.state().ObjStatusDate));
    if (op.recordCount() == 0)
        return;
    const Variant pos = op.field("ObjPoSchlPos");
    const Variant no = op.field("ObjSchlSchlNr");
    keyPos_ = pos.isNull() ? 0 : pos.asLong();
    keyNo_ = no.isNull() ? 0 : no.asLong();
}

void ObjectTotals::ObjPoSchlSummeBildenAlleBe()
{
    Procedure p(ctx_.errors(), location("ObjPoSchlSummeBildenAlleBe"));
    classTotals_ = {};
    keySum_ = Currency();
    p.step([&] {
        std::string sql = keyTotalsSql(ctx_.state().ObjNrText, keyPos_, ctx_.state().ObjStatusDate);
        if (const auto read = keyTotalsBySql_.find(sql); read != keyTotalsBySql_.end()) {
            classTotals_ = read->second;
            return;
        }
        Recordset sl = ctx_.clientDatabase().openRecordset(sql);
        // Fields 1 to 3 are the pivot columns and field 0 is the key position; absent or Null
        // columns stay zero.
        if (sl.recordCount() > 0)
            for (std::int32_t i = 0; i < 3 && i + 1 < sl.fieldCount(); ++i)
                classTotals_[static_cast<std::size_t>(i)] = amountOrNull(sl.field(i + 1));
        // Stored even when the query returned no row, so the same position is not queried again
        // for this object.
        keyTotalsBySql_.emplace(std::move(sql), classTotals_);
    });
}

void ObjectTotals::NflObjSummeBilden()
{
    Procedure p(ctx_.errors(), location("NflObjSummeBilden"));
    nflSum_ = Currency();
    p.step([&] {
        // An object without a usable-area key simply has no area total.
        const Variant nflKeyNo = ctx_.ObjField("ObjNutzflSchlNr");
        if (nflKeyNo.isNull() || nflKeyNo.isEmpty())
            return;
        Recordset nfl = ctx_.clientDatabase().openRecordset(
            usableAreasSql(ctx_.state().ObjNrText, nflKeyNo.asLong(), ctx_.state().ObjStatusDate));
        if (nfl.recordCount() > 0)
            nflSum_ = amountOrNull(nfl.field("NflSchlüsselSumme"));
    });
}

void ObjectTotals::ObjSummenUeberschr()
{
    Procedure p(ctx_.errors(), location("ObjSummenÜberschr"));
    PrintSurface& s = frame_.surface();
    p.step([&] {
        const Currency limit = frame_.state().gPagesLimit;
        // Unless output is suppressed, a heading that would start within 30 mm of the limit is
        // pushed past it, so the check below opens a new page. With limit 270 and Y at 245, Y
        // becomes 271.
        if (!frame_.state().gPrintSuppressed && s.currentY() > (limit - mm(30)).toDouble())
            s.setCurrentY((limit + mm(1)).toDouble());
        frame_.SeitenwechselPruefen();
    });
    p.step([&] {
        frame_.DruckText("");
        frame_.TrennlinieText();
    });
    p.step([&] {
        frame_.FettAn();
        frame_.DruckText("O B J E K T - S U M M E N", mm(15), "GL");
        frame_.FettAus();
    });
    std::int32_t count = 0;
    p.step([&] {
        Recordset be = ctx_.clientDatabase().openRecordset(unitCountSql(ctx_.state().ObjNrText));
        if (be.recordCount() > 0 && !be.field("AnzBe").isNull())
            count = be.field("AnzBe").asLong();
    });
    p.step([&] {
        if (ctx_.WithoutUnitCount()) {
            frame_.DruckText("");
            return;
        }
        // The bold heading stayed on its line, so the count follows 3 mm after it, and the area
        // sum at 185 closes the line.
        frame_.DruckText("(über alle " + std::to_string(count) + " Bestandseinheiten des Objektes)",
                         Currency::fromDouble(s.currentX()) + mm(3), "GL");
        frame_.DruckText("Nutzfl", mm(155), "GL");
        frame_.DruckTextRight(Format(nflSum_, "#,##0.00"), mm(185));
    });
    p.step([&] { frame_.TrennlinieText(); });
}

void ObjectTotals::ObjSummenZeileAusgebenAlleBe(const Satz& satz)
{
    Procedure p(ctx_.errors(), location("ObjSummenZeileAusgebenAlleBe"));
    const Currency gross = satz.net + satz.vat;
    p.step([&] { frame_.SeitenwechselPruefen(); });
    if (ctx_.PoNrDrucken())
        p.step([&] { frame_.DruckText(Format(static_cast<long long>(satz.objPoNr), "00"), mm(9), "GL"); });
    p.step([&] { frame_.DruckText(content::trimmed(satz.postenText), mm(15), "GL"); });
    p.step([&] { printAmountColumns(frame_, satz.net, satz.percent, satz.vat, gross); });

    std::string keyText;
    std::string keyAmount;
    // The key text and key sum appear only for a positive applicable sum. Both are still printed,
    // empty if need be, because the right-aligned call ends the line.
    if (applicableSum_ > Currency()) {
        p.step([&] { keyText = fieldText(ctx_.AllgSchlDataSelect(keyNo_)); });
        keyAmount = Format(applicableSum_, "#,##.00");
        // The item's key total, printed by ObjPoSummenZeile, adds up only these applicable sums.
        item_.keySum += applicableSum_;
    }
    p.step([&] { frame_.DruckText(keyText, mm(155), "GL"); });
    p.step([&] { frame_.DruckTextRight(keyAmount, mm(185)); });

    ProtocolTotals& totals = ctx_.state().totals;
    totals.objNet += satz.net;
    totals.objVat += satz.vat;
    totals.objGross += gross;
    item_.add(satz.net, satz.vat, gross);

    // The run's grand-total table, keyed by item number and VAT percent across objects. The text
    // of the first line seen is kept.
    TotalItem& total = totals.totalItem[{satz.objPoNr, satz.percent}];
    if (total.postenText.isNull())
        total.postenText = satz.postenText;
    total.net += satz.net;
    total.vat += satz.vat;
    total.gross += gross;
}

void ObjectTotals::ObjPoSummenZeile()
{
    PrintSurface& s = frame_.surface();
    const bool suppressed = frame_.state().gPrintSuppressed;
    // An item with fewer than two lines gets no total, only a gap of 0.6 unless output is
    // suppressed.
    if (item_.lines < 2) {
        if (!suppressed)
            s.setCurrentY(s.currentY() + 0.6);
        return;
    }
    item_.rememberedY = s.currentY();
    // A short rule over the key column comes first, then the key total at 185, which stays on the
    // line that PoSummenZeile completes.
    if (item_.keySum > Currency()) {
        frame_.TrennlinieRechts();
        frame_.DruckTextRight(Format(item_.keySum, "#,##0.00"), mm(185), "GL");
    }
    PoSummenZeile(frame_, item_);
}

void ObjectTotals::ObjGesamtZeile()
{
    const ProtocolTotals& totals = ctx_.state().totals;
    PrintTotalAmounts(frame_, "Objekt gesamt:", totals, "GL");
    if (ctx_.EuroAusweisen()) {
        EuroSelection& euro = ctx_.euroSelection();
        // The euro figure uses the year of the run's period end and the client's status date and
        // rate, applied to the object's gross total.
        euro.EuroJahr = static_cast<std::int16_t>(ctx_.state().PeriodeBis.year());
        euro.EuroAusweis({ctx_.ClientField("MandMonStatusDatum"), ctx_.ClientField("MandEurKurs")}, totals.objGross);
        frame_.DruckTextRight(euro.EuroText, mm(185));
    } else {
        // Without the euro figure, a blank text ends the line the total was printed on with GL.
        frame_.DruckText("");
    }
    frame_.FettAus();

    if (!totals.vatNotShown.isZero()) {
        frame_.DruckText("");
        frame_.DruckText("Objekt n.o.a.Ust:", mm(15), "GL");
        frame_.DruckTextRight(Format(totals.vatNotShown, "#,##0.00"), mm(98));
    }
}

} // namespace zelsap
