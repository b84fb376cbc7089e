/*
 * Routes every protocol line through one print surface and the shared run state. DruckText and
 * DruckTextRight print nothing while output is suppressed. SeitenwechselPruefen compares CurrentY
 * with the page limit, starts and counts a new page and prints the header, which reads the header
 * source and stores the tenant column and measured text widths in the run state. BeginObject runs
 * before an object's first check so that the check opens that object's page 1.
 */
#include "protocol/page_frame.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/runtime_error.h"

#include <limits>

namespace zelsap {

namespace {

bool hatText(const Variant& value) { return !Trim(fieldText(value)).empty(); }

// "A-" before the postcode when the client has a country code.
std::string postCodeLocation(const ClientHeaderData& m)
{
    // The country code and hyphen appear only when the code has text; then come the postcode, a
    // space and the place.
    std::string nation = hatText(m.MandNation) ? fieldText(m.MandNation) + "-" : std::string();
    return nation + fieldText(m.MandPlz) + " " + fieldText(m.MandOrt);
}

Currency mm(std::int64_t value) { return Currency::fromUnits(value); }

} // namespace

PageFrame::PageFrame(PrintSurface& surface, RunState& state, const ProtocolHeaderSource& header)
    : surface_(surface), state_(state), header_(header), today_([] { return Date::today(); })
{
}

void PageFrame::DruckText(const std::string& text, std::optional<Currency> x,
                          const std::string& linesMode)
{
    if (state_.gPrintSuppressed)
        return;
    // Without x the text continues at the current X.
    if (x)
        surface_.setCurrentX(x->toDouble());
    surface_.print(text, linesMode == "GL" ? PrintSurface::LineEnd::StayOnLine
                                             : PrintSurface::LineEnd::EndLine);
}

void PageFrame::DruckTextRight(const std::string& text, Currency rightMargin,
                                const std::string& linesMode)
{
    // Measured even while suppressed: the width is the shared scratch value.
    const Currency x = rightMargin - TextWidth(text);
    // With margin 185 and a measured width of 20, the text starts at 165.
    DruckText(text, x, linesMode);
}

Currency PageFrame::TextWidth(const std::string& text)
{
    state_.gTextWidth = Currency::fromDouble(surface_.textWidth(text));
    return state_.gTextWidth;
}

void PageFrame::FettAn() { surface_.setFontBold(true); }

void PageFrame::FettAus() { surface_.setFontBold(false); }

void PageFrame::DruckPosAnfang()
{
    if (state_.gPrintSuppressed)
        return;
    surface_.setCurrentX(0);
    surface_.setCurrentY(0);
}

void PageFrame::SeitenwechselPruefen()
{
    // The heading flag keeps a check made while the header prints from starting another page.
    if (state_.gPrintSuppressed || state_.gHeadingRunning)
        return;
    if (!(surface_.currentY() > state_.gPagesLimit.toDouble()))
        return;
    // Only the run's first break skips newPage and just marks the page begun. Every later break
    // calls newPage, including each later object's page 1, because BeginObject leaves the flag
    // set.
    if (state_.gPageBegun)
        surface_.newPage();
    else
        state_.gPageBegun = true;
    DruckPosAnfang();
    // The check comes before the increment, so the 16-bit page number never wraps; pagesInRun
    // keeps counting across objects.
    if (state_.gPagesNo == std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    ++state_.gPagesNo;
    ++state_.pagesInRun;
    Ueberschriften();
}

void PageFrame::BeginObject()
{
    state_.gPagesNo = 0;
    surface_.setCurrentY((state_.gPagesLimit + mm(1)).toDouble());
}

void PageFrame::trennlinie(int x1, int x2)
{
    if (state_.gPrintSuppressed)
        return;
    double y = surface_.currentY() + 1;
    surface_.line(x1, x2, y);
    surface_.setCurrentY(surface_.currentY() + 1);
}

void PageFrame::TrennlinieVoll() { trennlinie(0, 185); }
void PageFrame::TrennlinieText() { trennlinie(15, 185); }
void PageFrame::TrennlinieBetraege() { trennlinie(15, 132); }
void PageFrame::TrennlinieMitte() { trennlinie(52, 132); }
void PageFrame::TrennlinieRechts() { trennlinie(155, 185); }

void PageFrame::Ueberschriften()
{
    // Every header starts without underline; objectLine switches it on only around the address.
    surface_.setFontUnderline(false);
    state_.gHeadingRunning = true;

    const bool duplicate = header_.invoiceDuplicate();
    const std::string title = titleWithPeriod(duplicate);
    const ObjectHeaderData object = header_.object();

    FettAn();
    const double rememberedSize = surface_.fontSize();
    // The title prints bold and 3 larger, and the remembered size is restored before the date.
    surface_.setFontSize(rememberedSize + 3);
    DruckText(title, mm(0), state_.gGL);
    FettAus();
    surface_.setFontSize(rememberedSize);

    surface_.setCurrentY(surface_.currentY() + 1);
    DruckText("Datum: " + Format(today_()), mm(132), state_.gGL);
    state_.gHeadingRunning = false;
    DruckTextRight("Seite:  " + std::to_string(state_.gPagesNo), mm(185));
    DruckText("");
    DruckText("");

    if (duplicate)
        RechnungsKopf();
    else
        MandantKopf();
    DruckText("");
    DruckText("");

    objectLine(object);
    DruckText("");
    DruckText("");

    SpaltenKopf();

    // Object sum lines take precedence when both flags are set.
    const char* continuation = state_.runObjSummen ? "Fortsetzung Objekt-Summenzeilen"
                              : state_.runUnitLines   ? "Fortsetzung Be-Zeilen"
                                                           : nullptr;
    if (continuation) {
        DruckText("");
        DruckText(continuation, mm(15));
        DruckText("");
    }
}

std::string PageFrame::titleWithPeriod(bool duplicate) const
{
    std::string title = duplicate ? "RECHNUNGSDUPLIKAT" : ProtocolTitle;
    // A trial run puts PROBELAUF before either title, e.g. "PROBELAUF  RECHNUNGSDUPLIKAT  per
    // mm.yyyy" for the standard option.
    if (header_.trialRun())
        title = "PROBELAUF  " + title;
    switch (header_.periodOption()) {
    case PeriodOption::Standard: return title + "  per  " + Format(header_.periodeBis(), "mm.yyyy");
    case PeriodOption::MonthSelection:
        return title + "  per Monatsauswahl " + Format(header_.periodeBis(), "mm.yyyy");
    case PeriodOption::PeriodRange:
        return title + "    " + Format(header_.periodeVon(), "mm.yyyy") + " - "
            + Format(header_.periodeBis(), "mm.yyyy");
    }
    // Reached only for a value outside the three options.
    return title;
}

void PageFrame::objectLine(const ObjectHeaderData& object)
{
    const std::string address = RTrim(fieldText(object.ObjAnschrift));
    const std::string location = RTrim(fieldText(object.ObjOrt));
    // The label is measured before printing, so the address starts 4 after the label's right edge.
    const Currency width = TextWidth("Liegenschaft:");
    DruckText("Liegenschaft:", mm(0), state_.gGL);
    FettAn();
    surface_.setFontUnderline(true);
    const double rememberedSize = surface_.fontSize();
    // The address is raised by 1 and printed underlined, bold and 2 larger. Underline and size are
    // reset before the object number, which ends the line still in bold.
    surface_.setCurrentY(surface_.currentY() - 1);
    surface_.setFontSize(rememberedSize + 2);
    DruckText(address + "," + "  " + fieldText(object.ObjPlz) + " " + location, width + mm(4), state_.gGL);
    surface_.setFontUnderline(false);
    surface_.setFontSize(rememberedSize);
    DruckTextRight("Objekt-Nr:  " + state_.ObjNrText, mm(185));
    FettAus();
}

void PageFrame::MandantKopf()
{
    const ClientHeaderData m = header_.client();
    DruckText(fieldText(m.MandName), mm(0));
    DruckText(fieldText(m.MandName2), mm(0));
    // Name 2 always gets a line, even when empty; name 3 only when it has text.
    if (hatText(m.MandName3))
        DruckText(fieldText(m.MandName3), mm(0));
    DruckText("");
    DruckText(fieldText(m.MandAnschrift), mm(0));
    DruckText(postCodeLocation(m), mm(0));
}

void PageFrame::RechnungsKopf()
{
    const ObjectHeaderData o = header_.object();
    const ClientHeaderData m = header_.client();
    // ObjRepost is not among the four tested fields; it prints only beside Objreort.
    const bool withoutInvoiceAddress = o.ObjUID.isNull() && o.Objrename.isNull()
                                      && o.Objrestr.isNull() && o.Objreort.isNull();
    // With no invoice address, the client block stands at 5 on the left. Otherwise it is
    // right-aligned at 175 opposite the invoice address, whose part of each row prints first.
    auto clientColumn = [&](const std::string& text) {
        if (withoutInvoiceAddress)
            DruckText(text, mm(5));
        else
            DruckTextRight(text, mm(175));
    };

    state_.gHeadingRunning = false;

    if (hatText(o.Objrename))
        DruckText(fieldText(o.Objrename), mm(0), state_.gGL);
    clientColumn(fieldText(m.MandName));

    if (hatText(o.Objrestr))
        DruckText(fieldText(o.Objrestr), mm(0), state_.gGL);
    // A blank name still prints a row, so the client rows keep their count beside the
    // invoice-address rows.
    clientColumn(hatText(m.MandName2) ? fieldText(m.MandName2) : std::string());

    if (hatText(o.Objreort))
        DruckText(fieldText(o.ObjRepost) + " " + fieldText(o.Objreort), mm(0), state_.gGL);
    clientColumn(hatText(m.MandName3) ? fieldText(m.MandName3) : std::string());

    if (hatText(o.ObjUID))
        DruckText("UID: " + fieldText(o.ObjUID), mm(0), state_.gGL);
    clientColumn(fieldText(m.MandAnschrift));

    clientColumn(postCodeLocation(m));
}

void PageFrame::SpaltenKopf()
{
    // The tenant column starts a fixed raw offset after the measured width of "Be-Nr" and is kept
    // in the run state for later lines.
    state_.gTenantColumn = TextWidth("Be-Nr") + Currency::fromRaw(7500);

    DruckText("Be-Nr", mm(0), state_.gGL);
    DruckText("Bn", state_.gTenantColumn, state_.gGL);
    // bsstMode 1 chooses the longer location label; any other value chooses the short one.
    DruckText(header_.bsstMode() == 1 ? "Block/Stiege/Stock/Tür" : "Tür", mm(15));

    DruckText("PostenNr", mm(0), state_.gGL);
    DruckText("Postenbezeichnung", mm(15), state_.gGL);
    DruckTextRight("Netto", mm(72), state_.gGL);
    DruckTextRight("Personalnr", mm(98), state_.gGL);
    DruckTextRight("SAP-Nr", mm(115), state_.gGL);
    DruckTextRight("Abzugsmonat", mm(140), state_.gGL);
    DruckTextRight("aktiv/passiv", mm(160), state_.gGL);
    DruckTextRight("exportiert", mm(185));
}

} // namespace zelsap
