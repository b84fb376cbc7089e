#pragma once
// What both period windows share: the explanatory text from the dialog's
// logic, OK keeping the window open with the focus in the field the logic
// names, "Abbrechen" as cancel, and Esc or the close box as a close that
// is not a cancel.
#include "dialogs/period_dialog.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zelsap {

class InputFeld;

class PeriodDialogWindow : public QDialog {
public:
    // Esc and the close box.
    void reject() override;

protected:
    PeriodDialogWindow(PeriodDialog& dialog, QWidget* owner);
    // Called by the window once its controls are built.
    void wireUp(QLabel& infoText, QPushButton& ok, QPushButton& cancel);
    // Hands the fields' values to the logic.
    virtual void readFields() = 0;
    virtual InputFeld& field(PeriodDialogField field) = 0;

private:
    void okClicked();

    PeriodDialog& dialog_;
};

} // namespace zelsap
