#pragma once
// The export form's buttons into the host's programs: master data and the
// selection program. A program that cannot be created is reported and
// leaves the form as it was.
#include <cstdint>
#include <string>

namespace zelsap {

class ErrorReporter;
class ExportFormView;
class SiblingRegistry;
struct FormVariant;
struct SharedState;

// The form's range fields, which a choice in the selection program fills:
// inpVonObnr, inpBisObnr, inpVonBenr and inpBisBenr.
struct FormRangeFields {
    std::string& fromNumber;
    std::string& toNumber;
    std::string& fromUnit;
    std::string& toUnit;
};

class HostProgramButtons {
public:
    // `siblings`: the host's programs; none: they cannot be created.
    HostProgramButtons(FormRangeFields range, ExportFormView& view, SharedState& state, ErrorReporter& errors,
                       const SiblingRegistry* siblings, const FormVariant& variant);

    // Each takes the event procedure it is called from, for the reports.
    void masterData(const char* procedure, const char* program, const char* shownName);
    // The chosen object with all its units; the chosen account on frmBeSAP.
    void selectObject(const char* procedure);
    // The chosen unit; the chosen account's unit on frmBeSAP.
    void selectUnit(const char* procedure);

private:
    template <typename Call>
    void callProgram(const char* procedure, Call call);
    // frmBeSAP: the selection buttons choose an account; false on frmZELSAP.
    bool chooseAccount(const char* procedure, bool unit);
    void setRange(std::int32_t fromObject, std::int32_t toObject, std::int32_t fromUnit, std::int32_t toUnit);

    FormRangeFields range_;
    ExportFormView& view_;
    SharedState& state_;
    ErrorReporter& errors_;
    const SiblingRegistry* siblings_;
    const FormVariant& variant_;
};

} // namespace zelsap
