#pragma once
// A client database made row by row in a scratch folder, and an export
// form on it with a scripted message box, a recording view and a surface
// with simple metrics: the run as the window would drive it, without one.
#include "common/error_reporter.h"
#include "common/mwst_tabelle.h"
#include "component/shared_state.h"
#include "data/database.h"
#include "dialogs/cancel_dialog.h"
#include "export/export_form_view.h"
#include "export/export_run.h"
#include "export/frm_zelsap.h"
#include "export/run_display.h"
#include "export/run_yield.h"
#include "protocol/basic_print_surface.h"
#include "protocol/recording_surface.h"
#include "ui/font_list.h"
#include "ui/input_box.h"
#include "ui/message_box.h"
#include "ui/sibling_components.h"
#include "support/fixed_metrics_surface.h"
#include "support/sample_client.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zelsap::test {

// Its rows are built as every test client is (SampleClient).
class ExportFixture : public SampleClient {
public:
    // A fresh client with its status month, one VAT row from 2000 (0, 10,
    // 20, ...) and a transfer folder; no objects yet.
    explicit ExportFixture(const std::string& name, Date statusMonth = Date::serial(2005, 3, 31));
    ~ExportFixture();

    Database& db() { return db_; }

    // The form (the variant chosen below), loaded (Form_Initialize,
    // Form_Load) on first use.
    FrmZelsap& form();
    // A new form on the same client, as opening the form again gives.
    FrmZelsap& freshForm();
    // A run without a form, as the command line makes one (its life is one
    // run), opened on first use; `startOptions` holds what it starts from.
    ExportRun& exportRun();
    // A new run on the same client, as the command line's next call makes
    // one: the last run's object is gone, and startOptions are read anew.
    ExportRun& nextExportRun();
    RunOptions startOptions;
    // The SAP file as bytes; nullopt when there is none.
    std::optional<std::string> sapFile() const;
    std::filesystem::path sapPath() const { return dir_ / "transfer" / "wsasap.txt"; }
    const std::filesystem::path& dir() const { return dir_; }

    SharedState state;
    Engine engine;
    RecordingErrorReporter errors;
    ScriptedMessageBox messages;
    RecordingExportFormView view;
    CallbackYield yield;
    ScriptedCancelDialog cancel{MsgResult::Yes};
    FixedMetricsSurface surface;
    RecordingSurface printer{surface};
    FixedFontList fonts{{"Arial Narrow", "Times New Roman", "Courier New"}};
    std::unique_ptr<MwstTabelle> vat;
    // Put in front of the SAP file's writes; set before the form is first used.
    ByteSinkWrapper sapWriter;
    ExportForm variant = ExportForm::frmZELSAP;
    ScriptedInputBox input;
    OptionsDialogPort* optionsDialog = nullptr;
    PeriodDialogPort* periodDialog = nullptr;
    // The host's programs behind the form's buttons.
    SiblingRegistry siblings;

private:
    std::filesystem::path dir_;
    Database db_;
    std::unique_ptr<FrmZelsap> form_;
    SilentRunDisplay display_;
    std::unique_ptr<ExportRun> run_;
};

} // namespace zelsap::test
