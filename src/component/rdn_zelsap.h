#pragma once
// The component's one class: the host creates it, calls an entry method with
// its call parameters, and the method returns when the export form closes.
#include "values/variant.h"
#include "component/form_port.h"
#include "component/shared_state.h"

#include <vector>

namespace zelsap {

class rdnZELSAP {
public:
    // The form port must outlive the object.
    explicit rdnZELSAP(FormPort& forms);
    // Unloads the object-range form, as releasing the class does.
    ~rdnZELSAP();
    rdnZELSAP(const rdnZELSAP&) = delete;
    rdnZELSAP& operator=(const rdnZELSAP&) = delete;

    // Object-range export: checks and stores the call parameters, then shows
    // frmZELSAP modally. A bad parameter fails with a RuntimeError before
    // any form is shown and leaves the shared state as it was.
    void ZELSAP_Aufruf(const std::vector<Variant>& parameter);
    // Account-number export: as above, also reads element 4, shows frmBeSAP.
    void BeSAP_Aufruf(const std::vector<Variant>& parameter);
    // Makes frmZELSAP visible again, creating it when there is none.
    void einblenden();
    void ausblenden();

    SharedState& state() { return state_; }
    const SharedState& state() const { return state_; }

private:
    void call(const std::vector<Variant>& parameter, ExportForm form);

    FormPort& forms_;
    SharedState state_;
    bool formOpen_ = false;
};

} // namespace zelsap
