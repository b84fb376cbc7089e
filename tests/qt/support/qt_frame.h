#pragma once
// A page frame on the real Qt surface (PDF output), recorded, set up the
// way a print run does it.
#include "common/error_reporter.h"
#include "protocol/page_frame.h"
#include "protocol/printer_selection.h"
#include "protocol/recording_surface.h"
#include "protocol/support/sample_header.h"
#include "qt/print/qt_font_list.h"
#include "qt/print/qt_print_surface.h"

#include <memory>

namespace zelsap::test {

struct QtFrame {
    std::unique_ptr<QtPrintSurface> device;
    RecordingSurface surface;
    RunState state;
    PlainHeaderSource header;
    PageFrame frame{surface, state, header};
    RecordingErrorReporter errors;

    explicit QtFrame(const std::string& pdfPath, const FontList& fonts = QtFontList(), ByteSinkWrapper writes = {})
        : device(QtPrintSurface::pdf(pdfPath, std::move(writes))), surface(*device)
    {
        exampleHeader(header, frame);

        state.startPrinting();
        PrinterInitialisieren(surface, state, fonts, errors);
        state.gPagesLimit = Currency::fromUnits(PagesLimitMm);
        state.ObjNrText = "00105";
        frame.BeginObject();
    }
};

} // namespace zelsap::test
