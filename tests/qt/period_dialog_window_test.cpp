// The period dialogs' windows driven as a clerk drives them: months typed
// into the fields found by name, Return for the default button, the cancel
// button, Esc.
#include "qt/forms/frm_periode_auswahl.h"
#include "qt/forms/frm_von_bis_mmjj_auswahl.h"
#include "qt/forms/qt_period_dialog.h"
#include "qt/widgets/input_feld.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace zelsap::test {
namespace {

// How a case ends: Return in the focused widget, a click on cmdAbbrechen, Esc, or Return followed
// by Esc when the first Return keeps the window open.
enum class Action { Return, Cancel, Esc, ReturnThenEsc };

// One row of the table below: which dialog, what is typed into each field, how the window is left,
// and the expected outcome, namely the single message shown, visibility and focus, the period in
// the shared state and the cancelled flag.
struct Case {
    const char* name;
    bool fromTo; // frmVonBisMMJJAuswahl, else frmPeriodeAuswahl
    const char* from;
    const char* to;
    Action action;
    const char* message; // "" none
    const char* focus;   // field with the focus while the window stays open
    bool open;
    // Null when the dialog must leave the period empty.
    Date periodeVon;
    Date periodeBis;
    bool cancelled;
};

// A default Date, for periods that must end up empty.
const Date null;
Date tag(int j, int m, int t) { return Date::serial(j, m, t); }

// Von-Bis rows expect the Bis month's last day; for example 02.24 to 0224 gives 1.2.2024 to
// 29.2.2024 in the leap year. A validation message keeps the window open with focus on the field
// at fault. Both fields empty or both 0 close it with no period. A single month after the status
// month 12.24 shows a message yet closes. Only the cancel button sets the cancelled flag; Esc does
// not.
const Case cases[] = {
    {"Von 01.24 bis 03.24", true, "01.24", "03.24", Action::Return, "", "", false, tag(2024, 1, 1),
     tag(2024, 3, 31), false},
    {"Bis vor Von", true, "03.24", "01.24", Action::Return, "\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.",
     "inpAuswPeriode", true, null, null, false},
    {"Bis vor Von, dann Esc", true, "03.24", "01.24", Action::ReturnThenEsc,
     "\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", "", false, null, null, false},
    {"beide leer", true, "", "", Action::Return, "", "", false, null, null, false},
    {"beide 0", true, "0", "0", Action::Return, "", "", false, null, null, false},
    {"Bis leer", true, "01.24", "", Action::Return, "\"Bis-MM.JJ:\" hat unzulässige Periode Null",
     "inpAuswPeriodeBis", true, null, null, false},
    {"Von 0", true, "0", "01.24", Action::Return, "\"Von-MM.JJ:\" hat unzulässige Periode Null", "inpAuswPeriode",
     true, null, null, false},
    {"Von kein Monat", true, "13.24", "01.24", Action::Return, "\"Von-MM.JJ:\" ist kein gültiger Datumswert",
     "inpAuswPeriode", true, null, null, false},
    {"Bis kein Monat", true, "01.24", "1.2", Action::Return, "\"Bis-MM.JJ:\" ist kein gültiger Datumswert",
     "inpAuswPeriodeBis", true, null, null, false},
    {"Februar im Schaltjahr", true, "02.24", "0224", Action::Return, "", "", false, tag(2024, 2, 1),
     tag(2024, 2, 29), false},
    {"Vorgang abbrechen", true, "01.24", "03.24", Action::Cancel, "", "", false, null, null, true},
    {"Esc", true, "01.24", "03.24", Action::Esc, "", "", false, null, null, false},
    {"Monat 05.24", false, "05.24", "", Action::Return, "", "", false, tag(2024, 5, 1), tag(2024, 5, 31), false},
    {"Statusmonat", false, "12.24", "", Action::Return, "", "", false, tag(2024, 12, 1), tag(2024, 12, 31), false},
    {"Monat leer", false, "", "", Action::Return, "", "", false, null, null, false},
    {"Monat kein Datum", false, "00.24", "", Action::Return, "Auswahlperiode ist kein gültiger Datumswert",
     "inpAuswPeriode", true, null, null, false},
    {"Monat nach dem Status", false, "01.25", "", Action::Return, "Vorschau in Zukunft nicht möglich", "", false,
     null, null, false},
    {"Abbrechen", false, "05.24", "", Action::Cancel, "", "", false, null, null, true},
};

// If the field is missing, ASSERT_NE returns from this helper only, and the case carries on
// without that input.
void type(QDialog& window, const char* field, const char* text)
{
    auto* f = window.findChild<InputFeld*>(field);
    ASSERT_NE(f, nullptr) << field;
    f->setFocus();
    QTest::keyClicks(f, QString::fromUtf8(text));
}

// Fills Von, and Bis only for the Von-Bis dialog; the keys then go to the focused widget, the
// field last typed in.
void operate(QDialog& window, const Case& fall)
{
    type(window, "inpAuswPeriode", fall.from);
    if (fall.fromTo)
        type(window, "inpAuswPeriodeBis", fall.to);
    switch (fall.action) {
    case Action::Return: QTest::keyClick(window.focusWidget(), Qt::Key_Return); break;
    case Action::Cancel: QTest::mouseClick(window.findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton); break;
    case Action::Esc: QTest::keyClick(window.focusWidget(), Qt::Key_Escape); break;
    case Action::ReturnThenEsc:
        // The first Return shows the message and keeps the window open; Esc then closes it, and
        // the periods must still be null.
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        break;
    }
}

TEST(PeriodDialogWindow, EdgeCasesOfBothDialogs)
{
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        // Fresh state for each case; 31.12.2024 is the status month the single-month dialog checks
        // against.
        SharedState state;
        state.gStatusMonat = tag(2024, 12, 31);
        state.AufrufProgramm = "rdnZELSAP";
        // PeriodeVon is preset to 2020, so each case shows whether the dialog writes or clears it.
        state.PeriodeVon = tag(2020, 1, 1); // left over from an earlier dialog
        ScriptedMessageBox messages;
        PeriodeAuswahl month(state, messages);
        VonBisMMJJAuswahl fromTo(state, messages);
        // Both dialog objects are built, but only the one the case names is loaded and shown.
        PeriodDialog& dialog = fall.fromTo ? static_cast<PeriodDialog&>(fromTo) : month;
        dialog.Form_Load();
        std::unique_ptr<QDialog> window;
        if (fall.fromTo)
            window = std::make_unique<FrmVonBisMMJJAuswahl>(fromTo);
        else
            window = std::make_unique<FrmPeriodeAuswahl>(month);
        window->show();
        operate(*window, fall);

        // An empty message string means no message may appear at all.
        const std::vector<std::string> expected =
            *fall.message ? std::vector<std::string>{fall.message} : std::vector<std::string>{};
        EXPECT_EQ(messages.texts(), expected);
        EXPECT_EQ(window->isVisible(), fall.open);
        // Focus is checked only while the window stays open.
        if (fall.open) {
            EXPECT_EQ(window->focusWidget()->objectName().toStdString(), fall.focus);
        }
        EXPECT_EQ(state.PeriodeVon, fall.periodeVon);
        EXPECT_EQ(state.PeriodeBis, fall.periodeBis);
        EXPECT_EQ(state.AuswAbgebrochen, fall.cancelled);
    }
}

