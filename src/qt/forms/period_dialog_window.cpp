/*
 * Binds a period window's OK and cancel buttons to its dialog logic and closes the window only
 * when the logic has closed.
 */
#include "qt/forms/period_dialog_window.h"

#include "qt/form_skalieren_qt.h"
#include "qt/widgets/input_feld.h"

#include <QLabel>
#include <QPushButton>

namespace zelsap {

PeriodDialogWindow::PeriodDialogWindow(PeriodDialog& dialog, QWidget* owner) : QDialog(owner), dialog_(dialog) {}

void PeriodDialogWindow::wireUp(QLabel& infoText, QPushButton& ok, QPushButton& cancel)
{
    infoText.setText(QString::fromStdString(dialog_.lblInfoText));
    connect(&ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(&cancel, &QPushButton::clicked, this, [this] {
        dialog_.cmdAbbrechen_Click();
        // Cancel closes with done directly, so Form_QueryUnload in reject runs only for Esc and
        // the close box.
        done(QDialog::Rejected);
    });
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FormSkalieren(*this);
}

void PeriodDialogWindow::okClicked()
{
    readFields();
    dialog_.cmdOK_Click();
    if (dialog_.closed()) {
        done(QDialog::Accepted);
        return;
    }
    // The logic refused the input; the field it names gets the focus with its text selected for
    // correction.
    InputFeld& f = field(dialog_.focus);
    f.setFocus(Qt::OtherFocusReason);
    f.selectAll();
}

void PeriodDialogWindow::reject()
{
    dialog_.Form_QueryUnload();
    QDialog::reject();
}

} // namespace zelsap
