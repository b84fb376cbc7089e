#pragma once
// The window of the export form frmZELSAP: the controls of the .ui file,
// what the form logic shows on them (ExportFormView), and the events that
// reach the logic's handlers. The form sees keys before its controls (F1,
// F2, Esc); while a run is under way only "Drucken abbrechen", Esc and the
// close box act.
#include "export/export_form_view.h"
#include "qt/qt_screen.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QComboBox;

namespace Ui {
class FrmZelsapWindow;
}

namespace zelsap {

class FrmZelsap;

class FrmZelsapWindow : public QDialog, public ExportFormView {
public:
    explicit FrmZelsapWindow(QWidget* parent = nullptr);
    ~FrmZelsapWindow() override;

    // Connects the controls to the handlers of the form's logic, which must
    // outlive the window.
    void wireUp(FrmZelsap& logic);
    // Runs just before "Exportieren" starts the run (the host picks the
    // print device there); false: the run does not start.
    void setBeforeRun(std::function<bool()> action) { beforeRun_ = std::move(action); }
    // Runs when "Exportieren" has done its work (the host reports the outcome).
    void setAfterRun(std::function<void()> action) { afterRun_ = std::move(action); }
    // Runs when a printer entry is chosen in cmbPrinter.
    void setPrinterChosen(std::function<void(int index)> action) { printerChosen_ = std::move(action); }

    QWidget* widgetOf(Control control) const;
    QComboBox& cmbPrinter() const;

    // --- ExportFormView ---
    void setCaption(Control control, const std::string& text) override;
    void setVisible(Control control, bool visible) override;
    void setEnabled(Control control, bool enabled) override;
    void setColours(Control control, std::uint32_t back, std::uint32_t fore) override;
    void setFocus(Control control) override;
    void setDefault(Control control) override;
    void setValue(Control control, int value) override;
    void refresh(Control control) override;
    void setMousePointer(int pointer) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box and Esc: the logic decides whether the form may close.
    void reject() override;

private:
    void callHandler(void (FrmZelsap::*handler)());
    bool formTaste(int key);
    bool inRunLocked(QObject* watched, QEvent* event) const;
    void connectControls();
    void connectInputs();

    std::unique_ptr<Ui::FrmZelsapWindow> ui_;
    std::map<Control, QWidget*> controls_;
    FrmZelsap* logic_ = nullptr;
    std::function<bool()> beforeRun_;
    std::function<void()> afterRun_;
    std::function<void(int)> printerChosen_;
    QtScreen screen_; // its mouse pointer
};

} // namespace zelsap
