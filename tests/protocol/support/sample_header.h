#pragma once
// The client and object the page-frame tests print: a period of January to
// March 2026 and a fixed printing date.
#include "protocol/page_frame.h"

namespace zelsap::test {

inline void beispielKopf(PlainHeaderSource& header, PageFrame& frame)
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
    header.objektDaten.ObjAnschrift = "Hauptplatz 7";
    header.objektDaten.ObjPlz = "8010";
    header.objektDaten.ObjOrt = "Graz";
    frame.setClock([] { return Date::serial(2026, 4, 2); });
}

} // namespace zelsap::test
