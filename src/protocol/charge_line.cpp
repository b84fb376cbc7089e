#include "protocol/charge_line.h"

#include "common/error_reporter.h"
#include "values/format.h"
#include "values/vat_amount.h"
#include "common/mwst_tabelle.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

namespace zelsap {

using inhalt::mm;

struct ChargeLinePrinter::Line {
    std::int32_t objPoNr = 0;
    Currency netto;
    Variant voPoMwstProzent = Variant::null();
    Variant voPoAbDatum = Variant::null();
    std::string postenText;
};

void ChargeLinePrinter::BeVorschrZeilendruck()
{
    Procedure p(ctx_.errors(), inhalt::errorLocation(ctx_, "dll", "BeVorschrZeilendruck"));
    Recordset& zli = ctx_.ZliRecordset();
    MwstTabelle& mwst = ctx_.mwstTabelle();
    Line zeile;
    Currency vatAmount;

    p.step([&] { zeile.objPoNr = zli.field("ObjPoNr").asLong(); });
    p.step([&] { zeile.voPoMwstProzent = zli.field("VoPoMwstProzent"); });
    p.step([&] { zeile.voPoAbDatum = zli.field("VoPoAbDatum"); });
    // Without a rate of its own the line would take the previous line's:
    // neither the client's row nor the total may be changed from that.
    // A line of an item AllgPostenDaten does not know has neither text nor
    // VAT code, and no rate; the gathering has reported the item, as it has
    // reported a VAT code that is empty or no amount with its row.
    bool unbekannt = false;
    p.step([&] {
        const Variant kennz = zli.field("PoMwstProz");
        try {
            kennz.asCurrency();
        } catch (const RuntimeError&) {
            unbekannt = true;
        }
    });
    const bool satzErmittelt = !unbekannt && p.step([&] {
        mwst.MwstKennz = zli.field("PoMwstProz").asCurrency();
        mwst.BeMwst = ctx_.state().BeMwst;
        mwst.MwstProzentErmitteln(ctx_.state().AllgStatusDatum);
    });
    if (satzErmittelt)
        p.step([&] {
            if (zeile.voPoMwstProzent.isNull() || zeile.voPoMwstProzent.asCurrency() == mwst.MwstProzent)
                return;
            ctx_.MarkVatCorrection(zeile.objPoNr, zeile.voPoAbDatum.asDate(), mwst.MwstProzent);
        });
    p.step([&] { zeile.netto = zli.field("VoPoBetrag").asCurrency(); });
    if (satzErmittelt)
        p.step([&] { vatAmount = vatOnCent(zeile.netto, mwst.MwstSatzAkt); });
    p.step([&] { zeile.postenText = inhalt::onCharWidth(fieldText(zli.field("PoKurzbezeich")), 12); });

    p.step([&] { frame_.SeitenwechselPruefen(); });
    if (ctx_.PoNrDrucken())
        p.step([&] { frame_.DruckText(Format(static_cast<long long>(zeile.objPoNr), "00"), mm(9), "GL"); });
    p.step([&] { frame_.DruckText(zeile.postenText, mm(15), "GL"); });
    p.step([&] { frame_.DruckTextRight(Format(zeile.netto, "#,##0.00"), mm(72), "GL"); });

    p.step([&] {
        const Variant ausweis = ctx_.UnitField("BnMwstAusweis");
        if (ausweis.isNull() || ausweis.asCurrency() != Currency::fromUnits(1))
            ctx_.state().summen.mwstNichtAusgewiesen += vatAmount;
    });

    exportColumns(p, zeile);
}

// The columns that say what the SAP file got for the line; without a key
// of the unit to write it under, the line just ends.
void ChargeLinePrinter::exportColumns(Procedure& p, const Line& zeile)
{
    ExportColumnsValues spalten;
    p.step([&] { spalten = ctx_.ExportColumns(zeile.objPoNr, zeile.voPoMwstProzent); });
    if (spalten.beSchluesselVorhanden) {
        p.step([&] { frame_.DruckTextRight(std::to_string(zeile.objPoNr), mm(5), "GL"); });
        p.step([&] { frame_.DruckTextRight(codeText(spalten.persnr), mm(98), "GL"); });
        p.step([&] { frame_.DruckTextRight(codeText(spalten.lohncode), mm(115), "GL"); });
        p.step([&] {
            frame_.DruckTextRight(inhalt::deductionMonthText(ctx_.ObjField("ObjRdStatusDatum").asDate()),
                                   mm(140), "GL");
        });
        p.step([&] {
            const bool aktiv = isTrueFlag(spalten.aktpas);
            frame_.DruckTextRight(aktiv ? "aktiv" : "passiv", mm(160), "GL");
        });
        p.step([&] { frame_.DruckTextRight(spalten.geschrieben ? "ja" : "nein", mm(185)); });
    } else {
        p.step([&] { frame_.DruckText("", mm(0)); });
    }
}

} // namespace zelsap
