/*
 * Tests the checks on the selection that run before anything is written, driven through
 * FrmZelsap's OK button or through an ExportRun started from options. A bad object range or period
 * shows one OK message and puts focus on the field at fault. A month beyond a status month asks a
 * yes/no question whose Yes cancels. A selection with no objects or no units has its own message,
 * and a missing transfer folder goes to the error reporter. In the cases that check it, the SAP
 * file of an earlier run keeps its bytes.
 */
#include "export/support/export_fixture.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zelsap::test {
namespace {

// One bad selection: the range and period inputs typed into the form, the message text and title
// expected, and the control that must get focus.
struct SelectionCase {
    const char* name;
    const char* from;
    const char* to;
    PeriodOption option;
    const char* month;
    const char* monthTo;
    const char* text;
    const char* title;
    Control focus;
};

// Each bad selection shows its message, runs nothing and leaves the file of
// an earlier run as it was.
TEST(Selection, BadSelectionShowsItsMessageAndWritesNothing)
{
    using O = PeriodOption;
    using S = Control;
    // Range inputs must be whole numbers of at most nine digits, with bis not below von; any other
    // text, such as an SQL condition, fails as not a whole number. Month fields take MM.JJ: empty
    // or 0 counts as period null, and 13.05, xx.05 or 00.05 as no valid date. Both range fields
    // empty has its own text and title, and a reversed period focuses the from field.
    const SelectionCase cases[] = {
        {"bis below von", "120", "100", O::Standard, "", "", "Bis-Auswahl kleiner Von-Auswahl ist ungültig",
         "Ungültige Von-Bis-Auswahl", S::inpVonObnr},
        {"sql in the range", "1 OR 1=1", "100", O::Standard, "", "", "Die Objekt-Nr \"von:\" muss eine ganze Zahl sein.",
         "Ungültige Von-Bis-Auswahl", S::inpVonObnr},
        {"empty bis", "1", "", O::Standard, "", "", "Die Objekt-Nr \"bis:\" muss eine ganze Zahl sein.",
         "Ungültige Von-Bis-Auswahl", S::inpBisObnr},
        {"bis beyond the limit", "1", "99999999999", O::Standard, "", "",
         "Die Objekt-Nr \"bis:\" darf höchstens 9 Stellen haben (bis 999999999).", "Ungültige Von-Bis-Auswahl",
         S::inpBisObnr},
        {"month empty", "0", "99999", O::MonthSelection, "", "", "\"Auswahl MM.JJ:\" hat unzulässige Periode Null", "",
         S::inpAuswPeriode},
        {"month zero", "0", "99999", O::MonthSelection, "0", "", "\"Auswahl MM.JJ:\" hat unzulässige Periode Null", "",
         S::inpAuswPeriode},
        {"month no date", "0", "99999", O::MonthSelection, "13.05", "",
         "\"Auswahl MM.JJ:\" ist kein gültiger Datumswert", "", S::inpAuswPeriode},
        {"period both empty", "0", "99999", O::PeriodRange, "", "",
         "\"Auswahl von MM.JJ:\" und \"Auswahl bis MM.JJ:\" sind Null.\nBitte eine gültige Von- und "
         "Bis-Auwahl-Periode eingeben.",
         "Perioden-Auwahl NULL ungültig", S::inpAuswPeriode},
        {"period from empty", "0", "99999", O::PeriodRange, "", "02.05",
         "\"Auswahl von MM.JJ:\" hat unzulässige Periode Null", "", S::inpAuswPeriode},
        {"period from no date", "0", "99999", O::PeriodRange, "xx.05", "02.05",
         "\"Auswahl von MM.JJ:\" ist kein gültiger Datumswert", "", S::inpAuswPeriode},
        {"period to empty", "0", "99999", O::PeriodRange, "01.05", "0", "\"Bis-MM.JJ:\" hat unzulässige Periode Null",
         "", S::inpAuswPeriodeBis},
        {"period to no date", "0", "99999", O::PeriodRange, "01.05", "00.05",
         "\"Bis-MM.JJ:\" ist kein gültiger Datumswert", "", S::inpAuswPeriodeBis},
        {"period reversed", "0", "99999", O::PeriodRange, "03.05", "01.05",
         "\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", "", S::inpAuswPeriode},
    };
    ExportFixture f("auswahl");
    f.employee();
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.name);
        { std::ofstream(f.sapPath(), std::ios::binary) << "ALT\r\n"; }
        f.messages.clear();
        // The fixture returns the same form for every case, so all input fields and the period
        // mode are set anew each time.
        FrmZelsap& form = f.form();
        form.inpVonObnr = fall.from;
        form.inpBisObnr = fall.to;
        form.periodMode = fall.option;
        form.inpAuswPeriode = fall.month;
        form.inpAuswPeriodeBis = fall.monthTo;
        form.cmdOK_Click();
        ASSERT_EQ(f.messages.shown().size(), 1u);
        EXPECT_EQ(f.messages.shown()[0].text, fall.text);
        EXPECT_EQ(f.messages.shown()[0].title, fall.title);
        EXPECT_EQ(f.messages.shown()[0].buttons, MsgButtons::OK);
        EXPECT_EQ(f.view.focus, fall.focus);
        // The view's focus and the run's field at fault must name the same control.
        EXPECT_EQ(form.exportRun().fieldAtFault(), fall.focus);
        EXPECT_EQ(f.sapFile(), "ALT\r\n");
        EXPECT_FALSE(form.exportRun().started());
        // The shared running flag gLaeuft must not stay set after a rejected click.
        EXPECT_FALSE(f.state.gLaeuft);
    }
    // Bad selections are only messages to the user, never entries for the error reporter.
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(Selection, MonthBeyondTheStatusMonthAsksAndYesReturnsToTheField)
{
    // The client's status month is March 2005 and object 105 has the same status date, so the
    // selection 04.05 lies beyond both.
    ExportFixture f("auswahl_frage", Date::serial(2005, 3, 31));
    f.object(105, "2005-03-31");
    FrmZelsap& form = f.form();
    form.periodMode = PeriodOption::MonthSelection;
    form.inpAuswPeriode = "04.05";
    { std::ofstream(f.sapPath(), std::ios::binary) << "ALT\r\n"; }
    // In this question Yes means cancel, so the click ends at once and focus goes back to the
    // month field.
    f.messages.script({MsgResult::Yes});
    form.cmdOK_Click();
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].text,
              "Allg. RD-Status-MM.JJ:  03.05\neingegebenes \"Auswahl MM.JJ:\"  04.05\n\n"
              "Hinweis: AuswahlPeriode ist größer dem allgemeinen RD-Monatsstatus.\n\n"
              "Abbrechen ... \"JA\" klicken\nNicht Abbrechen ... \"NEIN\" klicken");
    EXPECT_EQ(f.messages.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(f.messages.shown()[0].title, "Hinweis");
    EXPECT_EQ(f.view.focus, Control::inpAuswPeriode);
    EXPECT_EQ(f.sapFile(), "ALT\r\n");

    // "Nein" goes on; the object's own status month then asks again, and
    // "Ja" there stops the run with the cancel message.
    f.messages.clear();
    // No to the client's question, then Yes to the object's question; the third message is the
    // cancel notice.
    f.messages.script({MsgResult::No, MsgResult::Yes});
    form.cmdOK_Click();
    const auto texts = f.messages.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1],
              "Objekt-Nr: 00105\nObjekt-Status-MM.JJ:  03.05\neingegebenes \"Auswahl MM.JJ:\"  04.05\n\n"
              "Hinweis: AuswahlPeriode ist größer dem Objekt-Monatsstatus.\n\n"
              "Abbrechen ... \"JA\" klicken\nNicht Abbrechen ... \"NEIN\" klicken");
    EXPECT_EQ(texts[2], "Verarbeitung durch Anwender abgebrochen");
    // After cancelling at the object, focus returns to the von field, not to the month.
    EXPECT_EQ(f.view.focus, Control::inpVonObnr);
    EXPECT_EQ(f.sapFile(), "ALT\r\n");
    // The cancelled run leaves an existing but empty file at stoppedRunPath, while the SAP file
    // keeps its earlier bytes.
    EXPECT_EQ(readFile(stoppedRunPath(f.sapPath().string())), "");
    EXPECT_FALSE(f.state.gLaeuft);
}

