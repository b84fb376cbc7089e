#include "export/run_outcome.h"
#include "export/run_reporter.h"
#include "support/error_entries.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

struct RecordedReports {
    RunReporter reporter;
    RecordingErrorReporter inner;
    int paused = 0;
    RecordedReports() : reporter(inner, [this] { ++paused; }) {}
    std::vector<std::string> texts() const { return test::entryTexts(inner); }
};

TEST(RunReporter, RepeatedErrorIsReportedOnceAndCountedWhenTheRunEnds)
{
    RecordedReports f;
    f.reporter.beginRun();
    for (int i = 0; i < 5; ++i)
        f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    f.reporter.report("ort B", RuntimeError(6, "Überlauf"));  // another place
    f.reporter.report("ort A", RuntimeError(13, "Typen unverträglich")); // another error
    EXPECT_EQ(f.texts().size(), 3u);
    EXPECT_EQ(f.reporter.reportCount(), 7);
    f.reporter.endRun();
    EXPECT_EQ(f.texts(), (std::vector<std::string>{
                             "ort A | 6 | Überlauf", "ort B | 6 | Überlauf", "ort A | 13 | Typen unverträglich",
                             "ort A | 6 | Überlauf (in diesem Lauf 5-mal aufgetreten, nur das erste Mal gemeldet)"}));
    EXPECT_EQ(f.paused, 0);

    // Outside a run every report passes, and the next run counts anew.
    f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.texts().size(), 6u);
    f.reporter.beginRun();
    f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.texts().size(), 7u);
    EXPECT_EQ(f.reporter.reportCount(), 1);
}

TEST(RunReporter, FailedWriteStopsTheRunOnceAndSilencesWhatFollows)
{
    RecordedReports f;
    f.reporter.beginRun();
    f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    f.reporter.report("ort S", writeFailure(57, "Platte voll"));
    f.reporter.report("ort S", writeFailure(57, "Platte voll"));
    f.reporter.report("ort T", RuntimeError(3000, "Folgefehler"));
    EXPECT_EQ(f.paused, 1);
    ASSERT_TRUE(f.reporter.stoppingError());
    EXPECT_EQ(f.reporter.stoppingError()->description(), "Platte voll");
    EXPECT_EQ(f.reporter.reportCount(), 1);
    f.reporter.endRun();
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"ort A | 6 | Überlauf", "ort S | 57 | Platte voll"}));
}

// A batch run is the form's whole life: what was reported while the form
// loaded counts for its run, and the ledger's list names each error once.
TEST(RunReporter, ReportsBeforeTheRunCountWhenTheHostSaysSo)
{
    RecordedReports f;
    f.reporter.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.reporter.beginRun(true);
    f.reporter.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.reporter.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.reporter.reportCount(), 3);
    EXPECT_EQ(f.reporter.reportedErrors(),
              (std::vector<std::string>{"Fehler 3051: Schreibgeschützt (2-mal)", "Fehler 6: Überlauf"}));
    EXPECT_EQ(f.texts().size(), 2u); // the repeat in the run is not shown again
    f.reporter.endRun();

    f.reporter.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.reporter.beginRun();
    EXPECT_EQ(f.reporter.reportCount(), 0);
    EXPECT_TRUE(f.reporter.reportedErrors().empty());
}

// The closing sentence of a failed run names its cause once, with one full
// stop, whether the cause's text brings its own or not.
TEST(RunOutcome, FailedRunNamesItsCauseInOneSentence)
{
    for (const char* cause : {"Die Datenbank 'w.db' ist beschädigt.", "Die Datenbank 'w.db' ist beschädigt"}) {
        RunOutcome outcome;
        outcome.art = RunOutcome::Art::Failed;
        outcome.cause = cause;
        EXPECT_EQ(outcome.text(), "Export fehlgeschlagen: Die Datenbank 'w.db' ist beschädigt. Die SAP-Datei eines "
                                  "früheren Laufs ist unverändert.");
    }
}

} // namespace
} // namespace zelsap::test
