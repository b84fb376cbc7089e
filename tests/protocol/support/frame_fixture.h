#pragma once
// A page frame on a recording surface with fixed metrics, initialised the
// way a print run does it, with a client and an object filled in.
#include "common/error_reporter.h"
#include "protocol/page_frame.h"
#include "protocol/printer_selection.h"
#include "protocol/recording_surface.h"
#include "protocol/support/fixed_metrics_surface.h"
#include "ui/font_list.h"

namespace zelsap::test {

struct FrameFixture {
    FixedMetricsSurface device;
    RecordingSurface surface{device};
    PrintState state;
    PlainHeaderSource header;
    PageFrame frame{surface, state, header};
    RecordingErrorReporter errors;

    FrameFixture()
    {
        header.von = Date::serial(2026, 1, 1);
        header.bis = Date::serial(2026, 3, 31);
        header.mandantDaten.MandName = "Wohnbau Muster GmbH";
        header.mandantDaten.MandName2 = "Personalabteilung";
        header.mandantDaten.MandName3 = "Lohnverrechnung";
        header.mandantDaten.MandAnschrift = "Ringstraße 1";
        header.mandantDaten.MandNation = "A";
        header.mandantDaten.MandPlz = "1010";
        header.mandantDaten.MandOrt = "Wien";
        header.objektDaten.ObjAnschrift = "Hauptplatz 7   ";
        header.objektDaten.ObjPlz = "8010";
        header.objektDaten.ObjOrt = "Graz  ";
        frame.setClock([] { return Date::serial(2026, 4, 2); });

        state.startRun();
        FixedFontList fonts({"DejaVu Sans", "Arial Narrow"});
        PrinterInitialisieren(surface, state, fonts, errors);
        state.gSeitenLimit = Currency::fromUnits(SeitenLimitMm);
        state.ObjNrText = "00105";
        frame.ObjektBeginnen();
    }

    // The base line height of the fixed metrics at 9 pt.
    static constexpr double lh = 3.6;
};

} // namespace zelsap::test
