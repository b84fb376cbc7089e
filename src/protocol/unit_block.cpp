#include "protocol/unit_block.h"

#include "common/error_reporter.h"
#include "values/runtime_error.h"
#include "values/text_kuerzen.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/content_text.h"

#include <limits>

namespace zelsap {

using content::trimmed;
using content::mm;

namespace {

// A unit block never starts below this line.
constexpr double LastUnitStartMm = 240;

void increment(std::int32_t& counter)
{
    if (counter == std::numeric_limits<std::int32_t>::max())
        throwOverflow();
    ++counter;
}

// A name longer than a text field holds (the plausibility check lists it)
// is cut to that many characters before it is fitted: the fitting counts
// characters and millimetres in 16 bits, and only its start fits the line.
constexpr std::size_t NameHighestChars = 255;

std::string nameStart(std::string name)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > NameHighestChars) {
            name.resize(i);
            break;
        }
    return name;
}

// " Tür 12" when a door number is recorded, else nothing.
std::string doorText(const Variant& doorNo)
{
    const std::string door = trimmed(doorNo);
    return door.empty() ? std::string() : " Tür " + door;
}

// Differs only when both values are there: a missing one compares as equal.
bool different(const Variant& a, const Variant& b, bool trim)
{
    if (a.isNull() || b.isNull())
        return false;
    return trim ? trimmed(a) != trimmed(b) : fieldText(a) != fieldText(b);
}

} // namespace

std::string UnitBlock::shippingSql(const std::string& objNrText, const std::string& beNrText,
                                  const std::string& bnNrText)
{
    return "SELECT * FROM Versandadressen WHERE VersandObjNr = " + objNrText + " AND VersandBeNr = "
           + beNrText + " AND VersandBnNr = " + bnNrText;
}

void UnitBlock::BeZinslistendruck()
{
    Procedure p(ctx_.errors(), content::errorLocation(ctx_, "rdn", "BeZinslistendruck"));
    p.step([&] { increment(ctx_.state().UnitCounter); });
    p.step([&] { increment(ctx_.state().ObjUnitCounter); });
    ctx_.state().runUnitLines = false;
    p.step([&] { pageForUnit(); });
    p.step([&] {
        ctx_.ShowSingleUnitCount(ctx_.state().PrintedUnitCounter);
        ctx_.MauszeigerNormal();
    });
    p.step([&] {
        frame_.DruckText("", mm(0));
        frame_.TrennlinieVoll();
    });
    p.step([&] { unitLine(); });
    p.step([&] { unitAddress(); });
    if (ctx_.PrintShippingAddress())
        p.step([&] { shippingAddress(); });
    p.step([&] { frame_.TrennlinieVoll(); });
    p.step([&] { chargeLines(); });
}

void UnitBlock::pageForUnit()
{
    if (frame_.state().gPrintSuppressed)
        return;
    increment(ctx_.state().PrintedUnitCounter);
    PrintSurface& s = frame_.surface();
    if (s.currentY() > LastUnitStartMm)
        s.setCurrentY((frame_.state().gPagesLimit + mm(1)).toDouble());
    frame_.SeitenwechselPruefen();
}

void UnitBlock::unitLine()
{
    PrintSurface& s = frame_.surface();
    const bool bsst = ctx_.bsstMode() == 1;
    frame_.DruckText(ctx_.state().BeNrText, mm(0), "GL");
    frame_.DruckText(ctx_.state().BnNrText, frame_.state().gTenantColumn, "GL");

    frame_.FettAn();
    const double rememberedSize = s.fontSize();
    // The name line is printed larger and a little higher; with output
    // suppressed nothing may move.
    if (!frame_.state().gPrintSuppressed)
        s.setCurrentY(s.currentY() - 0.5);
    s.setFontSize(rememberedSize + 2);

    Procedure p(ctx_.errors(), content::errorLocation(ctx_, "rdn", "BeZinslistendruck"));
    p.step([&] {
        std::string name = nameStart(RTrim(fieldText(ctx_.UnitField("BnName"))) + " "
                                      + RTrim(fieldText(ctx_.UnitField("BnName2"))));
        TextShorter shorter(s);
        shorter.TextKuerzen(name, mm(bsst ? 43 : 63));
        frame_.DruckText(name, mm(bsst ? 57 : 37));
    });
    s.setFontSize(rememberedSize);
    frame_.FettAus();
}

void UnitBlock::unitAddress()
{
    const Variant street = ctx_.UnitField("BeStrasse");
    const Variant location = ctx_.UnitField("BeOrt");
    const Variant postCode = ctx_.UnitField("BePlz");
    const bool other = different(street, ctx_.ObjField("ObjAnschrift"), true)
                        || different(location, ctx_.ObjField("ObjOrt"), true)
                        || different(postCode, ctx_.ObjField("ObjPlz"), false);
    if (!other)
        return;
    frame_.DruckText(trimmed(street) + doorText(ctx_.UnitField("BeTuerNr")) + ", " + fieldText(postCode) + " "
                         + trimmed(location),
                     mm(15));
}

void UnitBlock::shippingAddress()
{
    Recordset vs = ctx_.clientDatabase().openRecordset(
        shippingSql(ctx_.state().ObjNrText, ctx_.state().BeNrText, ctx_.state().BnNrText));
    if (vs.recordCount() == 0)
        return;
    frame_.DruckText("Versandadresse: " + trimmed(vs.field("VersandName")) + ", "
                         + trimmed(vs.field("VersandStrasse")) + doorText(vs.field("VersandTuerNr")) + ", "
                         + fieldText(vs.field("VersandPlz")) + " " + trimmed(vs.field("VersandOrt")),
                     mm(15));
}

void UnitBlock::chargeLines()
{
    ctx_.PeriodeVoSelect();
    Recordset& zli = ctx_.ZliRecordset();
    // The work table holds exactly the lines gathered for this unit; they
    // print whenever there are any (also when only an earlier VAT slice
    // of the period had charges).
    if (zli.recordCount() == 0 || ctx_.Cancel())
        return;
    ctx_.state().runUnitLines = true;
    zli.moveFirst();
    while (!zli.eof()) {
        lines_.BeVorschrZeilendruck();
        zli.moveNext();
        ctx_.DoEvents();
    }
}

} // namespace zelsap
