#include "protocol/unit_block.h"

#include "common/error_reporter.h"
#include "values/runtime_error.h"
#include "values/text_kuerzen.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

#include <limits>

namespace zelsap {

using inhalt::getrimmt;
using inhalt::mm;

namespace {

// A unit block never starts below this line.
constexpr double LastUnitStartMm = 240;

void hochzaehlen(std::int32_t& zaehler)
{
    if (zaehler == std::numeric_limits<std::int32_t>::max())
        throwOverflow();
    ++zaehler;
}

// A name longer than a text field holds (the plausibility check lists it)
// is cut to that many characters before it is fitted: the fitting counts
// characters and millimetres in 16 bits, and only its start fits the line.
constexpr std::size_t NameHighestChars = 255;

std::string nameAnfang(std::string name)
{
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++zeichen > NameHighestChars) {
            name.resize(i);
            break;
        }
    return name;
}

// " Tür 12" when a door number is recorded, else nothing.
std::string tuerText(const Variant& tuerNr)
{
    const std::string tuer = getrimmt(tuerNr);
    return tuer.empty() ? std::string() : " Tür " + tuer;
}

// Differs only when both values are there: a missing one compares as equal.
bool verschieden(const Variant& a, const Variant& b, bool trimmen)
{
    if (a.isNull() || b.isNull())
        return false;
    return trimmen ? getrimmt(a) != getrimmt(b) : fieldText(a) != fieldText(b);
}

} // namespace

std::string UnitBlock::versandSql(const std::string& objNrText, const std::string& beNrText,
                                  const std::string& bnNrText)
{
    return "SELECT * FROM Versandadressen WHERE VersandObjNr = " + objNrText + " AND VersandBeNr = "
           + beNrText + " AND VersandBnNr = " + bnNrText;
}

void UnitBlock::BeZinslistendruck()
{
    Procedure p(ctx_.errors(), inhalt::fehlerOrt(ctx_, "rdn", "BeZinslistendruck"));
    p.step([&] { hochzaehlen(ctx_.state().UnitCounter); });
    p.step([&] { hochzaehlen(ctx_.state().ObjUnitCounter); });
    ctx_.state().beZeilenLaufen = false;
    p.step([&] { seiteFuerEinheit(); });
    p.step([&] {
        ctx_.ShowSingleUnitCount(ctx_.state().PrintedUnitCounter);
        ctx_.MauszeigerNormal();
    });
    p.step([&] {
        frame_.DruckText("", mm(0));
        frame_.TrennlinieVoll();
    });
    p.step([&] { einheitZeile(); });
    p.step([&] { einheitAnschrift(); });
    if (ctx_.PrintShippingAddress())
        p.step([&] { versandAnschrift(); });
    p.step([&] { frame_.TrennlinieVoll(); });
    p.step([&] { vorschreibungsZeilen(); });
}

void UnitBlock::seiteFuerEinheit()
{
    if (frame_.state().gDruckUnterdrueckt)
        return;
    hochzaehlen(ctx_.state().PrintedUnitCounter);
    PrintSurface& s = frame_.surface();
    if (s.currentY() > LastUnitStartMm)
        s.setCurrentY((frame_.state().gSeitenLimit + mm(1)).toDouble());
    frame_.SeitenwechselPruefen();
}

void UnitBlock::einheitZeile()
{
    PrintSurface& s = frame_.surface();
    const bool bsst = ctx_.bsstModus() == 1;
    frame_.DruckText(ctx_.state().BeNrText, mm(0), "GL");
    frame_.DruckText(ctx_.state().BnNrText, frame_.state().gBnSpalte, "GL");

    frame_.FettAn();
    const double gemerkteGroesse = s.fontSize();
    // The name line is printed larger and a little higher; with output
    // suppressed nothing may move.
    if (!frame_.state().gDruckUnterdrueckt)
        s.setCurrentY(s.currentY() - 0.5);
    s.setFontSize(gemerkteGroesse + 2);

    Procedure p(ctx_.errors(), inhalt::fehlerOrt(ctx_, "rdn", "BeZinslistendruck"));
    p.step([&] {
        std::string name = nameAnfang(RTrim(fieldText(ctx_.UnitField("BnName"))) + " "
                                      + RTrim(fieldText(ctx_.UnitField("BnName2"))));
        TextShorter kuerzer(s);
        kuerzer.TextKuerzen(name, mm(bsst ? 43 : 63));
        frame_.DruckText(name, mm(bsst ? 57 : 37));
    });
    s.setFontSize(gemerkteGroesse);
    frame_.FettAus();
}

void UnitBlock::einheitAnschrift()
{
    const Variant strasse = ctx_.UnitField("BeStrasse");
    const Variant ort = ctx_.UnitField("BeOrt");
    const Variant plz = ctx_.UnitField("BePlz");
    const bool anders = verschieden(strasse, ctx_.ObjField("ObjAnschrift"), true)
                        || verschieden(ort, ctx_.ObjField("ObjOrt"), true)
                        || verschieden(plz, ctx_.ObjField("ObjPlz"), false);
    if (!anders)
        return;
    frame_.DruckText(getrimmt(strasse) + tuerText(ctx_.UnitField("BeTuerNr")) + ", " + fieldText(plz) + " "
                         + getrimmt(ort),
                     mm(15));
}

void UnitBlock::versandAnschrift()
{
    Recordset vs = ctx_.clientDatabase().openRecordset(
        versandSql(ctx_.state().ObjNrText, ctx_.state().BeNrText, ctx_.state().BnNrText));
    if (vs.recordCount() == 0)
        return;
    frame_.DruckText("Versandadresse: " + getrimmt(vs.field("VersandName")) + ", "
                         + getrimmt(vs.field("VersandStrasse")) + tuerText(vs.field("VersandTuerNr")) + ", "
                         + fieldText(vs.field("VersandPlz")) + " " + getrimmt(vs.field("VersandOrt")),
                     mm(15));
}

void UnitBlock::vorschreibungsZeilen()
{
    ctx_.PeriodeVoSelect();
    Recordset& zli = ctx_.ZliRecordset();
    // The work table holds exactly the lines gathered for this unit; they
    // print whenever there are any (also when only an earlier VAT slice
    // of the period had charges).
    if (zli.recordCount() == 0 || ctx_.Cancel())
        return;
    ctx_.state().beZeilenLaufen = true;
    zli.moveFirst();
    while (!zli.eof()) {
        zeilen_.BeVorschrZeilendruck();
        zli.moveNext();
        ctx_.DoEvents();
    }
}

} // namespace zelsap
