/*
 * Asks whether to cancel a running job: QtCancelDialog runs the dialog's Form_Load, then execs
 * FrmKill over its owner. The two buttons call the dialog's handlers and close the window, while
 * Esc and the close box go through reject to Form_QueryUnload.
 */
#include "qt/forms/frm_kill.h"

#include "qt/form_skalieren_qt.h"

#include "ui_frm_kill.h"

namespace zelsap {

FrmKill::FrmKill(CancelDialog& dialog, QWidget* owner)
    : QDialog(owner), dialog_(dialog), ui_(std::make_unique<Ui::frmKill>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui_->cmdAbbrechen, &QPushButton::clicked, this, [this] {
        dialog_.cmdAbbrechen_Click();
        // Cancelling ends with Accepted, continuing with Rejected.
        done(QDialog::Accepted);
    });
    connect(ui_->cmdFortsetzen, &QPushButton::clicked, this, [this] {
        dialog_.cmdFortsetzen_Click();
        done(QDialog::Rejected);
    });
    FormSkalieren(*this);
}

FrmKill::~FrmKill() = default;

void FrmKill::reject()
{
    // Esc and the close box reach the dialog here, as "Nein".
    dialog_.Form_QueryUnload();
    QDialog::reject();
}

void QtCancelDialog::present(CancelDialog& dialog)
{
    dialog.Form_Load();
    FrmKill window(dialog, owner_);
    window.exec();
}

} // namespace zelsap
