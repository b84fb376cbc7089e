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

constexpr int PdfEntry = -1; // item data of the printer box's PDF entry
// Right of "Anzahl Be's", in the form's own units (scaled with it).
constexpr QRect ProgressRoom(372, 412, 240, 20);
constexpr int ProgressTick = 500; // ms

} // namespace

ExportFormAssembly::ExportFormAssembly(SharedState& state, const FormServices& dienste, ExportForm form)
    : state_(state),
      siblings_(dienste.siblings ? *dienste.siblings : SiblingRegistry()),
      messages_(dienste.messages ? dienste.messages : &eigeneMessages_),
      errors_(state.gFehlerOrt, state.gProgrammName, siblings_, *messages_),
      mwst_(errors_, *messages_),
      cmbPrinter_(fenster_.cmbPrinter()),
      bildschirm_(dienste.bildschirm ? *dienste.bildschirm : primaerBildschirm_)
{
    // The system's own siblings where the host brings none: the error report
    // (a window while one is up, else standard error) and the selection program.
    if (!dienste.siblings)
        registerQtSiblings(siblings_, std::cerr);
    else if (!siblings_.has(GeneralErrorName))
        registerQtErrorMessageProgram(siblings_, std::cerr);
    mwst_.setLaden(vatLoaderFor(engine_, state.gDbName, databasePassword()));
    HelpViewer* viewer = dienste.hilfe;
    if (!viewer) {
        eigeneHilfe_ = std::make_unique<QtHelpViewer>();
        viewer = eigeneHilfe_.get();
    }
    hilfe_ = std::make_unique<OnlineHelp>(*messages_, errors_, *viewer);
    registerPrinterDevices(registry_, druckerListe_);
    druckerAuswahl_ = std::make_unique<PrinterSelection>(druckerListe_, registry_, errors_);

    eigenerAbbruch_.setOwner(&fenster_);
    eigeneOptionen_ = QtOptionsDialog(&fenster_, hilfe_.get());
    CancelDialogPort& abbruch = dienste.abbruch ? *dienste.abbruch : eigenerAbbruch_;
    RunYieldPort& yield = dienste.yield ? *dienste.yield : eigenerYield_;
    eigenePerioden_.setOwner(&fenster_);
    fenster_.setObjectName(QString::fromUtf8(formName(form)));
    logik_ = std::make_unique<FrmZelsap>(ExportFormHost{
        .state = state,
        .engine = engine_,
        .mwst = mwst_,
        .errors = errors_,
        .messages = *messages_,
        .view = fenster_,
        .yield = yield,
        .abbruchDialog = abbruch,
        .drucker = drucker_,
        .fonts = fonts_,
        .optionenDialog = dienste.options ? dienste.options : &eigeneOptionen_,
        .periodenDialog = dienste.perioden ? dienste.perioden : &eigenePerioden_,
        .hilfe = hilfe_.get(),
        .druckerAuswahl = druckerAuswahl_.get(),
        .cmbPrinter = &cmbPrinter_,
        .form = form,
        .eingabeBox = &eingabeBox_,
        .siblings = &siblings_,
        .outputPair = &ausgabePaar_,
    });
    fenster_.wireUp(*logik_);
    fenster_.setBeforeRun([this] { return printerForRun(); });
    fenster_.setAfterRun([this] { reportRunOutcome(); });
    fenster_.setPrinterChosen([this](int index) { printerChosen(index); });

    fortschritt_ = new QLabel(&fenster_);
    fortschritt_->setObjectName(QStringLiteral("lblFortschritt"));
    fortschritt_->setGeometry(ProgressRoom);
    fortschrittTakt_ = new QTimer(&fenster_);
    QObject::connect(fortschrittTakt_, &QTimer::timeout, fortschritt_, [this] { showProgress(); });
    fortschrittTakt_->start(ProgressTick);
}

// The timer's events come at the run's yields as at any other time.
void ExportFormAssembly::showProgress()
{
    if (!logik_->running()) {
        laufBeginn_.reset();
        fortschritt_->clear();
        return;
    }
    const auto jetzt = std::chrono::steady_clock::now();
    if (!laufBeginn_)
        laufBeginn_ = jetzt;
    const RunProgress stand = logik_->exportRun().progress();
    if (stand.objekte == 0)
        return;
    std::string text = objectsDoneText(stand);
    if (const std::string rest = timeLeftText(stand, jetzt - *laufBeginn_); !rest.empty())
        text += ", " + rest;
    fortschritt_->setText(QString::fromStdString(text));
    fortschritt_->setToolTip(QString::fromStdString(runProgressText(stand, jetzt - *laufBeginn_)));
}

ExportFormAssembly::~ExportFormAssembly() = default;

