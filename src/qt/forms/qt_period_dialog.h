#pragma once
// The period dialogs as windows, modal over their owner (the export form).
#include "dialogs/period_dialog.h"

class QWidget;

namespace zelsap {

class QtPeriodDialog : public PeriodDialogPort {
public:
    explicit QtPeriodDialog(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    void present(PeriodeAuswahl& dialog) override;
    void present(VonBisMMJJAuswahl& dialog) override;

private:
    QWidget* owner_;
};

} // namespace zelsap
