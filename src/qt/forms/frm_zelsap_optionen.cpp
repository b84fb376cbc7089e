/*
 * Options window for OptionsDialog: the two check boxes start from the dialog's values and write
 * each toggle back at once, so the value holds however the window is left. OK and Cancel call the
 * dialog's handlers, while Esc and the close box go through reject to Form_QueryUnload.
 * QtOptionsDialog builds a fresh window for each present.
 */
#include "qt/forms/frm_zelsap_optionen.h"

#include "qt/form_skalieren_qt.h"

#include "ui_frm_zelsap_optionen.h"

#include <QKeyEvent>

namespace zelsap {

FrmZelsapOptionen::FrmZelsapOptionen(OptionsDialog& dialog, OnlineHelp* help, QWidget* owner)
    : QDialog(owner), dialog_(dialog), help_(help), ui_(std::make_unique<Ui::frmZELSAPOptionen>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui_->chkPoNrDrucken->setChecked(dialog_.chkPoNrDrucken);
    // Stored on every toggle, not on OK, so Abbrechen and Esc keep it too.
    connect(ui_->chkPoNrDrucken, &QCheckBox::toggled, this, [this](bool an) { dialog_.chkPoNrDrucken = an; });
    ui_->chkControlTotals->setChecked(dialog_.chkControlTotals);
    connect(ui_->chkControlTotals, &QCheckBox::toggled, this, [this](bool an) { dialog_.chkControlTotals = an; });
    connect(ui_->OKButton, &QPushButton::clicked, this, [this] {
        dialog_.OKButton_Click();
        done(QDialog::Accepted);
    });
    connect(ui_->CancelButton, &QPushButton::clicked, this, [this] {
        dialog_.CancelButton_Click();
        done(QDialog::Rejected);
    });
    connect(ui_->cmdHilfe, &QPushButton::clicked, this, [this] { showHelp(); });
    // Scaled after the widgets are set up, so all of them are scaled.
    FormSkalieren(*this);
}

FrmZelsapOptionen::~FrmZelsapOptionen() = default;

void FrmZelsapOptionen::reject()
{
    dialog_.Form_QueryUnload();
    QDialog::reject();
}

void FrmZelsapOptionen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        // F1 is taken here and never reaches QDialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmZelsapOptionen::showHelp()
{
    // Without help, the button and F1 do nothing.
    if (help_)
        dialog_.cmdHilfe_Click(*help_);
}

void QtOptionsDialog::present(OptionsDialog& dialog)
{
    FrmZelsapOptionen window(dialog, help_, owner_);
    window.exec();
}

} // namespace zelsap
