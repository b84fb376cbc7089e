#pragma once
// The state all forms and modules of one component instance share (the
// module mdlZELSAP). One instance per rdnZELSAP object; nothing is global.
#include "values/date.h"
#include "values/variant.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelsap {

inline constexpr std::size_t CallParameterCount = 101;
using CallParameter = std::array<Variant, CallParameterCount>;

struct SharedState {
    CallParameter gAufrufParameter;  // the host's call parameters 0..100
    std::string gDbName;               // parameter 0: client database path
    std::uint8_t gParameter2 = 0;      // parameter 2, kept, never read
    std::string gConnectPrefix;        // parameter 4 as read by BeSAP_Aufruf
    Date gStatusMonat;                 // parameter 5: the client's status month
    Variant gParameter39;              // parameter 39, kept, never read
    std::array<std::int16_t, 201> gHilfeKontexte{};
    bool gOhneBeAnzahl = false;        // parameter 41 == 2187
    std::string gFehlerOrt;
    std::string gProgrammName;
    bool gFormGeladen = false;
    bool gParameterLaden = false;
    bool gLaeuft = false;
    bool gAbbruch = false;
    bool gObjEnde = false;
    std::string gWorkDbPfad;
    // With a client database on a server there is no folder beside it: the
    // local folder that stands for it, for the output files and the work
    // database. The host may name it (each workstation its own); else it
    // is the folder of setting 350.
    std::string gLocalFolder;
    bool PoNrDrucken = false;          // setting 12: print charge-item numbers
    bool PrintControlTotals = false; // options dialog, for the session: last page "Kontrollsummen"
    // Results of the period dialogs and the caller they were opened for.
    Date PeriodeVon;                   // first day of the chosen period; zero: none
    Date PeriodeBis;                   // last day of the chosen period; zero: none
    bool AuswAbgebrochen = false;      // left with the dialog's cancel button
    std::string AufrufProgramm;        // "rdnZELSAP", "rdnBeSAP", ...
    bool EuroAusweisen = false;        // setting 11: show Euro/ATS dual amounts
};

} // namespace zelsap
