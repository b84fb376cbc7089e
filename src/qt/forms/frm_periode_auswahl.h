#pragma once
// The window of frmPeriodeAuswahl: one month "MM.JJ".
#include "qt/forms/period_dialog_window.h"

#include <memory>

namespace Ui {
class frmPeriodeAuswahl;
}

namespace zelsap {

class FrmPeriodeAuswahl : public PeriodDialogWindow {
public:
    // The dialog's Form_Load has run.
    FrmPeriodeAuswahl(PeriodeAuswahl& dialog, QWidget* owner = nullptr);
    ~FrmPeriodeAuswahl() override;

private:
    void readFields() override;
    InputFeld& field(PeriodDialogField field) override;

    PeriodeAuswahl& dialog_;
    std::unique_ptr<Ui::frmPeriodeAuswahl> ui_;
};

} // namespace zelsap