TEST(Selection, PeriodToBeyondTheObjectStatusAsksWithTheToMonth)
{
    // The client's status month is June, so only the object's March status lies below the to-month
    // 05.05; the question names the to-month in its own wording.
    ExportFixture f("auswahl_bis", Date::serial(2005, 6, 30));
    f.object(105, "2005-03-31");
    ExportRun& run = f.exportRun();
    f.startOptions.period = PeriodOption::PeriodRange;
    f.startOptions.periodFrom = "01.05";
    f.startOptions.periodTo = "05.05";
    f.messages.script({MsgResult::Yes});
    run.run(f.startOptions);
    ASSERT_GE(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].text,
              "Objekt-Nr: 00105\nObjekt-Status MM.JJ:  03.05\neingegebenes \"Auswahl bis MM.JJ:\"  05.05\n\n"
              "Hinweis: Auswahl bis Periode ist größer dem Objekt-Monatsstatus.\n\n"
              "Abbrechen ... \"JA\" klicken\nNicht Abbrechen ... \"NEIN\" klicken");
}

TEST(Selection, NoObjectsAndNoUnitsHaveTheirMessages)
{
    ExportFixture f("auswahl_leer");
    f.object(105, "2005-03-31");
    // With 106 left out, the range 106 to 200 finds no object, and the run does not start.
    f.object(106, "2005-03-31", 1); // left out of monthly processing
    f.item(3, "Hauptmiete", 10, "815");
    ExportRun& run = f.exportRun();
    f.startOptions.fromNumber = "106";
    f.startOptions.toNumber = "200";
    { std::ofstream(f.sapPath(), std::ios::binary) << "ALT\r\n"; }
    run.run(f.startOptions);
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Keine Objekte zum Exportieren gefunden"});
    EXPECT_FALSE(run.started());
    EXPECT_EQ(f.sapFile(), "ALT\r\n");

    f.messages.clear();
    // The new run resets the range to start from 0, so object 105 is selected but has no units;
    // unlike the first run, this one leaves the SAP file empty.
    ExportRun& next = f.nextExportRun();
    f.startOptions.toNumber = "200";
    next.run(f.startOptions);
    EXPECT_EQ(f.messages.texts(),
              std::vector<std::string>{"Mit dieser Auswahl keine Bestandseinheiten für Zinsliste gefunden"});
    EXPECT_EQ(f.sapFile(), "");
}

