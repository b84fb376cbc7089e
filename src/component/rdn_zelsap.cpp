#include "component/rdn_zelsap.h"

#include "values/runtime_error.h"
#include "component/entry_parameters.h"

namespace zelsap {

rdnZELSAP::rdnZELSAP(FormPort& forms) : forms_(forms) {}

rdnZELSAP::~rdnZELSAP()
{
    try {
        forms_.unload(ExportForm::frmZELSAP);
    } catch (...) {
        // Releasing the class must not fail in the host.
    }
}

void rdnZELSAP::ZELSAP_Aufruf(const std::vector<Variant>& parameter) { call(parameter, ExportForm::frmZELSAP); }

void rdnZELSAP::BeSAP_Aufruf(const std::vector<Variant>& parameter) { call(parameter, ExportForm::frmBeSAP); }

void rdnZELSAP::call(const std::vector<Variant>& parameter, ExportForm form)
{
    // A second entry call from inside the open form would replace the
    // parameters of the run under way.
    if (formOpen_)
        throw RuntimeError(400, std::string("Das Formular ") + formName(form) +
                                    " kann nicht geöffnet werden, solange ein Exportformular offen ist");
    storeEntryParameters(state_, readEntryParameters(parameter, form == ExportForm::frmBeSAP));
    formOpen_ = true;
    try {
        forms_.showModal(form, state_);
    } catch (...) {
        formOpen_ = false;
        throw;
    }
    formOpen_ = false;
}

void rdnZELSAP::einblenden() { forms_.show(ExportForm::frmZELSAP, state_); }

void rdnZELSAP::ausblenden() { forms_.hide(ExportForm::frmZELSAP); }

} // namespace zelsap
