// The export form's buttons into the host's programs: their event
// procedures and the calls behind them (frm_zelsap_host.h).
#include "export/frm_zelsap_host.h"

#include "common/error_reporter.h"
#include "component/shared_state.h"
#include "export/export_form_view.h"
#include "export/form_variant.h"
#include "export/frm_zelsap.h"
#include "export/host_programs.h"
#include "ui/selection_program.h"

#include <memory>
#include <utility>

namespace zelsap {
namespace {

// The clerk learns which program is missing and where it would come from;
// the report keeps its number for the support.
std::string notSetUp(const char* display, const char* program)
{
    // The text names both the display name the clerk knows and the name under which the host
    // registers the program.
    return std::string("Das Programm ") + display + " ist auf diesem Arbeitsplatz nicht eingerichtet.\n\n"
        + "Es gehört zur Hausverwaltung, aus der der Export aufgerufen wird: sie meldet es beim Aufruf unter dem Namen \""
        + program + "\" an. Ohne sie (etwa mit \"zelsap gui\") fehlt es; der Export selbst ist davon nicht betroffen.";
}

// The function returns the program from the registry. With no registry, or when the registry
// throws CannotCreateObject, it throws CannotCreateObject with the notSetUp text instead; any
// other error passes through unchanged.
template <typename Program>
std::unique_ptr<Program> make(const SiblingRegistry* siblings, const char* program, const char* display)
{
    try {
        if (siblings)
            return siblings->createAs<Program>(program);
    } catch (const RuntimeError& e) {
        if (e.number() != CannotCreateObject)
            throw;
    }
    throw RuntimeError(CannotCreateObject, notSetUp(display, program));
}

} // namespace

void FrmZelsap::cmdBeStamm_Click() { hostButtons_.masterData("cmdBeStamm_Click", UnitMasterName, "BE-Stamm"); }

void FrmZelsap::cmdMandStamm_Click()
{
    // The client and item master buttons set gProgrammName to the program they open; the unit
    // master button leaves it as it is.
    u_.state.gProgrammName = ClientMasterName;
    hostButtons_.masterData("cmdMandStamm_Click", ClientMasterName, "Mandantendaten Stamm");
}

void FrmZelsap::cmdPoStamm_Click()
{
    u_.state.gProgrammName = PoSlMasterName;
    hostButtons_.masterData("cmdPoStamm_Click", PoSlMasterName, "Posten Stamm");
}

void FrmZelsap::cmdObjAusw_Click()
{
    // The object selection receives the form's own program name ("rdnZELSAP" or "rdnBeSAP").
    u_.state.gProgrammName = variant_.program();
    hostButtons_.selectObject("cmdObjAusw_Click");
}

void FrmZelsap::cmdBeAusw_Click() { hostButtons_.selectUnit("cmdBeAusw_Click"); }

HostProgramButtons::HostProgramButtons(FormRangeFields range, ExportFormView& view, SharedState& state,
                                       ErrorReporter& errors, const SiblingRegistry* siblings,
                                       const FormVariant& variant)
    : range_(range), view_(view), state_(state), errors_(errors), siblings_(siblings), variant_(variant)
{
}

template <typename Call>
void HostProgramButtons::callProgram(const char* procedure, Call call)
{
    // The mouse pointer is set to 11 during the call and back to 0 after the step. Then OK becomes
    // the default button again and focus returns to the first range field.
    Procedure p(errors_, variant_.location(procedure));
    view_.setMousePointer(11);
    p.step(call);
    view_.setMousePointer(0);
    view_.setDefault(Control::cmdOK);
    view_.setFocus(Control::inpVonObnr);
}

void HostProgramButtons::masterData(const char* procedure, const char* program, const char* shownName)
{
    callProgram(procedure, [&] {
        // make throws inside the step, so a program that cannot be created is reported under this
        // button's location and nothing on the form changes.
        make<MasterDataProgram>(siblings_, program, shownName)->call(state_.gAufrufParameter);
    });
}

void HostProgramButtons::setRange(std::int32_t fromObject, std::int32_t toObject, std::int32_t fromUnit,
                                  std::int32_t toUnit)
{
    // Each range string is paired with its control, so the member and the caption always receive
    // the same text; for example, setRange(105, 105, 1, 9999) writes "105", "105", "1" and "9999".
    const std::pair<std::string*, Control> fields[] = {{&range_.fromNumber, Control::inpVonObnr},
                                                             {&range_.toNumber, Control::inpBisObnr},
                                                             {&range_.fromUnit, Control::inpVonBenr},
                                                             {&range_.toUnit, Control::inpBisBenr}};
    const std::int32_t values[] = {fromObject, toObject, fromUnit, toUnit};
    for (std::size_t i = 0; i < 4; ++i) {
        *fields[i].first = std::to_string(values[i]);
        view_.setCaption(fields[i].second, *fields[i].first);
    }
}

// On frmBeSAP the range fields hold account numbers: both selection buttons
// list the accounts of the account master. The object button takes the
// chosen account with all its units, the unit button the chosen row's unit.
bool HostProgramButtons::chooseAccount(const char* procedure, bool unit)
{
    // On frmZELSAP the function returns false, so the caller goes on to the object or unit
    // selection.
    if (!variant_.accounts())
        return false;
    callProgram(procedure, [&] {
        const SelectionResult e = make<SelectionProgram>(siblings_, SelectionProgramName, "Konto Auswahlhilfe")
                                      ->AccountSelection(state_.gAufrufParameter);
        // A non-positive account number leaves the range fields untouched.
        if (e.ktoNr <= 0)
            return;
        // The unit button narrows the range to the chosen row's unit when it has one; otherwise
        // the account is taken with units 1 to 9999.
        if (unit && e.beNr > 0)
            setRange(e.ktoNr, e.ktoNr, e.beNr, e.beNr);
        else
            setRange(e.ktoNr, e.ktoNr, 1, 9999);
    });
    return true;
}

void HostProgramButtons::selectObject(const char* procedure)
{
    if (chooseAccount(procedure, false))
        return;
    callProgram(procedure, [&] {
        const SelectionResult e = make<SelectionProgram>(siblings_, SelectionProgramName, "Objekt Auswahlhilfe")
                                      ->ObjectSelection(state_.gAufrufParameter);
        // A chosen object gets units 1 to 9999; a non-positive object number leaves the fields as
        // they were.
        if (e.objNr > 0)
            setRange(e.objNr, e.objNr, 1, 9999);
    });
}

void HostProgramButtons::selectUnit(const char* procedure)
{
    if (chooseAccount(procedure, true))
        return;
    callProgram(procedure, [&] {
        const SelectionResult e = make<SelectionProgram>(siblings_, SelectionProgramName, "BE-Auswahlhilfe")
                                      ->UnitSelection(state_.gAufrufParameter);
        // The chosen unit's object and unit become both bounds, so the range covers exactly that
        // one unit.
        if (e.objNr > 0)
            setRange(e.objNr, e.objNr, e.beNr, e.beNr);
    });
}

} // namespace zelsap