// The usual monthly run: the client's and the object's status months stored
// on the 1st, that month chosen, one object typed in both range fields.
TEST(Selection, StatusMonthOnTheFirstAndARangeOfOneObjectRunWithoutAQuestion)
{
    ExportFixture f("auswahl_gleich", Date::serial(2005, 3, 1));
    f.employee({.statusIso = "2005-03-01"});
    // One pass with a single month and one with a range from and to 03.05; each pass takes a new
    // run, since a run serves one call.
    for (const auto& [option, to] : {std::pair{PeriodOption::MonthSelection, ""},
                                      std::pair{PeriodOption::PeriodRange, "03.05"}}) {
        SCOPED_TRACE(static_cast<int>(option));
        f.messages.clear();
        ExportRun& run = f.nextExportRun();
        f.startOptions.fromNumber = "105";
        f.startOptions.toNumber = "105";
        f.startOptions.period = option;
        f.startOptions.periodFrom = "03.05";
        f.startOptions.periodTo = to;
        run.run(f.startOptions);
        EXPECT_TRUE(f.messages.shown().empty()) << f.messages.shown()[0].text;
        EXPECT_TRUE(run.started());
        // Day 01 comes from the status date on the 1st, with month 2 for March and year 05.
        EXPECT_EQ(f.sapFile(), "012054711""0000000350,00""0815""1\r\n");
    }
}

TEST(Selection, MissingTransferFolderEndsTheClickWithAReport)
{
    ExportFixture f("auswahl_ordner");
    f.object(105, "2005-03-31");
    // Without the transfer folder the SAP file cannot be opened.
    std::filesystem::remove_all(f.dir() / "transfer");
    f.exportRun().run(f.startOptions);
    ASSERT_EQ(f.errors.entries.size(), 1u);
    // The failure reaches the error reporter once, under the click handler's location even for a
    // run without a form, and the folder is not created again.
    EXPECT_EQ(f.errors.entries[0].location, "rdnZELSAP, in cmdOK_Click");
    EXPECT_EQ(f.errors.entries[0].number, 75);
    EXPECT_FALSE(f.exportRun().started());
    EXPECT_FALSE(std::filesystem::exists(f.dir() / "transfer"));
}

} // namespace
} // namespace zelsap::test
