#pragma once
// How the component shows its export forms as real windows: ZELSAP_Aufruf
// (BeSAP_Aufruf) opens frmZELSAP (frmBeSAP) modally and returns when it is
// closed; einblenden and ausblenden show and hide it.
#include "component/form_port.h"
#include "qt/forms/export_form_assembly.h"

#include <functional>
#include <memory>

namespace zelsap {

class QtFormPort : public FormPort {
public:
    explicit QtFormPort(FormServices services = {}) : services_(services) {}
    ~QtFormPort() override;

    void showModal(ExportForm form, SharedState& state) override;
    void show(ExportForm form, SharedState& state) override;
    void hide(ExportForm form) override;
    void unload(ExportForm form) override;

    // The form while it exists (between its load and its unload).
    ExportFormAssembly* form() { return form_.get(); }
    // Runs once the modal form has loaded, just before it is shown.
    void setOnOpen(std::function<void(ExportFormAssembly&)> action) { openOn_ = std::move(action); }

private:
    ExportFormAssembly& laden(ExportForm form, SharedState& state);
    bool open(ExportForm form) const;

    FormServices services_;
    std::unique_ptr<ExportFormAssembly> form_;
    std::function<void(ExportFormAssembly&)> openOn_;
};

} // namespace zelsap
