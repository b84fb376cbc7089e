#include "protocol/grand_totals.h"

#include "common/error_reporter.h"
#include "common/format.h"
#include "common/mwst_tabelle.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

#include <array>

namespace zelsap {

using inhalt::mm;

namespace {

// The crosstab's rate columns, in the order they are printed.
constexpr std::array<std::int32_t, 3> SatzSpalten = {3, 4, 5};

} // namespace

std::string GrandTotals::kreuztabelleSql(const std::string& vonObjNr, const std::string& bisObjNr, Date stichtag)
{
    return "TRANSFORM SUM([VoPoBetrag]) SELECT"
           " VoPoNr, PoKurzBezeich, VoPoMwstProzent"
           " FROM Vorschreibungen INNER JOIN AllgPostenDaten "
           " ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr "
           " WHERE VoPoObjNr BETWEEN " + vonObjNr + " AND " + bisObjNr
           + " AND DateValue('" + Format(stichtag) + "') BETWEEN VoPoAbdatum AND VoPoBisdatum"
           + " GROUP BY VoPoNr, PoKurzBezeich ORDER By VoPoNr"
           + " PIVOT VoPoMwstProzent IN (0, 10, 20)";
}

std::string GrandTotals::mwstSql(const std::string& vonObjNr, const std::string& bisObjNr, Currency prozentsatz,
                                 std::int32_t voPoNr, Currency satz, Date stichtag)
{
    return "SELECT "
           "SUM(Int(((VoPoBetrag * " + inhalt::sqlZahl(prozentsatz) + " / 100) + 0.0051) * 100) / 100) as SelectMwst"
           " FROM Vorschreibungen WHERE (VoPoObjNr BETWEEN " + vonObjNr + " AND " + bisObjNr + ")"
           + " AND VoPoNr = " + std::to_string(voPoNr) + " AND VoPoMwstProzent = " + inhalt::sqlZahl(satz)
           + " AND DateValue('" + Format(stichtag) + "') BETWEEN VoPoAbdatum AND VoPoBisdatum";
}

void GrandTotals::GesamtSelect()
{
    if (!ctx_.GesSummeDrucken() || ctx_.ObjZaehler() < 2)
        return;
    Procedure p(ctx_.errors(), inhalt::fehlerOrt(ctx_, "dll", "GesamtSelect"));
    p.step([&] {
        Recordset kt = ctx_.clientDatabase().openRecordset(
            kreuztabelleSql(ctx_.VonObjNrText(), ctx_.BisObjNrText(), ctx_.ObjStatusDatum()));
        if (kt.recordCount() == 0)
            return;
        p.step([&] { GesamtSummenUeberschr(); });
        for (; !kt.eof(); kt.moveNext()) {
            posten_.zuruecksetzen();
            const std::int32_t voPoNr = kt.field("VoPoNr").asLong();
            const Variant postenText = kt.field("PoKurzBezeich");
            for (std::int32_t spalte : SatzSpalten) {
                const Variant wert = kt.field(spalte);
                if (wert.isNull() || wert.isEmpty() || wert.asCurrency().isZero())
                    continue;
                p.step([&] {
                    posten_.zeileZaehlen();
                    GesamtZeile(postenText, voPoNr, wert.asCurrency(), Currency::parse(kt.fieldName(spalte)));
                });
            }
            if (posten_.zeilen > 1)
                p.step([&] {
                    posten_.gemerktesY = frame_.surface().currentY();
                    PoSummenZeile(frame_, posten_);
                });
        }
        p.step([&] { AlleObjekteZeile(); });
    });
}

void GrandTotals::GesamtSummenUeberschr()
{
    SeitenUeberschrift(frame_, "G E S A M T - S U M M E N", "(alle gedruckten Objekte):");
    ProtokollSummen& summen = ctx_.Summen();
    summen.objNetto = Currency();
    summen.objMwst = Currency();
    summen.objBrutto = Currency();
}

void GrandTotals::GesamtZeile(const Variant& postenText, std::int32_t voPoNr, Currency netto, Currency satz)
{
    const Currency mwst = GesamtPoMwstBilden(voPoNr, satz);
    const Currency brutto = netto + mwst;
    frame_.SeitenwechselPruefen();
    frame_.DruckText(inhalt::getrimmt(postenText), mm(15), "GL");
    betragsSpaltenDrucken(frame_, netto, satz, mwst, brutto);
    frame_.DruckText("", mm(155));

    ProtokollSummen& summen = ctx_.Summen();
    summen.objNetto += netto;
    summen.objMwst += mwst;
    summen.objBrutto += brutto;
    posten_.hinzufuegen(netto, mwst, brutto);
}

Currency GrandTotals::GesamtPoMwstBilden(std::int32_t voPoNr, Currency satz)
{
    Procedure p(ctx_.errors(), inhalt::fehlerOrt(ctx_, "rdn", "GesamtPoMwstBilden"));
    Currency mwst;
    p.step([&] {
        MwstTabelle& tabelle = ctx_.mwstTabelle();
        const MwstZeile zeile = tabelle.MwstSatzSuchen(ctx_.ObjStatusDatum());
        tabelle.MwstSaetzeAkt = zeile.Satz;
        const auto slot = static_cast<std::size_t>((satz / Currency::fromUnits(10)).raw() / Currency::Scale);
        const Currency prozentsatz = tabelle.MwstSaetzeAkt.at(slot);
        Recordset vo = ctx_.clientDatabase().openRecordset(
            mwstSql(ctx_.VonObjNrText(), ctx_.BisObjNrText(), prozentsatz, voPoNr, satz, ctx_.ObjStatusDatum()));
        if (vo.recordCount() > 0) {
            const Variant summe = vo.field("SelectMwst");
            if (!summe.isNull())
                mwst += summe.asCurrency();
        }
    });
    return mwst;
}

void GrandTotals::AlleObjekteZeile()
{
    const ProtokollSummen& summen = ctx_.Summen();
    GesamtBetraegeDrucken(frame_, "Alle Objekte gesamt:", summen, {});
    frame_.FettAus();
}

} // namespace zelsap
