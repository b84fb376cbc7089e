// The closing message of a run and the words the form's status label
// takes from it.
#include "export/run_outcome.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(RunOutcome, CountsCarryTheThousandsSeparatorAndARealRunItsSum)
{
    RunOutcome a;
    a.art = RunOutcome::Art::Done;
    a.records = 160000;
    // 123.456,789 rounds to 123.456,79 in the message.
    a.sum = Currency::fromRaw(1234567890); // 123.456,789
    // 160000 prints as 160.000, with the dot as thousands separator.
    EXPECT_EQ(a.text(), "Export beendet: 160.000 Sätze mit der Summe 123.456,79 in die SAP-Datei geschrieben.");
    a.art = RunOutcome::Art::DoneWithOmissions;
    a.omitted = 1200;
    // A count of 1 takes the singular "Fehlermeldung".
    a.messages = 1;
    EXPECT_EQ(a.text(), "Export beendet, aber unvollständig: 160.000 Sätze mit der Summe 123.456,79 geschrieben, "
                        "1.200 Sätze ausgelassen, 1 Fehlermeldung.");
    // Charge rows no selection finds are not left out silently.
    a.skippedRows = 2;
    // Skipped charge rows add their own sentence after the omission sentence.
    EXPECT_EQ(a.text(), "Export beendet, aber unvollständig: 160.000 Sätze mit der Summe 123.456,79 geschrieben, "
                        "1.200 Sätze ausgelassen, 1 Fehlermeldung. 2 Vorschreibungen ohne Betrag oder Datum "
                        "übergangen (zelsap check listet sie).");
}

TEST(RunOutcome, ShortTextIsTheOpeningOfTheClosingMessage)
{
    using Art = RunOutcome::Art;
    // The entries are Art, trial flag and expected short text. NotStarted has no short text at
    // all.
    const std::tuple<Art, bool, const char*> cases[] = {
        {Art::NotStarted, false, ""},
        {Art::Done, false, "Export beendet"},
        {Art::DoneWithOmissions, false, "Export beendet, aber unvollständig"},
        {Art::Paused, false, "Export abgebrochen"},
        {Art::Failed, false, "Export fehlgeschlagen"},
        {Art::Done, true, "Probelauf beendet"},
        {Art::Paused, true, "Probelauf abgebrochen"},
        {Art::Failed, true, "Probelauf fehlgeschlagen"},
    };
    for (const auto& [art, probe, shortcut] : cases) {
        RunOutcome a;
        a.art = art;
        a.trialRun = probe;
        a.records = 1000;
        // A cause is set for every case, yet the short text must not include it.
        a.cause = "Datenträger voll.";
        EXPECT_EQ(a.shortText(), shortcut) << a.text();
        // The short text is always the start of the full closing message.
        EXPECT_EQ(a.text().rfind(shortcut, 0), 0u);
    }
}

} // namespace
} // namespace zelsap::test
