#pragma once
// The client and object the page-frame tests print: a period of January to
// March 2026 and a fixed printing date.
#include "protocol/page_frame.h"

namespace zelsap::test {

inline void exampleHeader(PlainHeaderSource& header, PageFrame& frame)
{
    header.from = Date::serial(2026, 1, 1);
    header.to = Date::serial(2026, 3, 31);
    header.clientData.MandName = "Wohnbau Muster GmbH";
    header.clientData.MandName2 = "Personalabteilung";
    header.clientData.MandName3 = "Lohnverrechnung";
    header.clientData.MandAnschrift = "Ringstraße 1";
    header.clientData.MandNation = "A";
    header.clientData.MandPlz = "1010";
    header.clientData.MandOrt = "Wien";
    header.objectData.ObjAnschrift = "Hauptplatz 7";
    header.objectData.ObjPlz = "8010";
    header.objectData.ObjOrt = "Graz";
    frame.setClock([] { return Date::serial(2026, 4, 2); });
}

} // namespace zelsap::test
