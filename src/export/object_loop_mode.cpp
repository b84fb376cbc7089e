// The beginning and end of a run's objects, and how a cancel or a failed
// write ends them.
#include "export/object_loop.h"

#include "component/shared_state.h"
#include "export/form_variant.h"
#include "export/run_display.h"
#include "export/run_records.h"
#include "export/run_reporter.h"
#include "export/sap_export.h"
#include "protocol/print_surface.h"
#include "protocol/printer_selection.h"
#include "protocol/run_state.h"
#include "ui/message_box.h"

namespace zelsap {

void ObjectLoop::VerarbeitungStart()
{
    SharedState& s = u_.state;
    s.gLaeuft = true;
    u_.display.runStarts();

    r_.run.startPrinting();
    PrinterInitialisieren(u_.printer, r_.run, u_.fonts, reporter_, variant_.program());
    s.gAbbruch = false;
    r_.run.UnitCounter = 0;
    r_.run.gPagesNo = 0;
    r_.run.gPagesLimit = Currency::fromUnits(PagesLimitMm);
}

void ObjectLoop::VerarbeitungEnde()
{
    SharedState& s = u_.state;
    u_.display.runEnds();
    // A run stopped by a failed write has reported that failure.
    if (s.gAbbruch && !reporter_.stoppingError())
        u_.messages.show("Verarbeitung durch Anwender abgebrochen");
    DruckEnde();
    s.gLaeuft = false;
}

void ObjectLoop::DruckEnde()
{
    Procedure p(reporter_, variant_.location("DruckEnde"));
    p.step([&] { u_.printer.endDoc(); });
}

void ObjectLoop::NoteCancelled()
{
    // A line, the mark and what it means; on a page of its own when the
    // page has no room for them.
    constexpr double NoteHeightMm = 20;
    Procedure p(reporter_, variant_.location("cmdDruckenAbbrechen_Click"));
    p.step([&] {
        PrintSurface& d = u_.printer;
        const bool pageBegun = r_.run.gPagesNo > 0;
        if (pageBegun && d.currentY() + NoteHeightMm > r_.run.gPagesLimit.toDouble())
            d.newPage();
        if (!pageBegun || d.currentY() + NoteHeightMm > r_.run.gPagesLimit.toDouble())
            d.setCurrentY(0);
        d.setCurrentX(0);
        d.print("", PrintSurface::LineEnd::EndLine);
        d.setFontBold(true);
        d.print("ABGEBROCHEN", PrintSurface::LineEnd::EndLine);
        d.setFontBold(false);
        d.print("Verarbeitung durch Anwender abgebrochen. Die SAP-Datei zu diesem Protokoll enthält nur die "
                    "Sätze bis hierher (" + std::to_string(r_.sapExport->balance().records) + ").",
                PrintSurface::LineEnd::EndLine);
    });
}

void ObjectLoop::WriteErrorCancel()
{
    // As a cancel answered "Ja", without the question: the printed document
    // is discarded and the loops end at their next test.
    SharedState& s = u_.state;
    s.gAbbruch = true;
    s.gObjEnde = true;
    r_.run.gHeadingRunning = true;
    r_.run.gPrintSuppressed = true;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    p.step([&] { u_.printer.killDoc(); });
    if (s.gLaeuft)
        VerarbeitungEnde();
}

void ObjectLoop::cancel()
{
    if (!u_.state.gLaeuft)
        return;
    // The unit under way is printed to its end before the run stops
    // (completeCancel): its records are in the file already, and the
    // protocol kept with them must show every one.
    u_.state.gAbbruch = true;
    cancelOpen_ = true;
}

void ObjectLoop::completeCancel()
{
    if (!cancelOpen_)
        return;
    cancelOpen_ = false;
    // A failed write has stopped the run and discarded the protocol already.
    if (reporter_.stoppingError())
        return;
    SharedState& s = u_.state;
    r_.run.gHeadingRunning = true;
    // A protocol file is kept with the records so far; a printer gets
    // nothing of a run whose printing was cancelled.
    if (!u_.printer.outputFile().empty()) {
        NoteCancelled();
    } else {
        Procedure p(reporter_, variant_.location("cmdDruckenAbbrechen_Click"));
        p.step([&] { u_.printer.killDoc(); });
    }
    r_.run.gPrintSuppressed = true;
    s.gObjEnde = true;
    VerarbeitungEnde();
}

} // namespace zelsap
