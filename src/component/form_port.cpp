#include "component/form_port.h"

namespace zelsap {

const char* formName(ExportForm form) { return form == ExportForm::frmZELSAP ? "frmZELSAP" : "frmBeSAP"; }

void RecordingFormPort::showModal(ExportForm form, SharedState& state)
{
    calls.push_back(std::string("showModal ") + formName(form));
    if (whileOpen)
        whileOpen(state);
}

void RecordingFormPort::show(ExportForm form, SharedState&) { calls.push_back(std::string("show ") + formName(form)); }

void RecordingFormPort::hide(ExportForm form) { calls.push_back(std::string("hide ") + formName(form)); }

void RecordingFormPort::unload(ExportForm form) { calls.push_back(std::string("unload ") + formName(form)); }

} // namespace zelsap
