#pragma once
// The window of frmZELSAPOptionen ("Zinsliste Optionen"): the check box of
// setting 12, stored however the window is left (OK, Abbrechen, Esc, the
// close box); F1 and "?" open the help.
#include "dialogs/options_dialog.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmZELSAPOptionen;
}

namespace zelsap {

class FrmZelsapOptionen : public QDialog {
public:
    // The dialog's Form_Load has run. Without `help`, F1 and "?" do nothing.
    FrmZelsapOptionen(OptionsDialog& dialog, OnlineHelp* help, QWidget* owner = nullptr);
    ~FrmZelsapOptionen() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHelp();

    OptionsDialog& dialog_;
    OnlineHelp* help_;
    std::unique_ptr<Ui::frmZELSAPOptionen> ui_;
};

// Shows frmZELSAPOptionen modally over its owner.
class QtOptionsDialog : public OptionsDialogPort {
public:
    explicit QtOptionsDialog(QWidget* owner = nullptr, OnlineHelp* help = nullptr)
        : owner_(owner), help_(help) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    void present(OptionsDialog& dialog) override;

private:
    QWidget* owner_;
    OnlineHelp* help_;
};

} // namespace zelsap
