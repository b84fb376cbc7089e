// Switching the export form into run mode and back, and the cancel button
// that acts during a run.
#include "export/frm_zelsap.h"

#include "protocol/printer_selection.h"

namespace zelsap {

void FrmZelsap::VerarbeitungStart()
{
    SharedState& s = u_.state;
    ExportFormView& v = u_.view;
    s.gLaeuft = true;
    for (const Steuerelement c : {Steuerelement::cmdPoStamm, Steuerelement::cmdMandStamm, Steuerelement::cmdObjAusw,
                                  Steuerelement::cmdBeAusw, Steuerelement::cmdHilfe, Steuerelement::cmdOK,
                                  Steuerelement::cmdBeenden})
        v.setVisible(c, false);
    v.setEnabled(Steuerelement::cmdOK, false);
    v.setVisible(Steuerelement::picLatsch, true);
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Dunkelblau, farbe::Weiss);
    v.setCaption(Steuerelement::lblDruckLaeuft, "                  Verarbeitung läuft");
    v.refresh(Steuerelement::picLatsch);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, true);
    v.setDefault(Steuerelement::cmdDruckenAbbrechen);
    v.setFocus(Steuerelement::cmdDruckenAbbrechen);

    lauf_.startPrinting();
    PrinterInitialisieren(u_.drucker, lauf_, u_.fonts, reporter_, variante_.programm());
    s.gAbbruch = false;
    lauf_.BeZaehler = 0;
    lauf_.gSeitenNr = 0;
    lauf_.gSeitenLimit = Currency::fromUnits(SeitenLimitMm);
}

void FrmZelsap::VerarbeitungEnde()
{
    SharedState& s = u_.state;
    ExportFormView& v = u_.view;
    for (const Steuerelement c : {Steuerelement::cmdHilfe, Steuerelement::cmdPoStamm, Steuerelement::cmdMandStamm,
                                  Steuerelement::cmdObjAusw, Steuerelement::cmdBeAusw, Steuerelement::cmdBeenden})
        v.setVisible(c, true);
    v.setVisible(Steuerelement::picLatsch, false);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, false);
    v.setVisible(Steuerelement::cmdOK, true);
    v.setEnabled(Steuerelement::cmdOK, true);
    v.setDefault(Steuerelement::cmdOK);
    // A run stopped by a failed write has reported that failure.
    if (s.gAbbruch && !reporter_.stoppingError())
        u_.messages.show("Verarbeitung durch Anwender abgebrochen");
    DruckEnde();
    s.gLaeuft = false;
}

void FrmZelsap::DruckEnde()
{
    Procedure p(reporter_, ort("DruckEnde"));
    p.step([&] { u_.drucker.endDoc(); });
}

void FrmZelsap::AbgebrochenVermerken()
{
    // A line, the mark and what it means; on a page of its own when the
    // page has no room for them.
    constexpr double VermerkHoeheMm = 20;
    Procedure p(reporter_, ort("cmdDruckenAbbrechen_Click"));
    p.step([&] {
        PrintSurface& d = u_.drucker;
        const bool seiteBegonnen = lauf_.gSeitenNr > 0;
        if (seiteBegonnen && d.currentY() + VermerkHoeheMm > lauf_.gSeitenLimit.toDouble())
            d.newPage();
        if (!seiteBegonnen || d.currentY() + VermerkHoeheMm > lauf_.gSeitenLimit.toDouble())
            d.setCurrentY(0);
        d.setCurrentX(0);
        d.print("", PrintSurface::LineEnd::EndLine);
        d.setFontBold(true);
        d.print("ABGEBROCHEN", PrintSurface::LineEnd::EndLine);
        d.setFontBold(false);
        d.print("Verarbeitung durch Anwender abgebrochen. Die SAP-Datei zu diesem Protokoll enthält nur die "
                    "Sätze bis hierher (" + std::to_string(sapExport_->bilanz().saetze) + ").",
                PrintSurface::LineEnd::EndLine);
    });
}

void FrmZelsap::SchreibfehlerAbbruch()
{
    // As a cancel answered "Ja", without the question: the printed document
    // is discarded and the loops end at their next test.
    SharedState& s = u_.state;
    s.gAbbruch = true;
    s.gObjEnde = true;
    lauf_.gUeberschriftLaeuft = true;
    lauf_.gDruckUnterdrueckt = true;
    Procedure p(reporter_, ort("cmdOK_Click"));
    p.step([&] { u_.drucker.killDoc(); });
    if (s.gLaeuft)
        VerarbeitungEnde();
}

void FrmZelsap::abbruchVollziehen()
{
    if (!abbruchOffen_)
        return;
    abbruchOffen_ = false;
    // A failed write has stopped the run and discarded the protocol already.
    if (reporter_.stoppingError())
        return;
    SharedState& s = u_.state;
    lauf_.gUeberschriftLaeuft = true;
    // A protocol file is kept with the records so far; a printer gets
    // nothing of a run whose printing was cancelled.
    if (!u_.drucker.outputFile().empty()) {
        AbgebrochenVermerken();
    } else {
        Procedure p(reporter_, ort("cmdDruckenAbbrechen_Click"));
        p.step([&] { u_.drucker.killDoc(); });
    }
    lauf_.gDruckUnterdrueckt = true;
    s.gObjEnde = true;
    VerarbeitungEnde();
}

void FrmZelsap::cmdDruckenAbbrechen_Click()
{
    SharedState& s = u_.state;
    if (!s.gLaeuft)
        return;
    ExportFormView& v = u_.view;
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, false);
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Grau, farbe::Hellgrau);
    v.setCaption(Steuerelement::lblDruckLaeuft, "                Verarbeitung angehalten");
    CancelDialog dialog(s);
    u_.abbruchDialog.zeigen(dialog);
    if (s.gAbbruch) {
        // The unit under way is printed to its end before the run stops
        // (abbruchVollziehen): its records are in the file already, and the
        // protocol kept with them must show every one.
        abbruchOffen_ = true;
        return;
    }
    v.setCaption(Steuerelement::lblDruckLaeuft, "                   Verarbeitung läuft");
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Dunkelblau, farbe::Weiss);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, true);
    v.setFocus(Steuerelement::cmdDruckenAbbrechen);
}

} // namespace zelsap
