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

enum class Action { Return, Cancel, Esc, ReturnThenEsc };

struct Case {
    const char* name;
    bool vonBis; // frmVonBisMMJJAuswahl, else frmPeriodeAuswahl
    const char* von;
    const char* bis;
    Action aktion;
    const char* meldung; // "" none
    const char* fokus;   // field with the focus while the window stays open
    bool offen;
    Date periodeVon;
    Date periodeBis;
    bool abgebrochen;
};

const Date null;
Date tag(int j, int m, int t) { return Date::serial(j, m, t); }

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

void tippen(QDialog& fenster, const char* feld, const char* text)
{
    auto* f = fenster.findChild<InputFeld*>(feld);
    ASSERT_NE(f, nullptr) << feld;
    f->setFocus();
    QTest::keyClicks(f, QString::fromUtf8(text));
}

void bedienen(QDialog& fenster, const Case& fall)
{
    tippen(fenster, "inpAuswPeriode", fall.von);
    if (fall.vonBis)
        tippen(fenster, "inpAuswPeriodeBis", fall.bis);
    switch (fall.aktion) {
    case Action::Return: QTest::keyClick(fenster.focusWidget(), Qt::Key_Return); break;
    case Action::Cancel: QTest::mouseClick(fenster.findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton); break;
    case Action::Esc: QTest::keyClick(fenster.focusWidget(), Qt::Key_Escape); break;
    case Action::ReturnThenEsc:
        QTest::keyClick(fenster.focusWidget(), Qt::Key_Return);
        QTest::keyClick(fenster.focusWidget(), Qt::Key_Escape);
        break;
    }
}

TEST(PeriodDialogWindow, EdgeCasesOfBothDialogs)
{
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        SharedState state;
        state.gStatusMonat = tag(2024, 12, 31);
        state.AufrufProgramm = "rdnZELSAP";
        state.PeriodeVon = tag(2020, 1, 1); // left over from an earlier dialog
        ScriptedMessageBox messages;
        PeriodeAuswahl monat(state, messages);
        VonBisMMJJAuswahl vonBis(state, messages);
        PeriodDialog& dialog = fall.vonBis ? static_cast<PeriodDialog&>(vonBis) : monat;
        dialog.Form_Load();
        std::unique_ptr<QDialog> fenster;
        if (fall.vonBis)
            fenster = std::make_unique<FrmVonBisMMJJAuswahl>(vonBis);
        else
            fenster = std::make_unique<FrmPeriodeAuswahl>(monat);
        fenster->show();
        bedienen(*fenster, fall);

        const std::vector<std::string> erwartet =
            *fall.meldung ? std::vector<std::string>{fall.meldung} : std::vector<std::string>{};
        EXPECT_EQ(messages.texts(), erwartet);
        EXPECT_EQ(fenster->isVisible(), fall.offen);
        if (fall.offen) {
            EXPECT_EQ(fenster->focusWidget()->objectName().toStdString(), fall.fokus);
        }
        EXPECT_EQ(state.PeriodeVon, fall.periodeVon);
        EXPECT_EQ(state.PeriodeBis, fall.periodeBis);
        EXPECT_EQ(state.AuswAbgebrochen, fall.abgebrochen);
    }
}

TEST(PeriodDialogWindow, CaptionsAndTheExplanationOfTheCaller)
{
    SharedState state;
    state.AufrufProgramm = "rdnZinslDru";
    ScriptedMessageBox messages;
    VonBisMMJJAuswahl dialog(state, messages);
    dialog.Form_Load();
    FrmVonBisMMJJAuswahl fenster(dialog);
    EXPECT_EQ(fenster.windowTitle().toStdString(), "    Von-Bis-Periode-Auswahl");
    EXPECT_EQ(fenster.findChild<QLabel*>("lblInfoText")->text().toStdString(), dialog.lblInfoText);
    EXPECT_TRUE(fenster.findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(fenster.findChild<QPushButton*>("cmdAbbrechen")->text().toStdString(), "Vorgang abbrechen");

    PeriodeAuswahl monat(state, messages);
    monat.Form_Load();
    FrmPeriodeAuswahl monatsFenster(monat);
    EXPECT_EQ(monatsFenster.windowTitle().toStdString(), "    Periode-Auswahl");
    EXPECT_EQ(monatsFenster.font().family().toStdString(), "Arial");
    EXPECT_EQ(monatsFenster.findChild<QPushButton*>("cmdAbbrechen")->text().toStdString(), "Abbrechen");
}

// Through the port, as the export form opens it: modal, loaded anew each time.
TEST(QtPeriodDialog, ShowTheDialogModallyAndReturnWhenItCloses)
{
    SharedState state;
    state.gStatusMonat = tag(2024, 12, 31);
    state.AuswAbgebrochen = true;
    ScriptedMessageBox messages;
    QtPeriodDialog port;
    VonBisMMJJAuswahl dialog(state, messages);
    QTimer::singleShot(0, [] {
        QWidget* fenster = QApplication::activeModalWidget();
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(fenster->objectName().toStdString(), "frmVonBisMMJJAuswahl");
        tippen(*static_cast<QDialog*>(fenster), "inpAuswPeriode", "01.24");
        tippen(*static_cast<QDialog*>(fenster), "inpAuswPeriodeBis", "06.24");
        QTest::keyClick(fenster->focusWidget(), Qt::Key_Return);
    });
    port.zeigen(dialog);
    EXPECT_TRUE(PeriodChosen(state));
    EXPECT_EQ(state.PeriodeBis, tag(2024, 6, 30));
}

} // namespace
} // namespace zelsap::test
