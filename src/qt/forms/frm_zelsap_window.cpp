#include "qt/forms/frm_zelsap_window.h"

#include "export/frm_zelsap.h"
#include "qt/widgets/input_feld.h"
#include "ui_frm_zelsap_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace zelsap {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Windows colour values are 0x00BBGGRR.
QColor colorFrom(std::uint32_t wert)
{
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

bool systemColor(std::uint32_t wert) { return (wert & 0x80000000u) != 0; }

bool inputEvent(QEvent::Type typ)
{
    switch (typ) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

FrmZelsapWindow::FrmZelsapWindow(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmZelsapWindow>())
{
    ui_->setupUi(this);
    // Left 480, top 1400 twips on the screen; uic sets only the size.
    move(32, 93);
    // The system's own name has an umlaut, which uic does not accept as a
    // member name; tests and the logic find the label by it.
    ui_->lblDruckLaeuft->setObjectName(QStringLiteral("lblDruckLäuft"));
    ui_->lblDruckLaeuft->setAutoFillBackground(true);
    ui_->lblEzPfadName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connectControls();
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
}

FrmZelsapWindow::~FrmZelsapWindow() = default;

void FrmZelsapWindow::connectControls()
{
    Ui::FrmZelsapWindow& u = *ui_;
    controls_ = {
        {Control::frmZELSAP, this},
        {Control::inpVonObnr, u.inpVonObnr}, {Control::inpBisObnr, u.inpBisObnr},
        {Control::inpVonBenr, u.inpVonBenr}, {Control::inpBisBenr, u.inpBisBenr},
        {Control::OptZliStandard, u.OptZliStandard}, {Control::optZliMonAusw, u.optZliMonAusw},
        {Control::optZliPeriodeAusw, u.optZliPeriodeAusw},
        {Control::inpAuswPeriode, u.inpAuswPeriode}, {Control::inpAuswPeriodeBis, u.inpAuswPeriodeBis},
        {Control::inpAuswPeriodeTxt, u.inpAuswPeriodeTxt},
        {Control::inpAuswPeriodeBisTxt, u.inpAuswPeriodeBisTxt},
        {Control::cmdMonatAuswahl, u.cmdMonatAuswahl}, {Control::cmdVonBisPeriodeAusw, u.cmdVonBisPeriodeAusw},
        {Control::chkGesSummeDrucken, u.chkGesSummeDrucken}, {Control::chkEuroAusweisen, u.chkEuroAusweisen},
        {Control::chkVersandadrDrucken, u.chkVersandadrDrucken}, {Control::chkBSSTSeperat, u.chkBSSTSeperat},
        {Control::chkLeer, u.chkLeer}, {Control::chkZLalsRE, u.chkZLalsRE},
        {Control::cmbPrinter, u.cmbPrinter}, {Control::txt_dateiname, u.txt_dateiname},
        {Control::lblEzPfadName, u.lblEzPfadName}, {Control::lblAuswMonStatus, u.lblAuswMonStatus},
        {Control::lblObjNr, u.lblObjNr}, {Control::lblBeNr, u.lblBeNr},
        {Control::lblAnzEinzelBe, u.lblAnzEinzelBe},
        {Control::cmdOK, u.cmdOK}, {Control::cmdBeenden, u.cmdBeenden},
        {Control::cmdDruckenAbbrechen, u.cmdDruckenAbbrechen}, {Control::picLatsch, u.picLatsch},
        {Control::lblDruckLaeuft, u.lblDruckLaeuft},
        {Control::cmdOptionen, u.cmdOptionen}, {Control::cmdHilfe, u.cmdHilfe},
        {Control::cmdBeStamm, u.cmdBeStamm}, {Control::cmdBeAusw, u.cmdBeAusw},
        {Control::cmdObjAusw, u.cmdObjAusw}, {Control::cmdMandStamm, u.cmdMandStamm},
        {Control::cmdPoStamm, u.cmdPoStamm},
        {Control::Label7, u.Label7}, {Control::cmd_pfad, u.cmd_pfad},
    };
}

QWidget* FrmZelsapWindow::widgetOf(Control control) const { return controls_.at(control); }

QComboBox& FrmZelsapWindow::cmbPrinter() const { return *ui_->cmbPrinter; }

void FrmZelsapWindow::wireUp(FrmZelsap& logik)
{
    logic_ = &logik;
    Ui::FrmZelsapWindow& u = *ui_;
    const auto klick = [this](QAbstractButton* knopf, void (FrmZelsap::*handler)()) {
        connect(knopf, &QAbstractButton::clicked, this, [this, handler] { callHandler(handler); });
    };
    connect(u.cmdOK, &QPushButton::clicked, this, [this] {
        if (beforeRun_ && !beforeRun_()) {
            logic_->runDenied();
            return;
        }
        callHandler(&FrmZelsap::cmdOK_Click);
        if (afterRun_)
            afterRun_();
    });
    klick(u.cmdBeenden, &FrmZelsap::cmdBeenden_Click);
    klick(u.cmdDruckenAbbrechen, &FrmZelsap::cmdDruckenAbbrechen_Click);
    klick(u.cmdOptionen, &FrmZelsap::cmdOptionen_Click);
    klick(u.cmdHilfe, &FrmZelsap::cmdHilfe_Click);
    klick(u.cmdBeStamm, &FrmZelsap::cmdBeStamm_Click);
    klick(u.cmdBeAusw, &FrmZelsap::cmdBeAusw_Click);
    klick(u.cmdObjAusw, &FrmZelsap::cmdObjAusw_Click);
    klick(u.cmdMandStamm, &FrmZelsap::cmdMandStamm_Click);
    klick(u.cmdPoStamm, &FrmZelsap::cmdPoStamm_Click);
    klick(u.cmd_pfad, &FrmZelsap::cmd_pfad_Click);
    klick(u.cmdMonatAuswahl, &FrmZelsap::cmdMonatAuswahl_Click);
    klick(u.cmdVonBisPeriodeAusw, &FrmZelsap::cmdVonBisPeriodeAusw_Click);
    // An option chosen with an arrow key gets the focus back from Qt after
    // its click: the field the handler focused must have it again, so that
    // the month typed next lands there, as after a click with the mouse.
    const auto option = [this](QAbstractButton* knopf, void (FrmZelsap::*handler)()) {
        connect(knopf, &QAbstractButton::clicked, this, [this, handler] {
            callHandler(handler);
            QTimer::singleShot(0, this, [gewollt = QPointer<QWidget>(QApplication::focusWidget())] {
                if (gewollt && gewollt->isVisible())
                    gewollt->setFocus(Qt::OtherFocusReason);
            });
        });
    };
    option(u.OptZliStandard, &FrmZelsap::OptZliStandard_Click);
    option(u.optZliMonAusw, &FrmZelsap::optZliMonAusw_Click);
    option(u.optZliPeriodeAusw, &FrmZelsap::optZliPeriodeAusw_Click);
    connect(u.cmbPrinter, &QComboBox::activated, this, [this](int index) {
        if (printerChosen_)
            printerChosen_(index);
    });
    connectInputs();
}

// The logic holds the values of the controls, as the original's controls
// hold them: every edit goes there at once.
void FrmZelsapWindow::connectInputs()
{
    Ui::FrmZelsapWindow& u = *ui_;
    const std::pair<QLineEdit*, std::string FrmZelsap::*> felder[] = {
        {u.inpVonObnr, &FrmZelsap::inpVonObnr}, {u.inpBisObnr, &FrmZelsap::inpBisObnr},
        {u.inpVonBenr, &FrmZelsap::inpVonBenr}, {u.inpBisBenr, &FrmZelsap::inpBisBenr},
        {u.inpAuswPeriode, &FrmZelsap::inpAuswPeriode}, {u.inpAuswPeriodeBis, &FrmZelsap::inpAuswPeriodeBis},
        {u.txt_dateiname, &FrmZelsap::txt_dateiname}};
    for (const auto& [feld, wert] : felder) {
        // A month field reads "0305" as "03.05".
        auto* monat = qobject_cast<InputFeld*>(feld);
        connect(feld, &QLineEdit::textChanged, this, [this, monat, w = wert](const QString& t) {
            logic_->*w = monat ? monat->wert() : t.toStdString();
        });
    }
    // Connected after the values above: a change handler reads the new text
    // (textEdited comes before textChanged and would see the old one).
    connect(u.txt_dateiname, &QLineEdit::textChanged, this, [this] { logic_->txt_dateiname_Change(); });
    connect(u.inpAuswPeriode, &QLineEdit::textChanged, this, [this] { logic_->inpAuswPeriode_Change(); });
    connect(u.inpAuswPeriodeBis, &QLineEdit::textChanged, this, [this] { logic_->inpAuswPeriodeBis_Change(); });
    const std::pair<QCheckBox*, std::int16_t FrmZelsap::*> boxen[] = {
        {u.chkGesSummeDrucken, &FrmZelsap::chkGesSummeDrucken}, {u.chkEuroAusweisen, &FrmZelsap::chkEuroAusweisen},
        {u.chkVersandadrDrucken, &FrmZelsap::chkVersandadrDrucken}, {u.chkBSSTSeperat, &FrmZelsap::chkBSSTSeperat},
        {u.chkLeer, &FrmZelsap::chkLeer}, {u.chkZLalsRE, &FrmZelsap::chkZLalsRE},
        {u.chkProbelauf, &FrmZelsap::chkProbelauf}};
    for (const auto& [box, wert] : boxen)
        connect(box, &QCheckBox::toggled, this,
                [this, w = wert](bool an) { logic_->*w = static_cast<std::int16_t>(an ? 1 : 0); });
}

void FrmZelsapWindow::callHandler(void (FrmZelsap::*handler)())
{
    if (!logic_)
        return;
    (logic_->*handler)();
    if (logic_->closed())
        QDialog::reject();
}

void FrmZelsapWindow::reject()
{
    if (!logic_ || logic_->Form_QueryUnload())
        QDialog::reject();
}

bool FrmZelsapWindow::formTaste(int key)
{
    switch (key) {
    case Qt::Key_F1: logic_->Form_KeyDown(KeyF1); return true;
    case Qt::Key_F2: logic_->Form_KeyDown(KeyF2); return true;
    case Qt::Key_Escape: callHandler(&FrmZelsap::escape); return true;
    default: return false;
    }
}

// During a run the other controls stay as they are shown but take no
// input: the run reads them while it goes on.
bool FrmZelsapWindow::inRunLocked(QObject* watched, QEvent* event) const
{
    if (!logic_->running() || !inputEvent(event->type()))
        return false;
    if (watched != ui_->cmdDruckenAbbrechen)
        return true;
    // Tab would move the focus onto a control that takes no input.
    const auto* taste = dynamic_cast<const QKeyEvent*>(event);
    return taste && (taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab);
}

bool FrmZelsapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!logic_)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || (!logic_->running() && (key == Qt::Key_F1 || key == Qt::Key_F2)))
            return formTaste(key);
    }
    if (inRunLocked(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- ExportFormView ---

void FrmZelsapWindow::setCaption(Control control, const std::string& caption)
{
    QWidget* w = widgetOf(control);
    const QString t = text(caption);
    if (w == this)
        setWindowTitle(t);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(t);
    else if (auto* knopf = qobject_cast<QAbstractButton*>(w))
        knopf->setText(t);
    else if (auto* feld = qobject_cast<QLineEdit*>(w))
        feld->setText(t);
    else if (auto* gruppe = qobject_cast<QGroupBox*>(w))
        gruppe->setTitle(t);
}

void FrmZelsapWindow::setVisible(Control control, bool visible)
{
    QWidget* w = widgetOf(control);
    if (w == this)
        QDialog::setVisible(visible);
    else
        w->setVisible(visible);
}

void FrmZelsapWindow::setEnabled(Control control, bool enabled) { widgetOf(control)->setEnabled(enabled); }

void FrmZelsapWindow::setColours(Control control, std::uint32_t back, std::uint32_t fore)
{
    QWidget* w = widgetOf(control);
    QPalette palette = w->palette();
    const QPalette standard = QApplication::palette(w);
    const QColor hinten = systemColor(back) ? standard.color(QPalette::Button) : colorFrom(back);
    const QColor vorne = systemColor(fore) ? standard.color(QPalette::ButtonText) : colorFrom(fore);
    for (const QPalette::ColorRole rolle : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(rolle, hinten);
    for (const QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(rolle, vorne);
    w->setPalette(palette);
}

void FrmZelsapWindow::setFocus(Control control) { widgetOf(control)->setFocus(Qt::OtherFocusReason); }

void FrmZelsapWindow::setDefault(Control control)
{
    if (auto* knopf = qobject_cast<QPushButton*>(widgetOf(control)))
        knopf->setDefault(true);
}

void FrmZelsapWindow::setValue(Control control, int wert)
{
    if (auto* knopf = qobject_cast<QAbstractButton*>(widgetOf(control)))
        knopf->setChecked(wert != 0);
}

// Painted at the run's next yield, a few milliseconds later: painting at
// once for every unit would cost more than the run itself.
void FrmZelsapWindow::refresh(Control control) { widgetOf(control)->update(); }

void FrmZelsapWindow::setMousePointer(int pointer) { screen_.setMousePointer(pointer); }

} // namespace zelsap
