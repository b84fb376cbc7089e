/*
 * Assembles one export form: the window, the FrmZelsap logic and the services the logic needs.
 * Each service comes from FormularDienste where the host brings one, otherwise from a member owned
 * here. The constructor fills a FrmZelsapUmgebung from these, then creates the logic and connects
 * the window to it. laden runs the logic's Initialize and Load, adds the PDF entry to the printer
 * box and scales the window. Before a run druckerFuerLauf points the print target at the chosen
 * printer or PDF file; after it laufAusgangMelden reports the outcome.
 */
#include "qt/forms/zelsap_formular.h"

#include "data/client_connection.h"
#include "data/mwst_laden.h"
#include "export/frm_zelsap.h"
#include "common/ini_lesen.h"
#include "qt/form_skalieren_qt.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_help_viewer.h"
#include "qt/qt_siblings.h"
#include "qt/qt_print_surface.h"

#include <QComboBox>

#include <filesystem>
#include <iostream>

namespace zelsap {
namespace {

constexpr int PdfEintrag = -1; // item data of the printer box's PDF entry

} // namespace

ZelsapFormular::ZelsapFormular(SharedState& state, const FormularDienste& dienste, ExportForm form)
    : state_(state),
      siblings_(dienste.siblings ? *dienste.siblings : SiblingRegistry()),
      messages_(dienste.messages ? dienste.messages : &eigeneMessages_),
      errors_(state.gFehlerOrt, state.gProgrammName, siblings_, *messages_),
      mwst_(errors_, *messages_),
      cmbPrinter_(fenster_.cmbPrinter()),
      bildschirmBreite_(dienste.bildschirmBreite)
{
    // The system's own siblings where the host brings none: the error report
    // (a window while one is up, else standard error) and the selection program.
    if (!dienste.siblings)
        registerQtSiblings(siblings_, std::cerr);
    else if (!siblings_.has(AllgErrorName))
        registerQtErrorMessageProgram(siblings_, std::cerr);
    mwst_.setLaden(mwstLaderFuer(engine_, state.gDbName, databasePassword()));
    HelpViewer* viewer = dienste.hilfe;
    if (!viewer) {
        eigeneHilfe_ = std::make_unique<QtHelpViewer>();
        viewer = eigeneHilfe_.get();
    }
    // Built once the viewer is settled, so the help always has one: the host's or the own
    // QtHelpViewer.
    hilfe_ = std::make_unique<OnlineHilfe>(*messages_, errors_, *viewer);
    registerPrinterDevices(registry_, druckerListe_);
    druckerAuswahl_ = std::make_unique<PrinterSelection>(druckerListe_, registry_, errors_);

    eigenerAbbruch_.setOwner(&fenster_);
    eigeneOptionen_ = QtOptionenDialog(&fenster_, hilfe_.get());
    AbbruchDialogPort& abbruch = dienste.abbruch ? *dienste.abbruch : eigenerAbbruch_;
    // Host services take precedence; the own abort, options and period dialogs have the window as
    // owner, so they open over it.
    FrmZelsapUmgebung u{state, engine_, mwst_, errors_, *messages_, fenster_, yield_, abbruch, drucker_, fonts_};
    u.optionenDialog = dienste.optionen ? dienste.optionen : &eigeneOptionen_;
    u.eingabeBox = &eingabeBox_;
    eigenePerioden_.setOwner(&fenster_);
    u.periodenDialog = dienste.perioden ? dienste.perioden : &eigenePerioden_;
    u.hilfe = hilfe_.get();
    u.druckerAuswahl = druckerAuswahl_.get();
    u.cmbPrinter = &cmbPrinter_;
    u.siblings = &siblings_;
    u.form = form;
    fenster_.setObjectName(QString::fromUtf8(formName(form)));
    logik_ = std::make_unique<FrmZelsap>(u);
    fenster_.verbinden(*logik_);
    fenster_.setVorDemLauf([this] { druckerFuerLauf(); });
    fenster_.setNachDemLauf([this] { laufAusgangMelden(); });
    fenster_.setDruckerGewaehlt([this](int index) { druckerGewaehlt(index); });
}

ZelsapFormular::~ZelsapFormular() = default;

void ZelsapFormular::laden()
{
    logik_->Form_Initialize();
    logik_->Form_Load();
    // The PDF entry is added after Form_Load, so it is the last item of the box at that point.
    pdfEintragAnfuegen();
    // A host screen width scales against the ini file's settings; otherwise the default scaling
    // applies.
    if (bildschirmBreite_ > 0)
        FormSkalieren(fenster_, bildschirmBreite_, iniDateiPfad());
    else
        FormSkalieren(fenster_);
}

// The protocol can always be kept as a PDF file beside the SAP file; with
// no printer installed that is the only choice, and the box says so.
void ZelsapFormular::pdfEintragAnfuegen()
{
    QComboBox& box = fenster_.cmbPrinter();
    const bool keinDrucker = druckerListe_.count() == 0;
    box.addItem(keinDrucker ? QStringLiteral("PDF-Datei (kein Drucker installiert)") : QStringLiteral("PDF-Datei"),
                PdfEintrag);
    box.setItemData(box.count() - 1, QString::fromStdString(pdfPfad()), Qt::ToolTipRole);
    if (keinDrucker || druckerListe_.currentDeviceName().empty())
        box.setCurrentIndex(box.count() - 1);
}

std::string ZelsapFormular::pdfPfad() const
{
    // With no file name yet, "wsasap.txt" is assumed. Path and stem are joined as plain strings:
    // AusgabePfad "/exp/" with "lohn.txt" gives "/exp/lohn.pdf".
    const std::filesystem::path datei(logik_->txt_dateiname.empty() ? std::string("wsasap.txt") : logik_->txt_dateiname);
    return logik_->AusgabePfad + datei.stem().string() + ".pdf";
}

void ZelsapFormular::druckerGewaehlt(int index)
{
    // The PDF entry is not a device, so printer selection is not told about it.
    if (fenster_.cmbPrinter().itemData(index).toInt() == PdfEintrag)
        return;
    druckerAuswahl_->cmbPrinter_Click(cmbPrinter_);
}

void ZelsapFormular::druckerFuerLauf()
{
    const QComboBox& box = fenster_.cmbPrinter();
    // With nothing selected in the box (index -1), PDF is used only when the printer list has no
    // current device; otherwise the selected entry's data decides.
    const bool pdf = box.currentIndex() < 0 ? druckerListe_.currentDeviceName().empty()
                                            : box.currentData().toInt() == PdfEintrag;
    if (pdf)
        drucker_.setTarget(QtPrintSurface::pdf(pdfPfad()));
    else
        drucker_.setTarget(QtPrintSurface::printer(druckerListe_.currentDeviceName()));
}

// The clerk learns how the run ended, as the command line's exit status
// tells it; a run that did not start has said why already.
void ZelsapFormular::laufAusgangMelden()
{
    using Art = LaufAusgang::Art;
    const LaufAusgang& ausgang = logik_->laufAusgang();
    if (ausgang.art == Art::NichtGestartet)
        return;
    // Fertig gets the information icon, Fehlgeschlagen the critical one, and any other outcome the
    // warning icon.
    const MsgIcon icon = ausgang.art == Art::Fertig           ? MsgIcon::Information
                         : ausgang.art == Art::Fehlgeschlagen ? MsgIcon::Critical
                                                              : MsgIcon::Exclamation;
    // The outcome text is followed by the check findings of the run.
    messages_->show(ausgang.text() + "\n\n" + pruefungText(logik_->pruefBefunde()), MsgButtons::OK, icon,
                    "SAP Export");
}

} // namespace zelsap
