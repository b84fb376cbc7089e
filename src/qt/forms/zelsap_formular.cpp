#include "qt/forms/zelsap_formular.h"

#include "data/client_connection.h"
#include "data/mwst_laden.h"
#include "export/frm_zelsap.h"
#include "common/ini_lesen.h"
#include "qt/form_skalieren_qt.h"
#include "qt/qt_help_viewer.h"
#include "qt/qt_print_surface.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <iostream>

namespace zelsap {
namespace {

constexpr int PdfEintrag = -1; // item data of the printer box's PDF entry

// A plain Qt message box with German buttons, for hosts that bring none.
class EinfacheMeldung : public MessageBoxPort {
public:
    MsgResult show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override
    {
        QMessageBox box(symbol(icon), QString::fromStdString(title.empty() ? std::string("SAP Export") : title),
                        QString::fromStdString(text), QMessageBox::NoButton, QApplication::activeWindow());
        const bool frage = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
        QPushButton* ja = frage ? box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole)
                                : box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton* nein = frage ? box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole) : nullptr;
        if (buttons == MsgButtons::OKCancel || buttons == MsgButtons::YesNoCancel)
            box.setEscapeButton(box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole));
        else if (nein)
            box.setEscapeButton(nein);
        box.setDefaultButton(ja);
        box.exec();
        if (box.clickedButton() == ja)
            return frage ? MsgResult::Yes : MsgResult::OK;
        if (nein && box.clickedButton() == nein)
            return MsgResult::No;
        return buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
    }

private:
    static QMessageBox::Icon symbol(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }
};

// The cancel question as a plain question box, for hosts that bring none.
class EinfacheAbbruchFrage : public AbbruchDialogPort {
public:
    explicit EinfacheAbbruchFrage(MessageBoxPort& messages) : messages_(messages) {}
    void zeigen(AbbruchDialog& dialog) override
    {
        dialog.Form_Load();
        if (messages_.show(AbbruchDialog::Frage, MsgButtons::YesNo, MsgIcon::Question, AbbruchDialog::Caption)
            == MsgResult::Yes)
            dialog.cmdAbbrechen_Click();
        else
            dialog.cmdFortsetzen_Click();
    }

private:
    MessageBoxPort& messages_;
};

MessageBoxPort* meldungen(MessageBoxPort* gegeben, std::unique_ptr<MessageBoxPort>& eigene)
{
    if (!gegeben)
        eigene = std::make_unique<EinfacheMeldung>();
    return gegeben ? gegeben : eigene.get();
}

} // namespace

ZelsapFormular::ZelsapFormular(SharedState& state, const FormularDienste& dienste, ExportForm form)
    : state_(state),
      siblings_(dienste.siblings ? *dienste.siblings : SiblingRegistry()),
      messages_(meldungen(dienste.messages, eigeneMessages_)),
      errors_(state.gFehlerOrt, state.gProgrammName, siblings_, *messages_),
      mwst_(errors_, *messages_),
      cmbPrinter_(fenster_.cmbPrinter()),
      bildschirmBreite_(dienste.bildschirmBreite)
{
    if (!siblings_.has(AllgErrorName))
        registerStreamErrorMessageProgram(siblings_, std::cerr);
    mwst_.setLaden(mwstLaderFuer(engine_, state.gDbName, databasePassword()));
    HelpViewer* viewer = dienste.hilfe;
    if (!viewer) {
        eigeneHilfe_ = std::make_unique<QtHelpViewer>();
        viewer = eigeneHilfe_.get();
    }
    hilfe_ = std::make_unique<OnlineHilfe>(*messages_, errors_, *viewer);
    registerPrinterDevices(registry_, druckerListe_);
    druckerAuswahl_ = std::make_unique<PrinterSelection>(druckerListe_, registry_, errors_);

    AbbruchDialogPort* abbruch = dienste.abbruch;
    if (!abbruch) {
        eigenerAbbruch_ = std::make_unique<EinfacheAbbruchFrage>(*messages_);
        abbruch = eigenerAbbruch_.get();
    }
    FrmZelsapUmgebung u{state, engine_, mwst_, errors_, *messages_, fenster_, yield_, *abbruch, drucker_, fonts_};
    u.optionenDialog = dienste.optionen;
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
    fenster_.setDruckerGewaehlt([this](int index) { druckerGewaehlt(index); });
}

ZelsapFormular::~ZelsapFormular() = default;

void ZelsapFormular::laden()
{
    logik_->Form_Initialize();
    logik_->Form_Load();
    pdfEintragAnfuegen();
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
    const std::filesystem::path datei(logik_->txt_dateiname.empty() ? std::string("wsasap.txt") : logik_->txt_dateiname);
    return logik_->AusgabePfad + datei.stem().string() + ".pdf";
}

void ZelsapFormular::druckerGewaehlt(int index)
{
    if (fenster_.cmbPrinter().itemData(index).toInt() == PdfEintrag)
        return;
    druckerAuswahl_->cmbPrinter_Click(cmbPrinter_);
}

void ZelsapFormular::druckerFuerLauf()
{
    const QComboBox& box = fenster_.cmbPrinter();
    const bool pdf = box.currentIndex() < 0 ? druckerListe_.currentDeviceName().empty()
                                            : box.currentData().toInt() == PdfEintrag;
    if (pdf)
        drucker_.setTarget(QtPrintSurface::pdf(pdfPfad()));
    else
        drucker_.setTarget(QtPrintSurface::printer(druckerListe_.currentDeviceName()));
}

} // namespace zelsap
