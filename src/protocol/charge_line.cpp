#include "protocol/charge_line.h"

#include "common/error_reporter.h"
#include "values/format.h"
#include "values/vat_amount.h"
#include "common/mwst_tabelle.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

namespace zelsap {

using content::mm;

struct ChargeLinePrinter::Line {
    std::int32_t objPoNr = 0;
    Currency net;
    Variant voPoMwstProzent = Variant::null();
    Variant voPoAbDatum = Variant::null();
    std::string postenText;
};

void ChargeLinePrinter::BeVorschrZeilendruck()
{
    Procedure p(ctx_.errors(), content::errorLocation(ctx_, "dll", "BeVorschrZeilendruck"));
    Recordset& zli = ctx_.ZliRecordset();
    MwstTabelle& vat = ctx_.mwstTabelle();
    Line line;
    Currency vatAmount;

    p.step([&] { line.objPoNr = zli.field("ObjPoNr").asLong(); });
    p.step([&] { line.voPoMwstProzent = zli.field("VoPoMwstProzent"); });
    p.step([&] { line.voPoAbDatum = zli.field("VoPoAbDatum"); });
    // Without a rate of its own the line would take the previous line's:
    // neither the client's row nor the total may be changed from that.
    // A line of an item AllgPostenDaten does not know has neither text nor
    // VAT code, and no rate; the gathering has reported the item, as it has
    // reported a VAT code that is empty or no amount with its row.
    bool unknown = false;
    p.step([&] {
        const Variant kennz = zli.field("PoMwstProz");
        try {
            kennz.asCurrency();
        } catch (const RuntimeError&) {
            unknown = true;
        }
    });
    const bool satzFound = !unknown && p.step([&] {
        vat.MwstKennz = zli.field("PoMwstProz").asCurrency();
        vat.BeMwst = ctx_.state().BeMwst;
        vat.MwstProzentErmitteln(ctx_.state().AllgStatusDatum);
    });
    if (satzFound)
        p.step([&] {
            if (line.voPoMwstProzent.isNull() || line.voPoMwstProzent.asCurrency() == vat.MwstProzent)
                return;
            ctx_.MarkVatCorrection(line.objPoNr, line.voPoAbDatum.asDate(), vat.MwstProzent);
        });
    p.step([&] { line.net = zli.field("VoPoBetrag").asCurrency(); });
    if (satzFound)
        p.step([&] { vatAmount = vatOnCent(line.net, vat.MwstSatzAkt); });
    p.step([&] { line.postenText = content::onCharWidth(fieldText(zli.field("PoKurzbezeich")), 12); });

    p.step([&] { frame_.SeitenwechselPruefen(); });
    if (ctx_.PoNrDrucken())
        p.step([&] { frame_.DruckText(Format(static_cast<long long>(line.objPoNr), "00"), mm(9), "GL"); });
    p.step([&] { frame_.DruckText(line.postenText, mm(15), "GL"); });
    p.step([&] { frame_.DruckTextRight(Format(line.net, "#,##0.00"), mm(72), "GL"); });

    p.step([&] {
        const Variant display = ctx_.UnitField("BnMwstAusweis");
        if (display.isNull() || display.asCurrency() != Currency::fromUnits(1))
            ctx_.state().totals.vatNotShown += vatAmount;
    });

    exportColumns(p, line);
}

// The columns that say what the SAP file got for the line; without a key
// of the unit to write it under, the line just ends.
void ChargeLinePrinter::exportColumns(Procedure& p, const Line& line)
{
    ExportColumnsValues columns;
    p.step([&] { columns = ctx_.ExportColumns(line.objPoNr, line.voPoMwstProzent); });
    if (columns.unitKeyPresent) {
        p.step([&] { frame_.DruckTextRight(std::to_string(line.objPoNr), mm(5), "GL"); });
        p.step([&] { frame_.DruckTextRight(codeText(columns.persnr), mm(98), "GL"); });
        p.step([&] { frame_.DruckTextRight(codeText(columns.lohncode), mm(115), "GL"); });
        p.step([&] {
            frame_.DruckTextRight(content::deductionMonthText(ctx_.ObjField("ObjRdStatusDatum").asDate()),
                                   mm(140), "GL");
        });
        p.step([&] {
            const bool active = isTrueFlag(columns.aktpas);
            frame_.DruckTextRight(active ? "aktiv" : "passiv", mm(160), "GL");
        });
        p.step([&] { frame_.DruckTextRight(columns.written ? "ja" : "nein", mm(185)); });
    } else {
        p.step([&] { frame_.DruckText("", mm(0)); });
    }
}

} // namespace zelsap
