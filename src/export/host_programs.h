#pragma once
// The host's master-data programs the export form calls from its buttons,
// created through the sibling registry by their names and called once with
// the call parameter array. (The selection program: ui/selection_program.h.)
#include "component/shared_state.h"
#include "ui/sibling_components.h"

namespace zelsap {

inline constexpr const char* UnitMasterName = "rdnBeStamm";     // unit master data
inline constexpr const char* ClientMasterName = "rdnMandStamm"; // client master data
inline constexpr const char* PoSlMasterName = "rdnPoSlStamm"; // charge items and keys

// A master-data program: shows its own window; returns when it is closed.
class MasterDataProgram : public SiblingComponent {
public:
    virtual void call(CallParameter& parameter) = 0;
};

} // namespace zelsap
