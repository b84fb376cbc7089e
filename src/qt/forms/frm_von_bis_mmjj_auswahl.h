#pragma once
// The window of frmVonBisMMJJAuswahl: a from-month and a to-month "MM.JJ".
#include "qt/forms/period_dialog_window.h"

#include <memory>

namespace Ui {
class frmVonBisMMJJAuswahl;
}

namespace zelsap {

class FrmVonBisMMJJAuswahl : public PeriodDialogWindow {
public:
    // The dialog's Form_Load has run.
    FrmVonBisMMJJAuswahl(VonBisMMJJAuswahl& dialog, QWidget* owner = nullptr);
    ~FrmVonBisMMJJAuswahl() override;

private:
    void readFields() override;
    InputFeld& field(PeriodDialogField field) override;

    VonBisMMJJAuswahl& dialog_;
    std::unique_ptr<Ui::frmVonBisMMJJAuswahl> ui_;
};

} // namespace zelsap
