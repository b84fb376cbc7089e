#include "qt/forms/qt_form_port.h"

#include "export/frm_zelsap.h"

#include <QEventLoop>

namespace zelsap {

QtFormPort::~QtFormPort() = default;

ExportFormAssembly& QtFormPort::laden(ExportForm form, SharedState& state)
{
    if (formular_ && formular_->logik().variant().form != form)
        formular_.reset();
    if (!formular_) {
        formular_ = std::make_unique<ExportFormAssembly>(state, dienste_, form);
        formular_->laden();
    }
    return *formular_;
}

void QtFormPort::showModal(ExportForm form, SharedState& state)
{
    // The form is created anew for every entry call.
    formular_.reset();
    ExportFormAssembly& f = laden(form, state);
    FrmZelsapWindow& window = f.window();
    window.setWindowModality(Qt::ApplicationModal);
    if (beimOeffnen_)
        beimOeffnen_(f);
    // The call returns when the form is closed. QDialog::exec would also
    // return when ausblenden hides it, and the form would be lost with what
    // the clerk had typed.
    QEventLoop schleife;
    QObject::connect(&window, &QDialog::finished, &schleife, &QEventLoop::quit);
    window.show();
    schleife.exec(QEventLoop::DialogExec);
    formular_.reset();
}

void QtFormPort::show(ExportForm form, SharedState& state) { laden(form, state).window().show(); }

void QtFormPort::hide(ExportForm form)
{
    if (offen(form))
        formular_->window().hide();
}

void QtFormPort::unload(ExportForm form)
{
    if (offen(form))
        formular_.reset();
}

bool QtFormPort::offen(ExportForm form) const { return formular_ && formular_->logik().variant().form == form; }

} // namespace zelsap
