/*
 * Qt window of the export form serving as its ExportFormView: each Control maps to its widget,
 * clicks and edits go to the FrmZelsap passed to wireUp, and the logic sets captions, visibility,
 * colours and focus through it. Until wireUp, handlers and keys reach no logic. An event filter on
 * the window and its children sends Esc, F1 and F2 to the logic and blocks input during a run,
 * except on the cancel button. The owner's before-run and after-run callbacks bracket each
 * cmdOK_Click.
 */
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
QColor colorFrom(std::uint32_t value)
{
    // Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The high bit marks a system colour; setColours then takes the standard palette instead of
// decoding.
bool systemColor(std::uint32_t value) { return (value & 0x80000000u) != 0; }

// The input kinds blocked during a run; paint, timer and other events still pass.
bool inputEvent(QEvent::Type kind)
{
    switch (kind) {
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
    ui_->lblPrintRunning->setObjectName(QStringLiteral("lblDruckLäuft"));
    // Without autofill a label paints no background, so setColours would not show on it.
    ui_->lblPrintRunning->setAutoFillBackground(true);
    // The path can be selected and copied, not edited.
    ui_->lblEzPfadName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connectControls();
    // Only widgets that exist now get the filter; widgets added later get none from here.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The window itself is filtered too, for keys that reach it directly.
    installEventFilter(this);
}

FrmZelsapWindow::~FrmZelsapWindow() = default;

void FrmZelsapWindow::connectControls()
{
    Ui::FrmZelsapWindow& u = *ui_;
    // widgetOf looks only here, so any Control the logic names must be listed.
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
        {Control::lblPrintRunning, u.lblPrintRunning},
        {Control::cmdOptionen, u.cmdOptionen}, {Control::cmdHilfe, u.cmdHilfe},
        {Control::cmdBeStamm, u.cmdBeStamm}, {Control::cmdBeAusw, u.cmdBeAusw},
        {Control::cmdObjAusw, u.cmdObjAusw}, {Control::cmdMandStamm, u.cmdMandStamm},
        {Control::cmdPoStamm, u.cmdPoStamm},
        {Control::Label7, u.Label7}, {Control::cmd_pfad, u.cmd_pfad},
    };
}

QWidget* FrmZelsapWindow::widgetOf(Control control) const { return controls_.at(control); }

QComboBox& FrmZelsapWindow::cmbPrinter() const { return *ui_->cmbPrinter; }

void FrmZelsapWindow::wireUp(FrmZelsap& logic)
{
    // From here on callHandler, reject and eventFilter act on the logic.
    logic_ = &logic;
    Ui::FrmZelsapWindow& u = *ui_;
    const auto click = [this](QAbstractButton* button, void (FrmZelsap::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { callHandler(handler); });
    };
    // A false before-run callback denies the run; with none set the run goes ahead. afterRun_
    // follows cmdOK_Click, whose run ends inside it.
    connect(u.cmdOK, &QPushButton::clicked, this, [this] {
        if (beforeRun_ && !beforeRun_()) {
            logic_->runDenied();
            return;
        }
        callHandler(&FrmZelsap::cmdOK_Click);
        if (afterRun_)
            afterRun_();
    });
    click(u.cmdBeenden, &FrmZelsap::cmdBeenden_Click);
    click(u.cmdDruckenAbbrechen, &FrmZelsap::cmdDruckenAbbrechen_Click);
    click(u.cmdOptionen, &FrmZelsap::cmdOptionen_Click);
    click(u.cmdHilfe, &FrmZelsap::cmdHilfe_Click);
    click(u.cmdBeStamm, &FrmZelsap::cmdBeStamm_Click);
    click(u.cmdBeAusw, &FrmZelsap::cmdBeAusw_Click);
    click(u.cmdObjAusw, &FrmZelsap::cmdObjAusw_Click);
    click(u.cmdMandStamm, &FrmZelsap::cmdMandStamm_Click);
    click(u.cmdPoStamm, &FrmZelsap::cmdPoStamm_Click);
    click(u.cmd_pfad, &FrmZelsap::cmd_pfad_Click);
    click(u.cmdMonatAuswahl, &FrmZelsap::cmdMonatAuswahl_Click);
    click(u.cmdVonBisPeriodeAusw, &FrmZelsap::cmdVonBisPeriodeAusw_Click);
    // An option chosen with an arrow key gets the focus back from Qt after
    // its click: the field the handler focused must have it again, so that
    // the month typed next lands there, as after a click with the mouse.
    const auto option = [this](QAbstractButton* button, void (FrmZelsap::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] {
            callHandler(handler);
            // The zero timer fires after Qt has finished the click and set its own focus; the
            // field focused by the handler is captured now and refocused then, guarded by QPointer
            // against deletion.
            QTimer::singleShot(0, this, [wanted = QPointer<QWidget>(QApplication::focusWidget())] {
                if (wanted && wanted->isVisible())
                    wanted->setFocus(Qt::OtherFocusReason);
            });
        });
    };
    option(u.OptZliStandard, &FrmZelsap::OptZliStandard_Click);
    option(u.optZliMonAusw, &FrmZelsap::optZliMonAusw_Click);
    option(u.optZliPeriodeAusw, &FrmZelsap::optZliPeriodeAusw_Click);
    // activated comes only from the user's choice, not from setCurrentIndex.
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
    const std::pair<QLineEdit*, std::string FrmZelsap::*> fields[] = {
        {u.inpVonObnr, &FrmZelsap::inpVonObnr}, {u.inpBisObnr, &FrmZelsap::inpBisObnr},
        {u.inpVonBenr, &FrmZelsap::inpVonBenr}, {u.inpBisBenr, &FrmZelsap::inpBisBenr},
        {u.inpAuswPeriode, &FrmZelsap::inpAuswPeriode}, {u.inpAuswPeriodeBis, &FrmZelsap::inpAuswPeriodeBis},
        {u.txt_dateiname, &FrmZelsap::txt_dateiname}};
    for (const auto& [field, value] : fields) {
        // A month field reads "0305" as "03.05".
        auto* month = qobject_cast<InputFeld*>(field);
        // Qt calls slots in connection order, so these value slots run before the change handlers
        // connected below.
        connect(field, &QLineEdit::textChanged, this, [this, month, w = value](const QString& t) {
            logic_->*w = month ? month->value() : t.toStdString();
        });
    }
    // Connected after the values above: a change handler reads the new text
    // (textEdited comes before textChanged and would see the old one).
    connect(u.txt_dateiname, &QLineEdit::textChanged, this, [this] { logic_->txt_dateiname_Change(); });
    connect(u.inpAuswPeriode, &QLineEdit::textChanged, this, [this] { logic_->inpAuswPeriode_Change(); });
    connect(u.inpAuswPeriodeBis, &QLineEdit::textChanged, this, [this] { logic_->inpAuswPeriodeBis_Change(); });
    // Check boxes are stored as 1 or 0.
    const std::pair<QCheckBox*, std::int16_t FrmZelsap::*> boxen[] = {
        {u.chkGesSummeDrucken, &FrmZelsap::chkGesSummeDrucken}, {u.chkEuroAusweisen, &FrmZelsap::chkEuroAusweisen},
        {u.chkVersandadrDrucken, &FrmZelsap::chkVersandadrDrucken}, {u.chkBSSTSeperat, &FrmZelsap::chkBSSTSeperat},
        {u.chkLeer, &FrmZelsap::chkLeer}, {u.chkZLalsRE, &FrmZelsap::chkZLalsRE},
        {u.chkTrialRun, &FrmZelsap::chkTrialRun}};
    for (const auto& [box, value] : boxen)
        connect(box, &QCheckBox::toggled, this,
                [this, w = value](bool an) { logic_->*w = static_cast<std::int16_t>(an ? 1 : 0); });
}

