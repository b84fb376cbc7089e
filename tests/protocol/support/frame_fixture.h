#pragma once
// A page frame on a recording surface with fixed metrics, initialised the
// way a print run does it, with a client and an object filled in.
#include "common/error_reporter.h"
#include "protocol/page_frame.h"
#include "protocol/printer_selection.h"
#include "protocol/recording_surface.h"
#include "support/fixed_metrics_surface.h"
#include "protocol/support/sample_header.h"
#include "ui/font_list.h"

#include <algorithm>
#include <string>

namespace zelsap::test {

// How often a text was printed whole on the surface.
inline long timesPrinted(const RecordingSurface& surface, const std::string& text)
{
    const auto texts = surface.texts();
    return std::count_if(texts.begin(), texts.end(), [&](const RecordedOperation& op) { return op.text == text; });
}

struct FrameFixture {
    FixedMetricsSurface device;
    RecordingSurface surface{device};
    RunState state;
    PlainHeaderSource header;
    PageFrame frame{surface, state, header};
    RecordingErrorReporter errors;

    FrameFixture()
    {
        exampleHeader(header, frame);
        // Stored texts keep their trailing blanks; the header must trim them.
        header.objectData.ObjAnschrift = "Hauptplatz 7   ";
        header.objectData.ObjOrt = "Graz  ";

        state.startPrinting();
        FixedFontList fonts({"DejaVu Sans", "Arial Narrow"});
        PrinterInitialisieren(surface, state, fonts, errors);
        state.gPagesLimit = Currency::fromUnits(PagesLimitMm);
        state.ObjNrText = "00105";
        frame.BeginObject();
    }

    // The base line height of the fixed metrics at 9 pt.
    static constexpr double lh = 3.6;
};

} // namespace zelsap::test
