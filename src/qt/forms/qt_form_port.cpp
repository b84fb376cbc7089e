#include "qt/forms/qt_form_port.h"

#include "export/frm_zelsap.h"

#include <QEventLoop>

namespace zelsap {

QtFormPort::~QtFormPort() = default;

ExportFormAssembly& QtFormPort::laden(ExportForm form, SharedState& state)
{
    if (form_ && form_->logic().variant().form != form)
        form_.reset();
    if (!form_) {
        form_ = std::make_unique<ExportFormAssembly>(state, services_, form);
        form_->laden();
    }
    return *form_;
}

void QtFormPort::showModal(ExportForm form, SharedState& state)
{
    // The form is created anew for every entry call.
    form_.reset();
    ExportFormAssembly& f = laden(form, state);
    FrmZelsapWindow& window = f.window();
    window.setWindowModality(Qt::ApplicationModal);
    if (openOn_)
        openOn_(f);
    // The call returns when the form is closed. QDialog::exec would also
    // return when ausblenden hides it, and the form would be lost with what
    // the clerk had typed.
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec(QEventLoop::DialogExec);
    form_.reset();
}

void QtFormPort::show(ExportForm form, SharedState& state) { laden(form, state).window().show(); }

void QtFormPort::hide(ExportForm form)
{
    if (open(form))
        form_->window().hide();
}

void QtFormPort::unload(ExportForm form)
{
    if (open(form))
        form_.reset();
}

bool QtFormPort::open(ExportForm form) const { return form_ && form_->logic().variant().form == form; }

} // namespace zelsap
