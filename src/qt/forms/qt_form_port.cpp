#include "qt/forms/qt_form_port.h"

#include "export/frm_zelsap.h"

namespace zelsap {

QtFormPort::~QtFormPort() = default;

ZelsapFormular& QtFormPort::laden(ExportForm form, SharedState& state)
{
    if (formular_ && formular_->logik().variante().form != form)
        formular_.reset();
    if (!formular_) {
        formular_ = std::make_unique<ZelsapFormular>(state, dienste_, form);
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
    if (offen(form))
        formular_->fenster().hide();
}

void QtFormPort::unload(ExportForm form)
{
    if (offen(form))
        formular_.reset();
}

bool QtFormPort::offen(ExportForm form) const { return formular_ && formular_->logik().variante().form == form; }

} // namespace zelsap
