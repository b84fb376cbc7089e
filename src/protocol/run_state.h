#pragma once
// The state one export run keeps between its procedures and the print
// procedures of its protocol: the keys of the object and unit being
// processed, the period and its VAT slice, the counters, the flags the
// protocol header reads, and what the page frame, the unit block, the
// charge lines and the totals share while they print.
#include "values/currency.h"
#include "values/date.h"
#include "protocol/header_source.h"
#include "protocol/run_context.h"

#include <cstdint>
#include <string>

namespace zelsap {

struct RunState {
    PeriodOption mode = PeriodOption::Standard;
    // The object being processed and printed (5 characters).
    std::string ObjNrText = "00000";
    std::string BeNrText = "0000";
    std::string BnNrText = "00";
    Currency BeMwst;
    std::string BeMwstText;
    std::string BnNameText;

    Date PeriodeVon;
    Date PeriodeBis;
    Date TeilperiodeVon;
    Date TeilperiodeBis;
    Date ObjStatusDate;
    Date AllgStatusDatum;
    std::string AuswahlText;

    std::int32_t VonBeNr = 0;
    std::int32_t BisBeNr = 9999;
    // Placement numbers for items the object does not list; 32 bit, so a
    // long run cannot overflow.
    std::int32_t PlazierungZaehler = 30;

    std::int32_t UnitCounter = 0;          // units of the run
    std::int32_t ObjUnitCounter = 0;       // units of the object
    std::int32_t PrintedUnitCounter = 0; // units printed (lblAnzEinzelBe)
    std::int32_t ObjZaehler = 0;         // objects with at least one unit

    bool runObjSummen = false;   // header: "Fortsetzung Objekt-Summenzeilen"
    bool objSummenVerarb = false;   // shown in the location text of the fold
    bool runUnitLines = false;
    ProtocolTotals totals;

    // --- printing ---
    // When set, the print primitives print nothing and move nothing (units
    // outside the selected range, and everything after a cancel).
    bool gPrintSuppressed = false;
    // Set while the header prints its first line, and by a cancel: the
    // page-break check does nothing while it is set.
    bool gHeadingRunning = false;
    // False until the first page break of a run; the first page needs no NewPage.
    bool gPageBegun = false;
    // Page being printed, counted per object; 16 bit, overflow is error 6.
    std::int16_t gPagesNo = 0;
    // Pages begun in the whole run, for its progress.
    std::int32_t pagesInRun = 0;
    // Lowest CurrentY a line may start at on the current page (mm).
    Currency gPagesLimit;
    // TextHeight("A") of the base font, measured by PrinterInitialisieren.
    Currency gLinesHeight;
    // Scratch: the last measured TextWidth.
    Currency gTextWidth;
    // Left edge of the tenant-number column: TextWidth("Be-Nr") + 0.75.
    Currency gTenantColumn;
    // The line mode that keeps the printer on the line.
    std::string gGL = "GL";

    // The start of printing a run: nothing suppressed, no header running,
    // no page started, page number 0, line mode "GL". The run then calls
    // PrinterInitialisieren and sets the page limit to 260.
    void startPrinting();
};

// The page limit every run prints to.
inline constexpr std::int64_t PagesLimitMm = 260;

} // namespace zelsap
