#pragma once
// The export forms as windows of the component itself, for a host that
// shows none: the host may have no QApplication, so one is made while a
// form is open (modal, or shown by einblenden until it is unloaded) and
// ends with it; a host's own application is used as it is.
#include "component/form_port.h"
#include "qt/forms/qt_form_port.h"

#include <memory>

class QApplication;

namespace zelsap {

class OwnFormsPort : public FormPort {
public:
    OwnFormsPort();
    ~OwnFormsPort() override;

    void showModal(ExportForm form, SharedState& state) override;
    void show(ExportForm form, SharedState& state) override;
    void hide(ExportForm form) override;
    void unload(ExportForm form) override;

private:
    // Makes the application a form needs, and ends one made here once no
    // form is left, whatever the call did.
    template <typename Call>
    void withApplication(ExportForm form, Call call);
    void applicationNeeded(ExportForm form);
    void applicationDoneWith();

    std::unique_ptr<QApplication> ownApplication_; // outlives the forms
    QtFormPort forms_;
};

} // namespace zelsap