TEST(PeriodDialogWindow, CaptionsAndTheExplanationOfTheCaller)
{
    SharedState state;
    state.AufrufProgramm = "rdnZinslDru";
    ScriptedMessageBox messages;
    VonBisMMJJAuswahl dialog(state, messages);
    dialog.Form_Load();
    FrmVonBisMMJJAuswahl window(dialog);
    // The four leading spaces are part of the expected title.
    EXPECT_EQ(window.windowTitle().toStdString(), "    Von-Bis-Periode-Auswahl");
    // The label must show what Form_Load put into lblInfoText for the caller rdnZinslDru.
    EXPECT_EQ(window.findChild<QLabel*>("lblInfoText")->text().toStdString(), dialog.lblInfoText);
    EXPECT_TRUE(window.findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(window.findChild<QPushButton*>("cmdAbbrechen")->text().toStdString(), "Vorgang abbrechen");

    PeriodeAuswahl month(state, messages);
    month.Form_Load();
    FrmPeriodeAuswahl monthWindow(month);
    EXPECT_EQ(monthWindow.windowTitle().toStdString(), "    Periode-Auswahl");
    EXPECT_EQ(monthWindow.font().family().toStdString(), "Arial");
    EXPECT_EQ(monthWindow.findChild<QPushButton*>("cmdAbbrechen")->text().toStdString(), "Abbrechen");
}

// Through the port, as the export form opens it: modal, loaded anew each time.
TEST(QtPeriodDialog, ShowTheDialogModallyAndReturnWhenItCloses)
{
    SharedState state;
    state.gStatusMonat = tag(2024, 12, 31);
    // The flag starts true, as after an earlier cancel, and the completed choice must still count
    // as chosen.
    state.AuswAbgebrochen = true;
    ScriptedMessageBox messages;
    QtPeriodDialog port;
    VonBisMMJJAuswahl dialog(state, messages);
    // The zero-delay timer fires inside the modal loop that present starts; it fills both fields
    // and confirms, and without it present would not return.
    QTimer::singleShot(0, [] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName().toStdString(), "frmVonBisMMJJAuswahl");
        type(*static_cast<QDialog*>(window), "inpAuswPeriode", "01.24");
        type(*static_cast<QDialog*>(window), "inpAuswPeriodeBis", "06.24");
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    });
    port.present(dialog);
    EXPECT_TRUE(PeriodChosen(state));
    // The end date is the last day of June 2024, the 30th.
    EXPECT_EQ(state.PeriodeBis, tag(2024, 6, 30));
}

} // namespace
} // namespace zelsap::test
