/*
 * Builds one export form window together with its logic and the platform services they need; every
 * service the host leaves null in FormServices is replaced by one the assembly owns. The
 * constructor hands all of them to FrmZelsap through ExportFormHost. It then hooks three callbacks
 * into the window: before a run it picks the protocol device (a printer or a PDF file), after a
 * run it reports the outcome, and on a printer choice it forwards to PrinterSelection. laden must
 * follow construction: it loads the form, adds the PDF entry and scales the window. A half-second
 * timer keeps the progress label current while a run lasts.
 */
#include "qt/forms/export_form_assembly.h"

#include "data/client_connection.h"
#include "data/vat_loading.h"
#include "export/frm_zelsap.h"
#include "values/ini_lesen.h"
#include "qt/form_skalieren_qt.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_help_viewer.h"
#include "qt/qt_siblings.h"
#include "qt/print/qt_print_surface.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <filesystem>
#include <iostream>

namespace zelsap {
namespace {

// printerChosen and printerForRun tell the PDF entry from the printer entries by this item data.
constexpr int PdfEntry = -1; // item data of the printer box's PDF entry
// Right of "Anzahl Be's", in the form's own units (scaled with it).
constexpr QRect ProgressRoom(372, 412, 240, 20);
// The progress label is refreshed at this interval, twice a second.
constexpr int ProgressTick = 500; // ms

} // namespace

// Members are initialised in declaration order, and each one used here (window_, siblings_,
// ownMessages_, errors_, primaryScreen_) is declared before the member that takes it; reordering
// the header's fields breaks that. siblings_ is a value, so adding the error program below never
// changes the host's registry.
ExportFormAssembly::ExportFormAssembly(SharedState& state, const FormServices& services, ExportForm form)
    : state_(state),
      siblings_(services.siblings ? *services.siblings : SiblingRegistry()),
      messages_(services.messages ? services.messages : &ownMessages_),
      errors_(state.gFehlerOrt, state.gProgrammName, siblings_, *messages_),
      vat_(errors_, *messages_),
      cmbPrinter_(window_.cmbPrinter()),
      screen_(services.screen ? *services.screen : primaryScreen_)
{
    // The system's own siblings where the host brings none: the error report
    // (a window while one is up, else standard error) and the selection program.
    if (!services.siblings)
        registerQtSiblings(siblings_, std::cerr);
    else if (!siblings_.has(GeneralErrorName))
        registerQtErrorMessageProgram(siblings_, std::cerr);
    // The VAT table loads through the assembly's own engine from the shared state's database.
    vat_.setLaden(vatLoaderFor(engine_, state.gDbName, databasePassword()));
    // The host's help viewer, or an own QtHelpViewer that ownHelp_ keeps alive as long as help_
    // uses it.
    HelpViewer* viewer = services.help;
    if (!viewer) {
        ownHelp_ = std::make_unique<QtHelpViewer>();
        viewer = ownHelp_.get();
    }
    help_ = std::make_unique<OnlineHelp>(*messages_, errors_, *viewer);
    // The devices are registered before PrinterSelection is built on the same registry and printer
    // list.
    registerPrinterDevices(registry_, printerList_);
    printerSelection_ = std::make_unique<PrinterSelection>(printerList_, registry_, errors_);

    // The own dialogs are default-constructed members, so their owner window is set here, once
    // window_ exists.
    ownCancel_.setOwner(&window_);
    // Reassigned rather than given an owner, because help_ exists only from the line above.
    ownOptions_ = QtOptionsDialog(&window_, help_.get());
    CancelDialogPort& cancel = services.cancel ? *services.cancel : ownCancel_;
    RunYieldPort& yield = services.yield ? *services.yield : ownYield_;
    ownPeriodDialog_.setOwner(&window_);
    // The window's object name follows the form variant being shown.
    window_.setObjectName(QString::fromUtf8(formName(form)));
    // FrmZelsap keeps references to all of these; logic_ is declared after them, so it is
    // destroyed before anything it refers to.
    logic_ = std::make_unique<FrmZelsap>(ExportFormHost{
        .state = state,
        .engine = engine_,
        .vat = vat_,
        .errors = errors_,
        .messages = *messages_,
        .view = window_,
        .yield = yield,
        .cancelDialog = cancel,
        .printer = printer_,
        .fonts = fonts_,
        .optionsDialog = services.options ? services.options : &ownOptions_,
        .periodDialog = services.period ? services.period : &ownPeriodDialog_,
        .help = help_.get(),
        .printerSelection = printerSelection_.get(),
        .cmbPrinter = &cmbPrinter_,
        .form = form,
        .inputBox = &inputBox_,
        .siblings = &siblings_,
        .outputPair = &outputPair_,
    });
    // Needs logic_ to exist: the window's handlers call straight into it.
    window_.wireUp(*logic_);
    // A false result stops the run before cmdOK_Click; the window then calls runDenied.
    window_.setBeforeRun([this] { return printerForRun(); });
    window_.setAfterRun([this] { reportRunOutcome(); });
    window_.setPrinterChosen([this](int index) { printerChosen(index); });

    // Parented to window_, so Qt deletes it with the window; the pointer does not own it.
    progress_ = new QLabel(&window_);
    progress_->setObjectName(QStringLiteral("lblFortschritt"));
    progress_->setGeometry(ProgressRoom);
    progressTick_ = new QTimer(&window_);
    // Bound to the label as context, so the connection ends when the label goes.
    QObject::connect(progressTick_, &QTimer::timeout, progress_, [this] { showProgress(); });
    progressTick_->start(ProgressTick);
}

// The timer's events come at the run's yields as at any other time.
void ExportFormAssembly::showProgress()
{
    // When no run is going, the start time is dropped and the label emptied, so the next run's
    // clock starts afresh.
    if (!logic_->running()) {
        runStart_.reset();
        progress_->clear();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The start is the first tick seen during the run, so the elapsed time can fall short by up to
    // one tick (500 ms).
    if (!runStart_)
        runStart_ = now;
    const RunProgress stand = logic_->exportRun().progress();
    // Until the run knows how many objects it has, the label keeps its empty text.
    if (stand.objects == 0)
        return;
    std::string text = objectsDoneText(stand);
    // The time left is appended only when there is some, giving "<done>, <rest>".
    if (const std::string rest = timeLeftText(stand, now - *runStart_); !rest.empty())
        text += ", " + rest;
    progress_->setText(QString::fromStdString(text));
    // The tooltip carries the fuller progress text over the same elapsed time.
    progress_->setToolTip(QString::fromStdString(runProgressText(stand, now - *runStart_)));
}

// Defaulted here, where FrmZelsap is complete, since the header only declares it and unique_ptr
// needs the full type to delete.
ExportFormAssembly::~ExportFormAssembly() = default;

void ExportFormAssembly::laden()
{
    logic_->Form_Initialize();
    logic_->Form_Load();
    // Added after Form_Load, so it is the box's last item and count() - 1 is its index.
    appendPdfEntry();
    // Scaling comes last, so the progress label and the new entry are scaled with the rest.
    FormSkalieren(window_, screen_, iniDateiPath());
}

// The protocol can always be kept as a PDF file beside the SAP file; with
// no printer installed that is the only choice, and the box says so.
void ExportFormAssembly::appendPdfEntry()
{
    QComboBox& box = window_.cmbPrinter();
    const bool noPrinter = printerList_.count() == 0;
    box.addItem(noPrinter ? QStringLiteral("PDF-Datei (kein Drucker installiert)") : QStringLiteral("PDF-Datei"),
                PdfEntry);
    // The tooltip shows the path the protocol would take at this moment.
    box.setItemData(box.count() - 1, QString::fromStdString(pdfPath()), Qt::ToolTipRole);
    // With no printer, or no current device, the PDF entry is preselected; setCurrentIndex does
    // not raise activated, so printerChosen is not called.
    if (noPrinter || printerList_.currentDeviceName().empty())
        box.setCurrentIndex(box.count() - 1);
}

std::string ExportFormAssembly::pdfPath() const { return logic_->protocolPdfPath(); }

void ExportFormAssembly::printerChosen(int index)
{
    // The PDF entry leaves PrinterSelection alone; printerForRun reads the box itself.
    if (window_.cmbPrinter().itemData(index).toInt() == PdfEntry)
        return;
    printerSelection_->cmbPrinter_Click(cmbPrinter_);
}

// A printer that cannot take the protocol (print system gone, queue
// refusing jobs) is reported before anything is written.
bool ExportFormAssembly::printerForRun()
{
    const QComboBox& box = window_.cmbPrinter();
    // With nothing selected in the box, PDF is used exactly when there is no current device name;
    // otherwise the current item's data decides.
    const bool pdf = box.currentIndex() < 0 ? printerList_.currentDeviceName().empty()
                                            : box.currentData().toInt() == PdfEntry;
    // Warnings and the PDF path of the previous run are dropped; protocolPdf_ stays empty for a
    // printer run, which protocolText relies on.
    printWarnings_.clear();
    protocolPdf_ = pdf ? pdfPath() : std::string();
    // The step's result is the one the window gets: false makes it call runDenied instead of the
    // run.
    Procedure p(errors_, logic_->variant().program() + ", in cmdOK_Click");
    return p.step([&] {
        std::unique_ptr<QtPrintSurface> target =
            pdf ? QtPrintSurface::on(makePdfSink(protocolPdf_, {}, &outputPair_), QtPrintSurface::Drawing::OwnThread)
                : QtPrintSurface::printer(
                      printerList_.currentDeviceName(),
                      [this](const std::string& warning) { printWarnings_.push_back(warning); },
                      QtPrintSurface::Drawing::OwnThread);
        // The raw pointer is taken before the move hands the device to printer_.
        printerTarget_ = target.get();
        printer_.setTarget(std::move(target));
    });
}

// Where the protocol of a finished run went.
std::string ExportFormAssembly::protocolText() const
{
    // No device yet, or a failed document, names no destination.
    if (!printerTarget_ || printerTarget_->documentFailed())
        return {};
    // A printer job wins over the PDF path; the result reads "Protokoll: <job>\n".
    if (const auto job = printerTarget_->printJob())
        return "Protokoll: " + job->description() + "\n";
    return protocolPdf_.empty() ? std::string() : "Protokoll: " + protocolPdf_ + "\n";
}

// The clerk learns how the run ended, as the command line's exit status
// tells it, where the protocol went and what the printer warned of; a run
// that did not start has said why already.
void ExportFormAssembly::reportRunOutcome()
{
    using Art = RunOutcome::Art;
    const RunOutcome& outcome = logic_->runOutcome();
    // A run that did not start has reported its reason itself.
    if (outcome.art == Art::NotStarted)
        return;
    std::string text = outcome.text() + "\n\n";
    // The destination is named only when the run produced a protocol.
    if (outcome.art == Art::Done || outcome.art == Art::DoneWithOmissions)
        text += protocolText();
    for (const std::string& warning : printWarnings_)
        text += "Warnung: " + warning + "\n";
    for (const std::string& line : outcome.reportLines())
        text += line + "\n";
    text += checkSummaryText(logic_->exportRun().checkFindings());
    if (!logic_->exportRun().ledger().comparisonLine().empty())
        text += "\n" + logic_->exportRun().ledger().comparisonLine();
    // Failed gives Critical, Done with no printer warnings gives Information, any other outcome
    // (omissions, or Done with warnings) gives Exclamation.
    const MsgIcon icon = outcome.art == Art::Failed                        ? MsgIcon::Critical
                         : outcome.art == Art::Done && printWarnings_.empty() ? MsgIcon::Information
                                                                                 : MsgIcon::Exclamation;
    const auto& comparison = logic_->exportRun().ledger().comparison();
    // The difference button is offered only when a comparison exists and has difference lines;
    // choosing it opens the window.
    if (!comparison || comparison->difference.lines.empty())
        messages_->show(text, MsgButtons::OK, icon, "SAP Export");
    else if (messages_->showWithButton(text, icon, "SAP Export", "Unterschiede anzeigen …"))
        showDifference(*comparison);
}

void ExportFormAssembly::showDifference(const LastRunComparison& comparison)
{
    // Output path and file name are joined as strings, with no separator added: "/out/" +
    // "zel.txt" gives "/out/zel.txt".
    const std::filesystem::path sap(logic_->AusgabePfad + logic_->txt_dateiname);
    // Beside the SAP file, with its stem: "/out/zel.txt" gives "/out/zel-unterschiede.pdf".
    const std::string pdf = (sap.parent_path() / (sap.stem().string() + "-unterschiede.pdf")).string();
    // A new comparison replaces, and so destroys, the window of an earlier one.
    differenceWindow_ = std::make_unique<RunDifferenceWindow>(comparison, printerList_.currentDeviceName(), pdf,
                                                               &window_);
    // Shown without blocking, beside the export form.
    differenceWindow_->show();
}

} // namespace zelsap
