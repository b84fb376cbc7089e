#pragma once
// One showing of an export form (frmZELSAP, or its account-number variant
// frmBeSAP) as a window: the window, the form's logic and everything the
// logic needs of the platform, put together on the component's shared state.
#include "common/fehler_melden.h"
#include "common/mwst_tabelle.h"
#include "common/online_help.h"
#include "component/form_port.h"
#include "component/shared_state.h"
#include "data/database.h"
#include "dialogs/cancel_dialog.h"
#include "dialogs/options_dialog.h"
#include "protocol/switchable_surface.h"
#include "qt/qt_screen.h"
#include "qt/forms/frm_zelsap_window.h"
#include "qt/forms/frm_kill.h"
#include "qt/forms/frm_zelsap_optionen.h"
#include "qt/forms/run_difference_window.h"
#include "qt/forms/qt_period_dialog.h"
#include "qt/qt_message_box.h"
#include "qt/print/qt_font_list.h"
#include "qt/print/qt_print_surface.h"
#include "qt/print/qt_printer_collection.h"
#include "qt/qt_run_yield.h"
#include "qt/widgets/printer_list.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/registry.h"
#include "ui/sibling_components.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace zelsap {

class FrmZelsap;

// What the host may put in place of the windows' own dialogs (tests answer
// them from a script); what is left empty is the real window.
struct FormServices {
    MessageBoxPort* messages = nullptr;
    CancelDialogPort* cancel = nullptr;
    OptionsDialogPort* options = nullptr;
    PeriodDialogPort* period = nullptr;
    HelpViewer* help = nullptr;
    // The run's yields; none: the window's events run there (QtRunYield).
    RunYieldPort* yield = nullptr;
    // The host's sibling programs ("rdnAllgError" is added when missing);
    // none: the system's own error report and selection program.
    const SiblingRegistry* siblings = nullptr;
    // The screen the form is scaled for; none: the primary screen.
    const ScreenPort* screen = nullptr;
};

class ExportFormAssembly {
public:
    ExportFormAssembly(SharedState& state, const FormServices& services, ExportForm form = ExportForm::frmZELSAP);
    ~ExportFormAssembly();
    ExportFormAssembly(const ExportFormAssembly&) = delete;
    ExportFormAssembly& operator=(const ExportFormAssembly&) = delete;

    // Form_Initialize and Form_Load, the PDF entry of the printer box, then
    // the form scaling.
    void laden();

    FrmZelsapWindow& window() { return window_; }
    FrmZelsap& logic() { return *logic_; }
    // Where the protocol goes when the PDF entry is chosen.
    std::string pdfPath() const;

private:
    void appendPdfEntry();
    void printerChosen(int index);
    bool printerForRun();
    void reportRunOutcome();
    void showDifference(const LastRunComparison& comparison);
    std::string protocolText() const;
    void showProgress();

    SharedState& state_;
    FrmZelsapWindow window_;
    SiblingRegistry siblings_;
    QtMessageBox ownMessages_;
    QtInputBox inputBox_;
    MessageBoxPort* messages_;
    ErrorProgramReporter errors_;
    Engine engine_;
    MwstTabelle vat_;
    QtRunYield ownYield_;
    QtCancelDialog ownCancel_;
    QtOptionsDialog ownOptions_;
    QtPeriodDialog ownPeriodDialog_;
    std::unique_ptr<HelpViewer> ownHelp_;
    std::unique_ptr<OnlineHelp> help_;
    // Where a protocol file waits for the SAP file; outlives the device.
    OutputPair outputPair_;
    SwitchableSurface printer_;
    // The device of the last run: a printer (its job), or the PDF file.
    QtPrintSurface* printerTarget_ = nullptr;
    std::string protocolPdf_;
    std::vector<std::string> printWarnings_;
    QtFontList fonts_;
    QtPrinterCollection printerList_;
    MemoryRegistry registry_;
    std::unique_ptr<PrinterSelection> printerSelection_;
    PrinterList cmbPrinter_;
    QtScreen primaryScreen_;
    const ScreenPort& screen_;
    std::unique_ptr<FrmZelsap> logic_;
    // How far a run has come and how long it will still take, as the
    // command line shows it; beside the unit counter while a run lasts.
    QLabel* progress_ = nullptr;
    QTimer* progressTick_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> runStart_;
    // The difference to the last run, opened from the closing message.
    std::unique_ptr<RunDifferenceWindow> differenceWindow_;
};

} // namespace zelsap
