/*
 * Tests of the period dialogs, each shown through a ScriptedPeriodDialog port that feeds scripted
 * entries and records info texts, with refusals going to a ScriptedMessageBox. The dialogs write
 * their result into a shared SharedState: PeriodeVon, PeriodeBis, AuswAbgebrochen, and what
 * PeriodChosen reports. The info text a dialog shows depends on state.AufrufProgramm, so the
 * caller is set before each presentation.
 */
#include "dialogs/period_dialog.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

const std::string masterData = "Geben Sie eine Auswahl-Periode MM.JJ ein, von der die Stammdaten angezeigt werden "
                               "sollen.\nInnerhalb dieser Auswahl sind Stammdaten- und Vorschreibungsänderungen "
                               "nicht möglich.";

TEST(PeriodDialogs, ExplainThemselvesByTheirCaller)
{
    SharedState state;
    ScriptedMessageBox messages;
    ScriptedPeriodDialog port;
    PeriodeAuswahl month(state, messages);
    VonBisMMJJAuswahl fromTo(state, messages);
    // Each caller presents the month dialog and then the from-to dialog, so the expected texts
    // come in pairs: rdnZELSAP and rdnBeSAP give masterData for both dialogs, while rdnZinslDru
    // gives its own text for each.
    for (const char* program : {"rdnZELSAP", "rdnBeSAP", "rdnZinslDru"}) {
        state.AufrufProgramm = program;
        port.present(month);
        port.present(fromTo);
    }
    const std::vector<std::string> expected = {
        masterData, masterData, masterData, masterData,
        "Geben Sie eine Auswahl-Periode MM.JJ (abweichend zum aktuellen RD-Status-MM.JJ) ein, von der die Zinsliste "
        "gedruckt werden soll.",
        "Geben Sie eine Von-Auswahl-Periode MM.JJ und eine Bis-Auswahl-Periode MM.JJ ein, von der die Zinsliste "
        "gedruckt werden soll."};
    EXPECT_EQ(port.infoTexts(), expected);
}

// The single month may be any month up to the client's status month.
TEST(PeriodeAuswahl, RefusesMonthsAfterTheStatusMonth)
{
    SharedState state;
    state.gStatusMonat = Date::serial(2024, 12, 31);
    ScriptedMessageBox messages;
    ScriptedPeriodDialog port;
    port.script({{"12.24", ""}, {"01.25", ""}});
    PeriodeAuswahl dialog(state, messages);

    // "12.24" is the status month itself, so it is accepted and widened to the whole month, from 1
    // Dec to 31 Dec 2024.
    port.present(dialog);
    EXPECT_EQ(state.PeriodeVon, Date::serial(2024, 12, 1));
    EXPECT_EQ(state.PeriodeBis, Date::serial(2024, 12, 31));
    EXPECT_TRUE(PeriodChosen(state));

    // "01.25" lies after the status month, so the dialog closes, both dates are reset to zero and
    // exactly one message is shown.
    port.present(dialog);
    EXPECT_TRUE(dialog.closed());
    EXPECT_TRUE(state.PeriodeVon.isZero());
    EXPECT_TRUE(state.PeriodeBis.isZero());
    EXPECT_FALSE(PeriodChosen(state));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Vorschau in Zukunft nicht möglich"});
}

TEST(ScriptedPeriodDialog, LeavesWithEscWhatOkRefusesAndWhenTheScriptIsUsedUp)
{
    SharedState state;
    ScriptedMessageBox messages;
    ScriptedPeriodDialog port;
    // The first entry has "von" 03.24 after "bis" 01.24, which OK refuses; the second ends with
    // Cancel; a third presentation finds the script used up. Across all three, messages.texts()
    // holds a single entry.
    port.script({{"03.24", "01.24"}, {"01.24", "02.24", ScriptedPeriodDialog::End::Cancel}});
    VonBisMMJJAuswahl dialog(state, messages);

    port.present(dialog);
    EXPECT_TRUE(dialog.closed());
    EXPECT_FALSE(PeriodChosen(state));

    VonBisMMJJAuswahl second(state, messages);
    port.present(second);
    EXPECT_TRUE(state.AuswAbgebrochen);
    EXPECT_FALSE(PeriodChosen(state));

    VonBisMMJJAuswahl third(state, messages);
    port.present(third);
    EXPECT_TRUE(third.closed());
    EXPECT_FALSE(state.AuswAbgebrochen);
    EXPECT_EQ(messages.texts().size(), 1u);
}

} // namespace
} // namespace zelsap::test
