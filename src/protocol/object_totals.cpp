#include "protocol/object_totals.h"

#include "common/error_reporter.h"
#include "common/euro_ausweis.h"
#include "values/format.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

namespace zelsap {

using inhalt::mm;

namespace {

constexpr std::int32_t NoItem = 9999;
const Currency Kennz98 = Currency::fromUnits(98);

Currency amountOrNull(const Variant& value)
{
    return value.isNull() || value.isEmpty() ? Currency() : value.asCurrency();
}

std::string datum(Date d) { return Format(d); }

} // namespace

std::string ObjectTotals::itemKeySql(const std::string& objNrText, std::int32_t objPoNr, Date stichtag)
{
    return "SELECT ObjPoSchlPos, ObjSchlSchlNr"
           " FROM ObjEntgPoDaten INNER JOIN ObjSchlDaten"
           " ON (ObjEntgPoDaten.ObjPoSchlPos = ObjSchlDaten.ObjSchlPos)"
           " AND (ObjEntgPoDaten.ObjPoObjNr = ObjSchlDaten.ObjSchlObjNr)"
           " WHERE ObjPoObjNr = " + objNrText + " AND ObjPoNr = " + std::to_string(objPoNr)
           + " AND DateValue('" + datum(stichtag) + "')" + " BETWEEN ObjPoAbdatum AND ObjPoBisdatum"
           + " AND DateValue('" + datum(stichtag) + "')" + " BETWEEN ObjSchlAbdatum AND ObjSchlBisdatum";
}

std::string ObjectTotals::keyTotalsSql(const std::string& objNrText, std::int32_t schlPos, Date stichtag)
{
    return " TRANSFORM SUM([BeSchlBetrag]) SELECT BeSchlSchlPos "
           " FROM BeSchlDaten INNER JOIN (BestandseinheitsDaten INNER JOIN BestandnehmerDaten ON "
           "(BestandseinheitsDaten.BeAktuellBnNr = BestandnehmerDaten.BnBnNr) AND "
           "(BestandseinheitsDaten.BeBeNr = BestandnehmerDaten.BnBeNr) AND "
           "(BestandseinheitsDaten.BeObjNr = BestandnehmerDaten.BnObjNr)) ON "
           "(BeSchlDaten.BeSchlBeNr = BestandseinheitsDaten.BeBeNr) AND "
           "(BeSchlDaten.BeSchlObjNr = BestandseinheitsDaten.BeObjNr) "
           " WHERE BeSchlObjNr = " + objNrText + " AND BeSchlSchlPos = " + std::to_string(schlPos)
           + " AND DateValue('" + datum(stichtag) + "') " + " BETWEEN BeSchlAbdatum and BeSchlBisdatum "
           + " GROUP BY BeSchlSchlPos PIVOT BnMwstProzent in (0, 10, 20)";
}

std::string ObjectTotals::usableAreasSql(const std::string& objNrText, std::int32_t nflSchlNr, Date stichtag)
{
    return " SELECT SUM(BeSchlBetrag) as NflSchlüsselSumme"
           " FROM BeSchlDaten WHERE BeSchlObjNr = " + objNrText + " AND BeSchlSchlPos = "
           + std::to_string(nflSchlNr) + " AND DateValue('" + datum(stichtag)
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

std::string ObjectTotals::ort(const char* prozedur) const { return inhalt::errorLocation(ctx_, "rdn", prozedur); }

void ObjectTotals::ObjektSummenBildenAlleBe()
{
    Procedure p(ctx_.errors(), ort("ObjektSummenBildenAlleBe"));
    std::int32_t gemerktePostenNr = NoItem;
    keyTotalsBySql_.clear();
    p.step([&] { ctx_.ObjPeriodeVoSelect(); });
    // Key order keeps one item's lines together, so each item gets its total.
    Recordset zli;
    if (!p.step([&] { zli = ctx_.ZliAfterKey(); }) || zli.recordCount() == 0)
        return;

    NflObjSummeBilden();
    ObjSummenUeberschr();
    ctx_.state().objSummenLaufen = true;
    bool erster = true;

    bool weiter = p.step([&] { zli.moveFirst(); });
    while (weiter && !zli.eof()) {
        Satz satz;
        processRecord(zli, satz, erster, gemerktePostenNr);
        weiter = p.step([&] { zli.moveNext(); });
    }
    p.step([&] { ObjPoSummenZeile(); });
    p.step([&] { ObjGesamtZeile(); });
}

void ObjectTotals::processRecord(const Recordset& zli, Satz& satz, bool& erster, std::int32_t& gemerktePostenNr)
{
    Procedure p(ctx_.errors(), ort("ObjektSummenBildenAlleBe"));
    if (!p.step([&] { readRecord(zli, satz); }))
        return;
    // 9999 is a valid item number, so the first line always starts an item;
    // otherwise that item would carry the previous object's item sums.
    if (erster || satz.objPoNr != gemerktePostenNr) {
        if (!erster)
            p.step([&] { ObjPoSummenZeile(); });
        erster = false;
        gemerktePostenNr = satz.objPoNr;
        item_.reset();
    }
    p.step([&] { searchItemKey(satz.objPoNr); });
    ObjPoSchlSummeBildenAlleBe();

    if (satz.poMwstProz == Kennz98) {
        classTotals_[2] += classTotals_[1];
        classTotals_[1] = Currency();
    } else if (satz.poMwstProz < Kennz98) {
        keySum_ = classTotals_[0] + classTotals_[1] + classTotals_[2];
    }
    if (satz.netto.isZero())
        return;
    p.step([&] { item_.countLine(); });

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
    satz.netto = amountOrNull(zli.field("VoPoBetrag"));
    satz.mwst = amountOrNull(zli.field("VoPoMwstBetrag"));
    satz.percent = amountOrNull(zli.field("VoPoMwstProzent"));
}

void ObjectTotals::searchItemKey(std::int32_t objPoNr)
{
    keyPos_ = 0;
    keyNo_ = 0;
    Recordset op = ctx_.clientDatabase().openRecordset(
        itemKeySql(ctx_.state().ObjNrText, objPoNr, ctx_.state().ObjStatusDate));
    if (op.recordCount() == 0)
        return;
    const Variant pos = op.field("ObjPoSchlPos");
    const Variant nr = op.field("ObjSchlSchlNr");
    keyPos_ = pos.isNull() ? 0 : pos.asLong();
    keyNo_ = nr.isNull() ? 0 : nr.asLong();
}

void ObjectTotals::ObjPoSchlSummeBildenAlleBe()
{
    Procedure p(ctx_.errors(), ort("ObjPoSchlSummeBildenAlleBe"));
    classTotals_ = {};
    keySum_ = Currency();
    p.step([&] {
        std::string sql = keyTotalsSql(ctx_.state().ObjNrText, keyPos_, ctx_.state().ObjStatusDate);
        if (const auto gelesen = keyTotalsBySql_.find(sql); gelesen != keyTotalsBySql_.end()) {
            classTotals_ = gelesen->second;
            return;
        }
        Recordset sl = ctx_.clientDatabase().openRecordset(sql);
        if (sl.recordCount() > 0)
            for (std::int32_t i = 0; i < 3 && i + 1 < sl.fieldCount(); ++i)
                classTotals_[static_cast<std::size_t>(i)] = amountOrNull(sl.field(i + 1));
        keyTotalsBySql_.emplace(std::move(sql), classTotals_);
    });
}

void ObjectTotals::NflObjSummeBilden()
{
    Procedure p(ctx_.errors(), ort("NflObjSummeBilden"));
    nflSum_ = Currency();
    p.step([&] {
        // An object without a usable-area key simply has no area total.
        const Variant nflSchlNr = ctx_.ObjField("ObjNutzflSchlNr");
        if (nflSchlNr.isNull() || nflSchlNr.isEmpty())
            return;
        Recordset nfl = ctx_.clientDatabase().openRecordset(
            usableAreasSql(ctx_.state().ObjNrText, nflSchlNr.asLong(), ctx_.state().ObjStatusDate));
        if (nfl.recordCount() > 0)
            nflSum_ = amountOrNull(nfl.field("NflSchlüsselSumme"));
    });
}

void ObjectTotals::ObjSummenUeberschr()
{
    Procedure p(ctx_.errors(), ort("ObjSummenÜberschr"));
    PrintSurface& s = frame_.surface();
    p.step([&] {
        const Currency limit = frame_.state().gSeitenLimit;
        if (!frame_.state().gDruckUnterdrueckt && s.currentY() > (limit - mm(30)).toDouble())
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
    std::int32_t anzahl = 0;
    p.step([&] {
        Recordset be = ctx_.clientDatabase().openRecordset(unitCountSql(ctx_.state().ObjNrText));
        if (be.recordCount() > 0 && !be.field("AnzBe").isNull())
            anzahl = be.field("AnzBe").asLong();
    });
    p.step([&] {
        if (ctx_.WithoutUnitCount()) {
            frame_.DruckText("");
            return;
        }
        frame_.DruckText("(über alle " + std::to_string(anzahl) + " Bestandseinheiten des Objektes)",
                         Currency::fromDouble(s.currentX()) + mm(3), "GL");
        frame_.DruckText("Nutzfl", mm(155), "GL");
        frame_.DruckTextRight(Format(nflSum_, "#,##0.00"), mm(185));
    });
    p.step([&] { frame_.TrennlinieText(); });
}

void ObjectTotals::ObjSummenZeileAusgebenAlleBe(const Satz& satz)
{
    Procedure p(ctx_.errors(), ort("ObjSummenZeileAusgebenAlleBe"));
    const Currency brutto = satz.netto + satz.mwst;
    p.step([&] { frame_.SeitenwechselPruefen(); });
    if (ctx_.PoNrDrucken())
        p.step([&] { frame_.DruckText(Format(static_cast<long long>(satz.objPoNr), "00"), mm(9), "GL"); });
    p.step([&] { frame_.DruckText(inhalt::trimmed(satz.postenText), mm(15), "GL"); });
    p.step([&] { printAmountColumns(frame_, satz.netto, satz.percent, satz.mwst, brutto); });

    std::string schluesselText;
    std::string schluesselBetrag;
    if (applicableSum_ > Currency()) {
        p.step([&] { schluesselText = fieldText(ctx_.AllgSchlDataSelect(keyNo_)); });
        schluesselBetrag = Format(applicableSum_, "#,##.00");
        item_.schluesselSumme += applicableSum_;
    }
    p.step([&] { frame_.DruckText(schluesselText, mm(155), "GL"); });
    p.step([&] { frame_.DruckTextRight(schluesselBetrag, mm(185)); });

    ProtocolTotals& summen = ctx_.state().summen;
    summen.objNetto += satz.netto;
    summen.objMwst += satz.mwst;
    summen.objBrutto += brutto;
    item_.add(satz.netto, satz.mwst, brutto);

    TotalItem& gesamt = summen.gesamtPosten[{satz.objPoNr, satz.percent}];
    if (gesamt.postenText.isNull())
        gesamt.postenText = satz.postenText;
    gesamt.netto += satz.netto;
    gesamt.mwst += satz.mwst;
    gesamt.brutto += brutto;
}

void ObjectTotals::ObjPoSummenZeile()
{
    PrintSurface& s = frame_.surface();
    const bool unterdrueckt = frame_.state().gDruckUnterdrueckt;
    if (item_.lines < 2) {
        if (!unterdrueckt)
            s.setCurrentY(s.currentY() + 0.6);
        return;
    }
    item_.gemerktesY = s.currentY();
    if (item_.schluesselSumme > Currency()) {
        frame_.TrennlinieRechts();
        frame_.DruckTextRight(Format(item_.schluesselSumme, "#,##0.00"), mm(185), "GL");
    }
    PoSummenZeile(frame_, item_);
}

void ObjectTotals::ObjGesamtZeile()
{
    const ProtocolTotals& summen = ctx_.state().summen;
    PrintTotalAmounts(frame_, "Objekt gesamt:", summen, "GL");
    if (ctx_.EuroAusweisen()) {
        EuroSelection& euro = ctx_.euroSelection();
        euro.EuroJahr = static_cast<std::int16_t>(ctx_.state().PeriodeBis.year());
        euro.EuroAusweis({ctx_.ClientField("MandMonStatusDatum"), ctx_.ClientField("MandEurKurs")}, summen.objBrutto);
        frame_.DruckTextRight(euro.EuroText, mm(185));
    } else {
        frame_.DruckText("");
    }
    frame_.FettAus();

    if (!summen.mwstNichtAusgewiesen.isZero()) {
        frame_.DruckText("");
        frame_.DruckText("Objekt n.o.a.Ust:", mm(15), "GL");
        frame_.DruckTextRight(Format(summen.mwstNichtAusgewiesen, "#,##0.00"), mm(98));
    }
}

} // namespace zelsap
