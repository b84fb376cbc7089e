#pragma once
// The export forms frmZELSAP and frmBeSAP (one class, told apart by its
// FormVariant): the values of their controls, their load and handlers.
// "Exportieren" turns the controls into RunOptions, hands them to the
// ExportRun and shows how it ended. What the window shows goes out through
// ExportFormView; messages through the message box.
#include "export/export_run.h"
#include "export/form_variant.h"
#include "export/frm_zelsap_host.h"
#include "export/frm_zelsap_period.h"
#include "export/frm_zelsap_run.h"
#include "export/run_options.h"
#include "files/byte_sink.h"

#include <cstdint>
#include <string>

namespace zelsap {

// Held by reference only: whoever fills ExportFormHost includes what it
// hands over.
class CancelDialogPort;
class Engine;
class ErrorReporter;
class ExportFormView;
class FontList;
class InputBoxPort;
class MessageBoxPort;
class MwstTabelle;
class OnlineHelp;
class OptionsDialogPort;
class OutputPair;
class PeriodDialogPort;
class PrintSurface;
class PrinterComboBox;
class PrinterSelection;
class RunYieldPort;
class SiblingRegistry;
struct RunOutcome;
struct SharedState;

// What the form needs of its host. Hosts name every member they set (a
// designated initialiser): one object may serve as several ports, and in
// a list two of them could change places unnoticed.
struct ExportFormHost {
    SharedState& state;
    Engine& engine;
    MwstTabelle& vat;
    ErrorReporter& errors;
    MessageBoxPort& messages;
    ExportFormView& view;
    RunYieldPort& yield;
    CancelDialogPort& cancelDialog;
    PrintSurface& printer;
    const FontList& fonts;
    OptionsDialogPort* optionsDialog = nullptr;
    // The dialogs of the period buttons; none: the buttons do nothing.
    PeriodDialogPort* periodDialog = nullptr;
    OnlineHelp* help = nullptr; // none: F1 and "?" do nothing
    // The printer list of the window; none in batch runs, which name their device.
    PrinterSelection* printerSelection = nullptr;
    PrinterComboBox* cmbPrinter = nullptr;
    // Which of the two forms this is.
    ExportForm form = ExportForm::frmZELSAP;
    // The path button's question; none: the button keeps the path.
    InputBoxPort* inputBox = nullptr;
    // The host's programs behind the buttons; none: they cannot be created.
    const SiblingRegistry* siblings = nullptr;
    // Put in front of the SAP file's writes (a test seam); none in use.
    ByteSinkWrapper sapWriter = {};
    // Where a protocol kept as a file waits for the SAP file, to go in
    // place with it; none: the form's own (nothing waits there).
    OutputPair* outputPair = nullptr;
};

// Key codes the form handles.
inline constexpr int KeyF1 = 112;
inline constexpr int KeyF2 = 113;
inline constexpr int KeyEscape = 27;

class FrmZelsap {
public:
    explicit FrmZelsap(ExportFormHost environment);
    ~FrmZelsap();

    // --- values of the controls ---
    // The range: object numbers, or account numbers on frmBeSAP.
    std::string inpVonObnr;
    std::string inpBisObnr;
    std::string inpVonBenr = "0";
    std::string inpBisBenr = "9999";
    // The option buttons OptZliStandard, optZliMonAusw, optZliPeriodeAusw.
    PeriodOption periodMode = PeriodOption::Standard;
    std::string inpAuswPeriode;
    std::string inpAuswPeriodeBis;
    std::int16_t chkGesSummeDrucken = 0;
    std::int16_t chkEuroAusweisen = 0;
    std::int16_t chkVersandadrDrucken = 0;
    std::int16_t chkBSSTSeperat = 0;
    std::int16_t chkLeer = 0;
    std::int16_t chkZLalsRE = 0;
    // "Probelauf (nichts schreiben)": the run writes no SAP file, no
    // settings, no corrected charge row and no ledger entry.
    std::int16_t chkTrialRun = 0;
    std::string txt_dateiname;
    std::string AusgabePfad;

    // --- the form's procedures ---
    void Form_Initialize();
    void Form_Load();
    void Form_KeyDown(int keyCode, int shift = 0);
    // Esc as the window hands it to a handler.
    void escape() { Form_KeyDown(KeyEscape); }
    // Returns true when the form may close.
    bool Form_QueryUnload();
    void cmdBeenden_Click();
    void OptZliStandard_Click();
    void optZliMonAusw_Click();
    void optZliPeriodeAusw_Click();
    void txt_dateiname_Change();
    void inpAuswPeriode_Change();
    void inpAuswPeriodeBis_Change();
    void cmdOptionen_Click();
    // The output-folder dialog of frmBeSAP; no action on frmZELSAP.
    void cmd_pfad_Click();
    void cmdHilfe_Click();
    void HilfeKontextSetzen();
    void cmdMonatAuswahl_Click();
    void cmdVonBisPeriodeAusw_Click();
    void cmdBeStamm_Click();
    void cmdBeAusw_Click();
    void cmdObjAusw_Click();
    void cmdMandStamm_Click();
    void cmdPoStamm_Click();

    void cmdOK_Click();
    // The host refused the click before the run (a printer that takes no
    // job): the run did not start, and the end of an earlier one is no news.
    void runDenied();
    void cmdDruckenAbbrechen_Click();
    // The controls as the options of a run.
    RunOptions options() const;

    const FormVariant& variant() const { return variant_; }
    // gProgrammName for the period dialogs and the object selection.
    std::string programName() const { return variant_.program(); }

    bool closed() const { return closed_; }
    bool running() const { return run_.running(); }
    std::string protocolPdfPath() const { return options().protocolPdfPath(); }
    // The run "Exportieren" starts, and what it did last.
    ExportRun& exportRun() { return run_; }
    const ExportRun& exportRun() const { return run_; }
    const RunOutcome& runOutcome() const { return run_.outcome(); }

private:
    void showKontrollkaestchen();

    ExportFormHost u_;
    FormRunDisplay display_;
    ExportRun run_;
    const FormVariant& variant_;
    bool closed_ = false;
    PeriodControls period_;
    HostProgramButtons hostButtons_;
    std::int32_t helpContext_ = 0;
};

} // namespace zelsap
