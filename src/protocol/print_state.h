#pragma once
// The print state the module keeps for a whole run: what the page frame,
// the unit block, the charge lines and the totals share.
#include "values/currency.h"

#include <cstdint>
#include <string>

namespace zelsap {

struct PrintState {
    // When set, the print primitives print nothing and move nothing (units
    // outside the selected range, and everything after a cancel).
    bool gDruckUnterdrueckt = false;
    // Set while the header prints its first line, and by a cancel: the
    // page-break check does nothing while it is set.
    bool gUeberschriftLaeuft = false;
    // False until the first page break of a run; the first page needs no NewPage.
    bool gSeiteBegonnen = false;
    // Page being printed, counted per object; 16 bit, overflow is error 6.
    std::int16_t gSeitenNr = 0;
    // Pages begun in the whole run, for its progress.
    std::int32_t seitenImLauf = 0;
    // Lowest CurrentY a line may start at on the current page (mm).
    Currency gSeitenLimit;
    // TextHeight("A") of the base font, measured by PrinterInitialisieren.
    Currency gZeilenHoehe;
    // Scratch: the last measured TextWidth.
    Currency gTextBreite;
    // Left edge of the tenant-number column: TextWidth("Be-Nr") + 0.75.
    Currency gBnSpalte;
    // The line mode that keeps the printer on the line.
    std::string gGL = "GL";
    // The object being printed (5 characters), set by the run.
    std::string ObjNrText;

    // The start of a print run: nothing suppressed, no header running, no
    // page started, page number 0, line mode "GL". The run then calls
    // PrinterInitialisieren and sets the page limit to 260.
    void startRun();
};

// The page limit every run prints to.
inline constexpr std::int64_t SeitenLimitMm = 260;

} // namespace zelsap
