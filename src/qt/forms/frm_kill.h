#pragma once
// The window of frmKill: "Laufende Verarbeitung abbrechen?" with "Ja" and
// "Nein", modal over the export form while a run waits in one of its
// yields. Esc and the close box count as "Nein".
#include "dialogs/cancel_dialog.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmKill;
}

namespace zelsap {

class FrmKill : public QDialog {
public:
    // The dialog's Form_Load has run.
    FrmKill(CancelDialog& dialog, QWidget* owner = nullptr);
    ~FrmKill() override;
    void reject() override;

private:
    CancelDialog& dialog_;
    std::unique_ptr<Ui::frmKill> ui_;
};

// Shows frmKill modally over its owner.
class QtCancelDialog : public CancelDialogPort {
public:
    explicit QtCancelDialog(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    void present(CancelDialog& dialog) override;

private:
    QWidget* owner_;
};

} // namespace zelsap
