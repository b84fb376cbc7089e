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
                          const std::string& zeilenModus)
{
    if (state_.gDruckUnterdrueckt)
        return;
    if (x)
        surface_.setCurrentX(x->toDouble());
    surface_.print(text, zeilenModus == "GL" ? PrintSurface::LineEnd::StayOnLine
                                             : PrintSurface::LineEnd::EndLine);
}

void PageFrame::DruckTextRight(const std::string& text, Currency rechterRand,
                                const std::string& zeilenModus)
{
    // Measured even while suppressed: the width is the shared scratch value.
    const Currency x = rechterRand - TextWidth(text);
    DruckText(text, x, zeilenModus);
}

Currency PageFrame::TextWidth(const std::string& text)
{
    state_.gTextBreite = Currency::fromDouble(surface_.textWidth(text));
    return state_.gTextBreite;
}

void PageFrame::FettAn() { surface_.setFontBold(true); }

void PageFrame::FettAus() { surface_.setFontBold(false); }

void PageFrame::DruckPosAnfang()
{
    if (state_.gDruckUnterdrueckt)
        return;
    surface_.setCurrentX(0);
    surface_.setCurrentY(0);
}

void PageFrame::SeitenwechselPruefen()
{
    if (state_.gDruckUnterdrueckt || state_.gUeberschriftLaeuft)
        return;
    if (!(surface_.currentY() > state_.gSeitenLimit.toDouble()))
        return;
    if (state_.gSeiteBegonnen)
        surface_.newPage();
    else
        state_.gSeiteBegonnen = true;
    DruckPosAnfang();
    if (state_.gSeitenNr == std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    ++state_.gSeitenNr;
    ++state_.seitenImLauf;
    Ueberschriften();
}

void PageFrame::BeginObject()
{
    state_.gSeitenNr = 0;
    surface_.setCurrentY((state_.gSeitenLimit + mm(1)).toDouble());
}

void PageFrame::trennlinie(int x1, int x2)
{
    if (state_.gDruckUnterdrueckt)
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
    surface_.setFontUnderline(false);
    state_.gUeberschriftLaeuft = true;

    const bool duplikat = header_.invoiceDuplicate();
    const std::string titel = titleWithPeriod(duplikat);
    const ObjectHeaderData objekt = header_.objekt();

    FettAn();
    const double gemerkteGroesse = surface_.fontSize();
    surface_.setFontSize(gemerkteGroesse + 3);
    DruckText(titel, mm(0), state_.gGL);
    FettAus();
    surface_.setFontSize(gemerkteGroesse);

    surface_.setCurrentY(surface_.currentY() + 1);
    DruckText("Datum: " + Format(today_()), mm(132), state_.gGL);
    state_.gUeberschriftLaeuft = false;
    DruckTextRight("Seite:  " + std::to_string(state_.gSeitenNr), mm(185));
    DruckText("");
    DruckText("");

    if (duplikat)
        RechnungsKopf();
    else
        MandantKopf();
    DruckText("");
    DruckText("");

    objectLine(objekt);
    DruckText("");
    DruckText("");

    SpaltenKopf();

    const char* fortsetzung = state_.objSummenLaufen ? "Fortsetzung Objekt-Summenzeilen"
                              : state_.beZeilenLaufen   ? "Fortsetzung Be-Zeilen"
                                                           : nullptr;
    if (fortsetzung) {
        DruckText("");
        DruckText(fortsetzung, mm(15));
        DruckText("");
    }
}

std::string PageFrame::titleWithPeriod(bool duplikat) const
{
    std::string titel = duplikat ? "RECHNUNGSDUPLIKAT" : ProtocolTitle;
    if (header_.probelauf())
        titel = "PROBELAUF  " + titel;
    switch (header_.periodOption()) {
    case PeriodOption::Standard: return titel + "  per  " + Format(header_.periodeBis(), "mm.yyyy");
    case PeriodOption::MonthSelection:
        return titel + "  per Monatsauswahl " + Format(header_.periodeBis(), "mm.yyyy");
    case PeriodOption::PeriodRange:
        return titel + "    " + Format(header_.periodeVon(), "mm.yyyy") + " - "
            + Format(header_.periodeBis(), "mm.yyyy");
    }
    return titel;
}

void PageFrame::objectLine(const ObjectHeaderData& objekt)
{
    const std::string anschrift = RTrim(fieldText(objekt.ObjAnschrift));
    const std::string ort = RTrim(fieldText(objekt.ObjOrt));
    const Currency breite = TextWidth("Liegenschaft:");
    DruckText("Liegenschaft:", mm(0), state_.gGL);
    FettAn();
    surface_.setFontUnderline(true);
    const double gemerkteGroesse = surface_.fontSize();
    surface_.setCurrentY(surface_.currentY() - 1);
    surface_.setFontSize(gemerkteGroesse + 2);
    DruckText(anschrift + "," + "  " + fieldText(objekt.ObjPlz) + " " + ort, breite + mm(4), state_.gGL);
    surface_.setFontUnderline(false);
    surface_.setFontSize(gemerkteGroesse);
    DruckTextRight("Objekt-Nr:  " + state_.ObjNrText, mm(185));
    FettAus();
}

void PageFrame::MandantKopf()
{
    const ClientHeaderData m = header_.mandant();
    DruckText(fieldText(m.MandName), mm(0));
    DruckText(fieldText(m.MandName2), mm(0));
    if (hatText(m.MandName3))
        DruckText(fieldText(m.MandName3), mm(0));
    DruckText("");
    DruckText(fieldText(m.MandAnschrift), mm(0));
    DruckText(postCodeLocation(m), mm(0));
}

void PageFrame::RechnungsKopf()
{
    const ObjectHeaderData o = header_.objekt();
    const ClientHeaderData m = header_.mandant();
    const bool ohneRechnungsAdresse = o.ObjUID.isNull() && o.Objrename.isNull()
                                      && o.Objrestr.isNull() && o.Objreort.isNull();
    auto mandantSpalte = [&](const std::string& text) {
        if (ohneRechnungsAdresse)
            DruckText(text, mm(5));
        else
            DruckTextRight(text, mm(175));
    };

    state_.gUeberschriftLaeuft = false;

    if (hatText(o.Objrename))
        DruckText(fieldText(o.Objrename), mm(0), state_.gGL);
    mandantSpalte(fieldText(m.MandName));

    if (hatText(o.Objrestr))
        DruckText(fieldText(o.Objrestr), mm(0), state_.gGL);
    mandantSpalte(hatText(m.MandName2) ? fieldText(m.MandName2) : std::string());

    if (hatText(o.Objreort))
        DruckText(fieldText(o.ObjRepost) + " " + fieldText(o.Objreort), mm(0), state_.gGL);
    mandantSpalte(hatText(m.MandName3) ? fieldText(m.MandName3) : std::string());

    if (hatText(o.ObjUID))
        DruckText("UID: " + fieldText(o.ObjUID), mm(0), state_.gGL);
    mandantSpalte(fieldText(m.MandAnschrift));

    mandantSpalte(postCodeLocation(m));
}

void PageFrame::SpaltenKopf()
{
    state_.gBnSpalte = TextWidth("Be-Nr") + Currency::fromRaw(7500);

    DruckText("Be-Nr", mm(0), state_.gGL);
    DruckText("Bn", state_.gBnSpalte, state_.gGL);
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
