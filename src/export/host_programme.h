#pragma once
// The host's programs the export form calls from its buttons, created
// through the sibling registry by their names and called once with the
// call parameter array: the master-data programs and the selection program.
#include "component/shared_state.h"
#include "ui/sibling_components.h"

#include <cstdint>

namespace zelsap {

inline constexpr const char* BeStammName = "rdnBeStamm";     // unit master data
inline constexpr const char* MandStammName = "rdnMandStamm"; // client master data
inline constexpr const char* PoSlStammName = "rdnPoSlStamm"; // charge items and keys
inline constexpr const char* AuswahlName = "rdnAuswahl";     // object/unit selection

// A master-data program: shows its own window; returns when it is closed.
class StammProgramm : public SiblingComponent {
public:
    virtual void aufruf(AufrufParameter& parameter) = 0;
};

// The selection program: the user picks an object or a unit of the client.
class AuswahlProgramm : public SiblingComponent {
public:
    struct Einheit {
        std::int32_t objNr = 0; // 0: nothing chosen
        std::int16_t beNr = 0;
    };
    // The chosen object number; 0 when the user cancelled.
    virtual std::int32_t objektAuswahl(AufrufParameter& parameter) = 0;
    virtual Einheit beAuswahl(AufrufParameter& parameter) = 0;
};

} // namespace zelsap
