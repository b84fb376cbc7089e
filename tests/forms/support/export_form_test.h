#pragma once
// The export window opened as the host opens it (ZELSAP_Aufruf through the
// Qt form port), with its messages and cancel question answered from a
// script; the test acts on the real window while it is open.
#include "support/program_run.h"
#include "support/sample_client.h"
#include "values/variant.h"
#include "component/rdn_zelsap.h"
#include "dialogs/cancel_dialog.h"
#include "export/frm_zelsap.h"
#include "qt/forms/qt_form_port.h"
#include "qt/qt_run_yield.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/screen.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace zelsap::test {

// The call parameters "zelsap export" builds for the client.
std::vector<Variant> callParameter(const ClientFolder& m, const std::string& statusIso);

// The run's yields as the window has them, and a hold the test controls:
// the first yield that finds the run running does the test's action there,
// whatever the machine's speed.
class RunHalt : public QtRunYield {
public:
    RunHalt() : QtRunYield(0) {}
    // `action` runs once, at the first yield that finds `f` running (and
    // `when` true, when given).
    void inRun(ExportFormAssembly& f, std::function<void()> action, std::function<bool()> when = {});
    void DoEvents() override;

private:
    ExportFormAssembly* form_ = nullptr;
    std::function<void()> action_;
    std::function<bool()> when_;
};

struct ExportFormTest {
    RunHalt halt;
    ScriptedMessageBox messages;
    // None: the real frmKill.
    CancelDialogPort* cancel = nullptr;
    RecordingHelpViewer help;
    SiblingRegistry siblings;
    PeriodDialogPort* period = nullptr;
    FormServices services();

    // Opens the form modally for the client (through ZELSAP_Aufruf, or
    // BeSAP_Aufruf for frmBeSAP) and runs `duringOpen` inside its event
    // loop; the form must be closed when it returns.
    void open(const std::vector<Variant>& parameter, const std::function<void(ExportFormAssembly&)>& duringOpen,
                 ExportForm form = ExportForm::frmZELSAP);
    const ScreenPort* screen = nullptr;
};

// Answers the next modal window (frmKill) by clicking its button `button`
// once it is up; counts the windows answered.
void modalAnswers(const char* button, int* counted = nullptr);

template <typename W = QWidget>
W* kind(ExportFormAssembly& f, const char* name)
{
    return f.window().findChild<W*>(QString::fromUtf8(name));
}

// What a clerk does on the form: types into a field (replacing its text),
// clicks a button or box, starts the run with Return in a range field, and
// keeps the protocol as a PDF file whatever printers the machine has.
void type(ExportFormAssembly& f, const char* field, const QString& text);
void click(ExportFormAssembly& f, const char* name);
void start(ExportFormAssembly& f);
void choosePdf(ExportFormAssembly& f);

} // namespace zelsap::test