void ExportFormAssembly::laden()
{
    logik_->Form_Initialize();
    logik_->Form_Load();
    appendPdfEntry();
    FormSkalieren(fenster_, bildschirm_, iniDateiPath());
}

// The protocol can always be kept as a PDF file beside the SAP file; with
// no printer installed that is the only choice, and the box says so.
void ExportFormAssembly::appendPdfEntry()
{
    QComboBox& box = fenster_.cmbPrinter();
    const bool keinDrucker = druckerListe_.count() == 0;
    box.addItem(keinDrucker ? QStringLiteral("PDF-Datei (kein Drucker installiert)") : QStringLiteral("PDF-Datei"),
                PdfEntry);
    box.setItemData(box.count() - 1, QString::fromStdString(pdfPath()), Qt::ToolTipRole);
    if (keinDrucker || druckerListe_.currentDeviceName().empty())
        box.setCurrentIndex(box.count() - 1);
}

std::string ExportFormAssembly::pdfPath() const { return logik_->protocolPdfPath(); }

void ExportFormAssembly::printerChosen(int index)
{
    if (fenster_.cmbPrinter().itemData(index).toInt() == PdfEntry)
        return;
    druckerAuswahl_->cmbPrinter_Click(cmbPrinter_);
}

// A printer that cannot take the protocol (print system gone, queue
// refusing jobs) is reported before anything is written.
bool ExportFormAssembly::printerForRun()
{
    const QComboBox& box = fenster_.cmbPrinter();
    const bool pdf = box.currentIndex() < 0 ? druckerListe_.currentDeviceName().empty()
                                            : box.currentData().toInt() == PdfEntry;
    druckWarnungen_.clear();
    protokollPdf_ = pdf ? pdfPath() : std::string();
    Procedure p(errors_, logik_->variant().program() + ", in cmdOK_Click");
    return p.step([&] {
        std::unique_ptr<QtPrintSurface> ziel =
            pdf ? QtPrintSurface::on(makePdfSink(protokollPdf_, {}, &ausgabePaar_), QtPrintSurface::Drawing::OwnThread)
                : QtPrintSurface::printer(
                      druckerListe_.currentDeviceName(),
                      [this](const std::string& warnung) { druckWarnungen_.push_back(warnung); },
                      QtPrintSurface::Drawing::OwnThread);
        druckerZiel_ = ziel.get();
        drucker_.setTarget(std::move(ziel));
    });
}

// Where the protocol of a finished run went.
std::string ExportFormAssembly::protocolText() const
{
    if (!druckerZiel_ || druckerZiel_->documentFailed())
        return {};
    if (const auto auftrag = druckerZiel_->printJob())
        return "Protokoll: " + auftrag->description() + "\n";
    return protokollPdf_.empty() ? std::string() : "Protokoll: " + protokollPdf_ + "\n";
}

// The clerk learns how the run ended, as the command line's exit status
// tells it, where the protocol went and what the printer warned of; a run
// that did not start has said why already.
void ExportFormAssembly::reportRunOutcome()
{
    using Art = RunOutcome::Art;
    const RunOutcome& outcome = logik_->runOutcome();
    if (outcome.art == Art::NotStarted)
        return;
    std::string text = outcome.text() + "\n\n";
    if (outcome.art == Art::Done || outcome.art == Art::DoneWithOmissions)
        text += protocolText();
    for (const std::string& warnung : druckWarnungen_)
        text += "Warnung: " + warnung + "\n";
    for (const std::string& zeile : outcome.reportLines())
        text += zeile + "\n";
    text += checkSummaryText(logik_->exportRun().checkFindings());
    if (!logik_->exportRun().ledger().comparisonLine().empty())
        text += "\n" + logik_->exportRun().ledger().comparisonLine();
    const MsgIcon icon = outcome.art == Art::Failed                        ? MsgIcon::Critical
                         : outcome.art == Art::Done && druckWarnungen_.empty() ? MsgIcon::Information
                                                                                 : MsgIcon::Exclamation;
    const auto& vergleich = logik_->exportRun().ledger().comparison();
    if (!vergleich || vergleich->differenz.lines.empty())
        messages_->show(text, MsgButtons::OK, icon, "SAP Export");
    else if (messages_->showWithButton(text, icon, "SAP Export", "Unterschiede anzeigen …"))
        showDifference(*vergleich);
}

void ExportFormAssembly::showDifference(const LastRunComparison& vergleich)
{
    const std::filesystem::path sap(logik_->AusgabePfad + logik_->txt_dateiname);
    const std::string pdf = (sap.parent_path() / (sap.stem().string() + "-unterschiede.pdf")).string();
    differenzFenster_ = std::make_unique<RunDifferenceWindow>(vergleich, druckerListe_.currentDeviceName(), pdf,
                                                               &fenster_);
    differenzFenster_->show();
}

} // namespace zelsap
