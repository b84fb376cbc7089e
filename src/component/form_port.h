#pragma once
// How the component shows its forms. The Qt layer opens real windows; a
// batch host runs the form logic without one; tests record the calls.
#include <functional>
#include <string>
#include <vector>

namespace zelsap {

struct SharedState;

enum class ExportForm {
    frmZELSAP, // object-range export
    frmBeSAP,  // account-number export
};

const char* formName(ExportForm form);

class FormPort {
public:
    virtual ~FormPort() = default;
    // Creates the form anew on the component's shared state, shows it modally
    // and returns when the user has closed it.
    virtual void showModal(ExportForm form, SharedState& state) = 0;
    // Makes the form visible, creating its instance first when there is none.
    virtual void show(ExportForm form, SharedState& state) = 0;
    virtual void hide(ExportForm form) = 0;
    // Unloads the form's instance, if there is one.
    virtual void unload(ExportForm form) = 0;
};

// Records every call as a line such as "showModal frmZELSAP"; the modal
// show runs an optional action, standing in for what the user does on the form.
class RecordingFormPort : public FormPort {
public:
    void showModal(ExportForm form, SharedState& state) override;
    void show(ExportForm form, SharedState& state) override;
    void hide(ExportForm form) override;
    void unload(ExportForm form) override;

    std::vector<std::string> calls;
    // Runs inside showModal, while the form would be open.
    std::function<void(SharedState&)> whileOpen;
};

} // namespace zelsap
