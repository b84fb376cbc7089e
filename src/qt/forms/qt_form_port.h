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
    explicit QtFormPort(FormServices dienste = {}) : services_(dienste) {}
    ~QtFormPort() override;

    void showModal(ExportForm form, SharedState& state) override;
    void show(ExportForm form, SharedState& state) override;
    void hide(ExportForm form) override;
    void unload(ExportForm form) override;

    // The form while it exists (between its load and its unload).
    ExportFormAssembly* formular() { return form_.get(); }
    // Runs once the modal form has loaded, just before it is shown.
    void setOnOpen(std::function<void(ExportFormAssembly&)> aktion) { openOn_ = std::move(aktion); }

private:
    ExportFormAssembly& laden(ExportForm form, SharedState& state);
    bool offen(ExportForm form) const;

    FormServices services_;
    std::unique_ptr<ExportFormAssembly> form_;
    std::function<void(ExportFormAssembly&)> openOn_;
};

} // namespace zelsap
