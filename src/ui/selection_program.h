#pragma once
// The host's selection program ("Objekt Auswahlhilfe", "BE-Auswahlhilfe"):
// lets the user pick one of the client's objects or rental units (or, for
// the account-number form, an account of the account master) and reports
// the choice, which the export form puts into its range fields.
#include "values/variant.h"
#include "ui/sibling_components.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zelsap {

inline constexpr const char* SelectionProgramName = "rdnAuswahlhilfe";

enum class SelectionKind { Object, Unit, Account };

// The object and unit chosen, or the account with the object and unit it
// names; object and account 0 when nothing was chosen.
struct SelectionResult {
    std::int32_t objNr = 0;
    std::int16_t beNr = 0;
    std::int32_t ktoNr = 0;
};

class SelectionProgram : public SiblingComponent {
public:
    // The call parameters of the component; element 0 names the client database.
    using Parameter = std::array<Variant, 101>;
    virtual SelectionResult ObjectSelection(Parameter& parameter) = 0;
    virtual SelectionResult UnitSelection(Parameter& parameter) = 0;
    virtual SelectionResult AccountSelection(Parameter& parameter) = 0;
};

// The range fields of the export form after a choice.
struct RangeFields {
    std::string fromObnr, toObnr, vonBenr, bisBenr;
};

// An object fills both object fields with its number and the unit range
// with 1 to 9999; a unit fills both ends with its object and its unit.
// Nothing when no object was chosen.
std::optional<RangeFields> SelectionRange(SelectionKind art, const SelectionResult& result);

// For tests and batch hosts: answers every question with the same choice.
class ScriptedSelectionProgram : public SelectionProgram {
public:
    explicit ScriptedSelectionProgram(SelectionResult result) : result_(result) {}
    SelectionResult ObjectSelection(Parameter&) override { return result_; }
    SelectionResult UnitSelection(Parameter&) override { return result_; }
    SelectionResult AccountSelection(Parameter&) override { return result_; }

private:
    SelectionResult result_;
};

} // namespace zelsap
