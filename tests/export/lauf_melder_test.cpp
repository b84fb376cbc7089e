#include "export/lauf_ausgang.h"
#include "export/lauf_melder.h"

#include <gtest/gtest.h>

namespace zelsap {
namespace {

struct RecordedReports {
    LaufMelder melder;
    RecordingErrorReporter innen;
    int angehalten = 0;
    RecordedReports() : melder(innen, [this] { ++angehalten; }) {}
    std::vector<std::string> texte() const
    {
        std::vector<std::string> t;
        for (const auto& e : innen.entries)
            t.push_back(e.location + "|" + std::to_string(e.number) + "|" + e.description);
        return t;
    }
};

TEST(LaufMelder, RepeatedErrorIsReportedOnceAndCountedWhenTheRunEnds)
{
    RecordedReports f;
    f.melder.laufBeginnen();
    for (int i = 0; i < 5; ++i)
        f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    f.melder.report("ort B", RuntimeError(6, "Überlauf"));  // another place
    f.melder.report("ort A", RuntimeError(13, "Typen unverträglich")); // another error
    EXPECT_EQ(f.texte().size(), 3u);
    EXPECT_EQ(f.melder.meldungen(), 7);
    f.melder.laufBeenden();
    EXPECT_EQ(f.texte(), (std::vector<std::string>{
                             "ort A|6|Überlauf", "ort B|6|Überlauf", "ort A|13|Typen unverträglich",
                             "ort A|6|Überlauf (in diesem Lauf 5-mal aufgetreten, nur das erste Mal gemeldet)"}));
    EXPECT_EQ(f.angehalten, 0);

    // Outside a run every report passes, and the next run counts anew.
    f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.texte().size(), 6u);
    f.melder.laufBeginnen();
    f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.texte().size(), 7u);
    EXPECT_EQ(f.melder.meldungen(), 1);
}

TEST(LaufMelder, FailedWriteStopsTheRunOnceAndSilencesWhatFollows)
{
    RecordedReports f;
    f.melder.laufBeginnen();
    f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    f.melder.report("ort S", writeFailure(57, "Platte voll"));
    f.melder.report("ort S", writeFailure(57, "Platte voll"));
    f.melder.report("ort T", RuntimeError(3000, "Folgefehler"));
    EXPECT_EQ(f.angehalten, 1);
    ASSERT_TRUE(f.melder.abbruchFehler());
    EXPECT_EQ(f.melder.abbruchFehler()->description(), "Platte voll");
    EXPECT_EQ(f.melder.meldungen(), 1);
    f.melder.laufBeenden();
    EXPECT_EQ(f.texte(), (std::vector<std::string>{"ort A|6|Überlauf", "ort S|57|Platte voll"}));
}

// A batch run is the form's whole life: what was reported while the form
// loaded counts for its run, and the ledger's list names each error once.
TEST(LaufMelder, ReportsBeforeTheRunCountWhenTheHostSaysSo)
{
    RecordedReports f;
    f.melder.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.melder.laufBeginnen(true);
    f.melder.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.melder.report("ort A", RuntimeError(6, "Überlauf"));
    EXPECT_EQ(f.melder.meldungen(), 3);
    EXPECT_EQ(f.melder.gemeldet(),
              (std::vector<std::string>{"Fehler 3051: Schreibgeschützt (2-mal)", "Fehler 6: Überlauf"}));
    EXPECT_EQ(f.texte().size(), 2u); // the repeat in the run is not shown again
    f.melder.laufBeenden();

    f.melder.report("ort L", RuntimeError(3051, "Schreibgeschützt"));
    f.melder.laufBeginnen();
    EXPECT_EQ(f.melder.meldungen(), 0);
    EXPECT_TRUE(f.melder.gemeldet().empty());
}

// The closing sentence of a failed run names its cause once, with one full
// stop, whether the cause's text brings its own or not.
TEST(LaufAusgang, FailedRunNamesItsCauseInOneSentence)
{
    for (const char* ursache : {"Die Datenbank 'w.db' ist beschädigt.", "Die Datenbank 'w.db' ist beschädigt"}) {
        LaufAusgang ausgang;
        ausgang.art = LaufAusgang::Art::Fehlgeschlagen;
        ausgang.ursache = ursache;
        EXPECT_EQ(ausgang.text(), "Export fehlgeschlagen: Die Datenbank 'w.db' ist beschädigt. Die SAP-Datei eines "
                                  "früheren Laufs ist unverändert.");
    }
}

} // namespace
} // namespace zelsap
