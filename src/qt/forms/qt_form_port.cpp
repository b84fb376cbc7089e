#include "qt/forms/qt_form_port.h"

#include "common/runtime_error.h"
#include "ui/sibling_components.h"

namespace zelsap {

QtFormPort::~QtFormPort() = default;

ZelsapFormular& QtFormPort::laden(ExportForm form, SharedState& state)
{
    if (form != ExportForm::frmZELSAP)
        throw RuntimeError(CannotCreateObject,
                           std::string("Das Formular ") + formName(form) + " gibt es in diesem Programm nicht");
    if (!formular_) {
        formular_ = std::make_unique<ZelsapFormular>(state, dienste_);
        formular_->laden();
    }
    return *formular_;
}

void QtFormPort::showModal(ExportForm form, SharedState& state)
{
    // The form is created anew for every entry call.
    formular_.reset();
    ZelsapFormular& f = laden(form, state);
    f.fenster().setModal(true);
    if (beimOeffnen_)
        beimOeffnen_(f);
    f.fenster().exec();
    formular_.reset();
}

void QtFormPort::show(ExportForm form, SharedState& state) { laden(form, state).fenster().show(); }

void QtFormPort::hide(ExportForm form)
{
    if (form == ExportForm::frmZELSAP && formular_)
        formular_->fenster().hide();
}

void QtFormPort::unload(ExportForm form)
{
    if (form == ExportForm::frmZELSAP)
        formular_.reset();
}

} // namespace zelsap