void FrmZelsapWindow::callHandler(void (FrmZelsap::*handler)())
{
    // Before wireUp there is no logic to call.
    if (!logic_)
        return;
    (logic_->*handler)();
    // If the handler closed the form, the dialog closes through QDialog::reject, skipping this
    // class's reject and its Form_QueryUnload.
    if (logic_->closed())
        QDialog::reject();
}

void FrmZelsapWindow::reject()
{
    // Closes only when Form_QueryUnload agrees; before wireUp it always closes.
    if (!logic_ || logic_->Form_QueryUnload())
        QDialog::reject();
}

bool FrmZelsapWindow::formTaste(int key)
{
    switch (key) {
    // Returning true consumes the key; Esc runs the logic's escape through callHandler, so it can
    // close the form.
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
    // During a run every widget but the cancel button is blocked, the window included.
    if (watched != ui_->cmdDruckenAbbrechen)
        return true;
    // Tab would move the focus onto a control that takes no input.
    const auto* taste = dynamic_cast<const QKeyEvent*>(event);
    // Only key events can be Tab; clicks and other keys on the cancel button pass.
    return taste && (taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab);
}

bool FrmZelsapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!logic_)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Esc reaches the form even during a run; F1 and F2 only outside one, and during a run
        // inRunLocked swallows them.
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
    // The window gets a title; labels, buttons, line edits and group boxes get text; other widgets
    // are left unchanged.
    if (w == this)
        setWindowTitle(t);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(t);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(t);
    else if (auto* field = qobject_cast<QLineEdit*>(w))
        field->setText(t);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(t);
}

void FrmZelsapWindow::setVisible(Control control, bool visible)
{
    QWidget* w = widgetOf(control);
    // The window itself goes through QDialog's own setVisible.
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
    // A system colour takes the application's standard button colours for this widget.
    const QColor backColour = systemColor(back) ? standard.color(QPalette::Button) : colorFrom(back);
    const QColor front = systemColor(fore) ? standard.color(QPalette::ButtonText) : colorFrom(fore);
    // The same colour goes to the window, button and base roles, so labels, buttons and fields all
    // show it.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, backColour);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, front);
    w->setPalette(palette);
}

void FrmZelsapWindow::setFocus(Control control) { widgetOf(control)->setFocus(Qt::OtherFocusReason); }

void FrmZelsapWindow::setDefault(Control control)
{
    // Only push buttons can be the default; others are ignored.
    if (auto* button = qobject_cast<QPushButton*>(widgetOf(control)))
        button->setDefault(true);
}

void FrmZelsapWindow::setValue(Control control, int value)
{
    // Any nonzero value checks the button; widgets that are not buttons are ignored.
    if (auto* button = qobject_cast<QAbstractButton*>(widgetOf(control)))
        button->setChecked(value != 0);
}

// Painted at the run's next yield, a few milliseconds later: painting at
// once for every unit would cost more than the run itself.
void FrmZelsapWindow::refresh(Control control) { widgetOf(control)->update(); }

void FrmZelsapWindow::setMousePointer(int pointer) { screen_.setMousePointer(pointer); }

} // namespace zelsap
