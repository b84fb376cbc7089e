#pragma once
// The frame every protocol line goes through: the print primitives, the
// page-break check with its per-object page count, the page header with
// its client or invoice address block, the column headings and the rules.
//
// The primitives and the header handle no errors: a failing device or
// record access propagates to the procedure that is printing.
#include "values/currency.h"
#include "values/date.h"
#include "protocol/header_source.h"
#include "protocol/run_state.h"
#include "protocol/print_surface.h"

#include <functional>
#include <optional>
#include <string>

namespace zelsap {

// The protocol's name: its page title, and the name the PDF file and the
// print job carry.
inline constexpr const char* ProtocolTitle = "Protokoll zum SAP-Export";

class PageFrame {
public:
    PageFrame(PrintSurface& surface, RunState& state, const ProtocolHeaderSource& header);

    PrintSurface& surface() { return surface_; }
    RunState& state() { return state_; }

    // Today's date for the header; Date::today unless a test sets a clock.
    void setClock(std::function<Date()> today) { today_ = std::move(today); }

    // --- print primitives ---

    // Unless output is suppressed: CurrentX = x when given, then prints the
    // text. Line mode "GL" stays on the line; anything else ends it (an
    // empty text with an empty mode is a blank line).
    void DruckText(const std::string& text, std::optional<Currency> x = std::nullopt,
                   const std::string& linesMode = {});
    // Prints the text so that it ends at `rightMargin` (x = edge - TextWidth);
    // the measured width is kept as gTextWidth.
    void DruckTextRight(const std::string& text, Currency rightMargin,
                         const std::string& linesMode = {});
    // Bold on and off; these act even while output is suppressed.
    void FettAn();
    void FettAus();
    // Unless output is suppressed: CurrentX = 0, CurrentY = 0.
    void DruckPosAnfang();
    // Opens a new page with its header when CurrentY has passed the page
    // limit (exactly the limit still fits). Nothing while output is
    // suppressed or a header runs. Page number overflow raises error 6.
    void SeitenwechselPruefen();

    // Horizontal rules: 1 mm down, a rule, 1 mm down (2 mm in all);
    // nothing while output is suppressed.
    void TrennlinieVoll();      // 0 .. 185
    void TrennlinieText();      // 15 .. 185
    void TrennlinieBetraege();  // 15 .. 132
    void TrennlinieMitte();     // 52 .. 132
    void TrennlinieRechts();    // 155 .. 185

    // --- header (called by SeitenwechselPruefen) ---
    void Ueberschriften();
    void MandantKopf();
    void RechnungsKopf();
    void SpaltenKopf();

    // The start of an object: page count 0 and CurrentY past the limit, so
    // the first check of the object opens its page 1.
    void BeginObject();

    // TextWidth in the current font, kept as gTextWidth (fixed point).
    Currency TextWidth(const std::string& text);

private:
    void trennlinie(int x1, int x2);
    // The first line of every page: what the protocol is, and its period.
    std::string titleWithPeriod(bool duplicate) const;
    // "Liegenschaft:" with the object's address, and its number on the right.
    void objectLine(const ObjectHeaderData& object);

    PrintSurface& surface_;
    RunState& state_;
    const ProtocolHeaderSource& header_;
    std::function<Date()> today_;
};

} // namespace zelsap
