// The export window as it loads, its option buttons, its scaling, its
// buttons into the host's programs and its help.
#include "support/export_form_test.h"

#include "export/host_programs.h"
#include "ui/selection_program.h"
#include "ui/error_message_program.h"
#include "ui/screen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zelsap::test {
namespace {

// Each test gets a client folder named after the running test, holding one object, 105, and the
// call parameters built for it.
class FrmZelsapWindowTest : public ::testing::Test {
protected:
    // With the status date 2005-03-31, the form shows "03.2005" in lblAuswMonStatus.
    FrmZelsapWindowTest() : m("fenster_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                          "2005-03-31")
    {
        m.object(105, "2005-03-31");
        // The client is closed before its parameters are built and before the form opens its
        // database.
        m.close();
        parameter = callParameter(m, "2005-03-31");
    }

    // Runs the test's action and then closes the window, because ExportFormTest::open reports a
    // failure if the form is still visible when the action returns.
    void open(const std::function<void(ExportFormAssembly&)>& action)
    {
        t.open(parameter, [&](ExportFormAssembly& f) {
            action(f);
            f.window().close();
        });
    }

    ClientFolder m;
    // Built once per test; a test may overwrite entries, as the help test does at 7 and 60, before
    // calling open.
    std::vector<Variant> parameter;
    ExportFormTest t;
};

// Finds the control by its object name; isVisible is false for a control hidden on the shown
// window.
bool visible(ExportFormAssembly& f, const char* name) { return kind(f, name)->isVisible(); }

// The control that has the focus in the form (the offscreen window is never active).
bool focus(ExportFormAssembly& f, const char* name) { return f.window().focusWidget() == kind(f, name); }

TEST_F(FrmZelsapWindowTest, LoadsWithTheControlsOfTheForm)
{
    open([&](ExportFormAssembly& f) {
        EXPECT_EQ(f.window().windowTitle(), "SAP Export");
        // 620 × 441 is the design size, the same that NoIniNoScaling expects without a settings
        // file.
        EXPECT_EQ(f.window().size(), QSize(620, 441));
        EXPECT_TRUE(kind<QPushButton>(f, "cmdOK")->isDefault());
        EXPECT_EQ(kind<QPushButton>(f, "cmdOK")->text(), "Exportieren");
        EXPECT_EQ(kind<QLabel>(f, "lblAuswMonStatus")->text(), "03.2005");
        EXPECT_EQ(kind<QLabel>(f, "lblObjNr")->text(), "00000");
        EXPECT_EQ(kind<QLineEdit>(f, "txt_dateiname")->text(), "wsasap.txt");
        // The label is the client's transfer folder joined with the file name from txt_dateiname.
        EXPECT_EQ(kind<QLabel>(f, "lblEzPfadName")->text().toStdString(), (m.transfer() / "wsasap.txt").string());
        // The hidden picLatsch shares its bottom-right corner with cmdOK.
        EXPECT_EQ(kind(f, "picLatsch")->geometry().bottomRight(), kind(f, "cmdOK")->geometry().bottomRight());
        for (const char* hidden : {"picLatsch", "cmdDruckenAbbrechen", "inpAuswPeriode", "inpAuswPeriodeBis",
                                      "inpAuswPeriodeTxt", "inpAuswPeriodeBisTxt"})
            EXPECT_FALSE(visible(f, hidden)) << hidden;
        // Every ending the progress label can name fits it whole.
        const auto* status = kind<QLabel>(f, "lblDruckLäuft");
        // Eight texts in all: the four outcomes each as trial run and as real run, each measured
        // in the label's own font against its inner width.
        for (const bool probe : {false, true})
            for (const auto art : {RunOutcome::Art::Done, RunOutcome::Art::DoneWithOmissions,
                                   RunOutcome::Art::Paused, RunOutcome::Art::Failed}) {
                RunOutcome a;
                a.art = art;
                a.trialRun = probe;
                const QString text = QString::fromStdString(a.shortText());
                EXPECT_LE(status->fontMetrics().horizontalAdvance(text), status->contentsRect().width())
                    << text.toStdString();
            }
        // The PDF file is always offered; without printers it is the choice.
        const QComboBox* box = kind<QComboBox>(f, "cmbPrinter");
        // Data -1 marks the PDF entry, the value choosePdf selects; a failed ASSERT returns only
        // from this lambda, so the wrapper in open still closes the window.
        ASSERT_GE(box->findData(-1), 0);
        // The current text is checked only on a machine without printers; elsewhere the chosen
        // entry depends on the printers installed.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            EXPECT_EQ(box->currentText(), "PDF-Datei (kein Drucker installiert)");
        }
    });
}

// "Ausgabedatei:" names the file the run will write after every keystroke.
TEST_F(FrmZelsapWindowTest, OutputFileLabelFollowsEveryKeystroke)
{
    // Collected inside the window and compared only after it has closed, so a mismatch cannot
    // leave the form open.
    std::vector<std::string> shown;
    open([&](ExportFormAssembly& f) {
        auto* field = kind<QLineEdit>(f, "txt_dateiname");
        const auto label = [&] { return kind<QLabel>(f, "lblEzPfadName")->text().toStdString(); };
        type(f, "txt_dateiname", "probe.txt");
        shown.push_back(label());
        // End then X appends an x, giving probe.txtx; Backspace takes it off again.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_X);
        shown.push_back(label());
        QTest::keyClick(field, Qt::Key_Backspace);
        shown.push_back(label());
        // After the three edits, the form's logic holds the last text of the field.
        EXPECT_EQ(f.logic().txt_dateiname, "probe.txt");
    });
    // Built with "/" by hand, so the expected paths match the label's separator.
    const std::string folder = m.transfer().string() + "/";
    EXPECT_EQ(shown, (std::vector<std::string>{folder + "probe.txt", folder + "probe.txtx", folder + "probe.txt"}));
}

TEST_F(FrmZelsapWindowTest, OptionButtonsShowThePeriodFields)
{
    open([&](ExportFormAssembly& f) {
        // The click point (8, 8) lands on the option's indicator, which takes the click.
        QTest::mouseClick(kind(f, "optZliMonAusw"), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_TRUE(visible(f, "inpAuswPeriode"));
        EXPECT_FALSE(visible(f, "inpAuswPeriodeBis"));
        EXPECT_EQ(kind<QLabel>(f, "inpAuswPeriodeTxt")->text(), "Auswahl MM.JJ:");
        // Choosing the monthly option moves the focus to the period field, and the standard option
        // moves it back to inpVonObnr.
        EXPECT_TRUE(focus(f, "inpAuswPeriode"));
        QTest::mouseClick(kind(f, "optZliPeriodeAusw"), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_TRUE(visible(f, "inpAuswPeriodeBis"));
        EXPECT_EQ(kind<QLabel>(f, "inpAuswPeriodeTxt")->text(), "Auswahl von MM.JJ:");
        QTest::mouseClick(kind(f, "OptZliStandard"), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_FALSE(visible(f, "inpAuswPeriode"));
        EXPECT_TRUE(focus(f, "inpVonObnr"));

        // Chosen with the arrow key, the option hands the focus on as a click does.
        QApplication::setActiveWindow(&f.window());
        kind(f, "OptZliStandard")->setFocus();
        // Down moves the choice from the standard option to the monthly one, the next option below
        // it.
        QTest::keyClick(kind(f, "OptZliStandard"), Qt::Key_Down);
        EXPECT_TRUE(kind<QAbstractButton>(f, "optZliMonAusw")->isChecked());
        // The focus is handed on through the event queue, so pending events are processed before
        // the focus is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(focus(f, "inpAuswPeriode"));
    });
}

// The caption and button colour of a push button, read together so that both can be compared after
// each click.
struct Button {
    QString caption;
    QColor background;
};

Button button(ExportFormAssembly& f, const char* name)
{
    auto* k = kind<QPushButton>(f, name);
    // The background is the palette's Button role, the colour the period buttons change.
    return {k->text(), k->palette().color(QPalette::Button)};
}

TEST_F(FrmZelsapWindowTest, PeriodButtonsToggleWithCaptionsAndColour)
{
    ScriptedPeriodDialog period;
    // The five entries are taken in order by the first five dialogs opened: range 01.05–03.05,
    // month 02.05, the range again, the month again, then a cancelled 05.05; the sixth dialog
    // finds the script empty.
    period.script({{"01.05", "03.05", ScriptedPeriodDialog::End::OK}, {"02.05", "", ScriptedPeriodDialog::End::OK},
                     {"01.05", "03.05", ScriptedPeriodDialog::End::OK}, {"02.05", "", ScriptedPeriodDialog::End::OK},
                     {"05.05", "", ScriptedPeriodDialog::End::Cancel}});
    // services() reads t.period when open builds the port, so it must be set before open.
    t.period = &period;
    const QColor lightRed(0xFF, 0x80, 0x90);
    open([&](ExportFormAssembly& f) {
        // Taken before any click, to show that ending a period restores the button's colour.
        const QColor standard = button(f, "cmdVonBisPeriodeAusw").background;
        QTest::mouseClick(kind(f, "cmdVonBisPeriodeAusw"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export   P E R I O D E - A U S W A H L  01.05 - 03.05");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").caption, "Periode Auswahl beenden");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").background, lightRed);
        EXPECT_TRUE(kind<QPushButton>(f, "cmdOK")->isDefault());
        // A second click on the active button ends the period without a dialog and gives back the
        // plain title.
        QTest::mouseClick(kind(f, "cmdVonBisPeriodeAusw"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").caption, "Periode Auswahl");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").background, standard);

        QTest::mouseClick(kind(f, "cmdMonatAuswahl"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export   P E R I O D E - A U S W A H L  02.05");
        EXPECT_EQ(button(f, "cmdMonatAuswahl").caption, "Periode Auswahl beenden");
        QTest::mouseClick(kind(f, "cmdMonatAuswahl"), Qt::LeftButton);
        EXPECT_EQ(button(f, "cmdMonatAuswahl").caption, "Monats- Auswahl");
        // Ending the monthly selection leaves the standard option checked.
        EXPECT_TRUE(kind<QAbstractButton>(f, "OptZliStandard")->isChecked());
        // The left button opens its own dialog while the right one's period
        // stands; the month chosen there replaces that period, and ending it
        // gives back the standard mode that stood before both.
        QTest::mouseClick(kind(f, "cmdVonBisPeriodeAusw"), Qt::LeftButton);
        EXPECT_TRUE(kind<QAbstractButton>(f, "optZliPeriodeAusw")->isChecked());
        // The third entry's end month lands in the "bis" field.
        EXPECT_EQ(kind<QLineEdit>(f, "inpAuswPeriodeBis")->text(), "03.05");
        QTest::mouseClick(kind(f, "cmdMonatAuswahl"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export   P E R I O D E - A U S W A H L  02.05");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").caption, "Periode Auswahl");
        EXPECT_EQ(button(f, "cmdVonBisPeriodeAusw").background, standard);
        EXPECT_EQ(button(f, "cmdMonatAuswahl").caption, "Periode Auswahl beenden");
        EXPECT_EQ(button(f, "cmdMonatAuswahl").background, lightRed);
        // A dialog of the other button left without a month keeps the period.
        QTest::mouseClick(kind(f, "cmdVonBisPeriodeAusw"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export   P E R I O D E - A U S W A H L  02.05");
        EXPECT_EQ(button(f, "cmdMonatAuswahl").caption, "Periode Auswahl beenden");
        QTest::mouseClick(kind(f, "cmdMonatAuswahl"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export");
        EXPECT_TRUE(kind<QAbstractButton>(f, "OptZliStandard")->isChecked());
        EXPECT_EQ(button(f, "cmdMonatAuswahl").caption, "Monats- Auswahl");
        EXPECT_EQ(button(f, "cmdMonatAuswahl").background, standard);
        // The script is used up: the dialog is left with Esc, no period.
        QTest::mouseClick(kind(f, "cmdMonatAuswahl"), Qt::LeftButton);
        EXPECT_EQ(f.window().windowTitle(), "SAP Export");
    });
}

// Points USERPROFILE at a fresh folder inside the client folder, so the form reads
// RDN-Settings.ini from there; the destructor restores the variable.
class FormSkalieren : public FrmZelsapWindowTest {
protected:
    FormSkalieren() : profile(m.dir() / "profil")
    {
        std::filesystem::create_directories(profile);
        const char* alt = std::getenv("USERPROFILE");
        // An unset variable and an empty one are both stored as "", and in both cases the
        // destructor unsets it.
        oldProfile = alt ? alt : "";
        ::setenv("USERPROFILE", profile.string().c_str(), 1);
    }
    ~FormSkalieren() override
    {
        if (oldProfile.empty())
            ::unsetenv("USERPROFILE");
        else
            ::setenv("USERPROFILE", oldProfile.c_str(), 1);
    }
    std::filesystem::path profile;
    std::string oldProfile;
};

TEST_F(FormSkalieren, IniFactorMultipliesGeometryAndFonts)
{
    // Skalieren=1 turns scaling on and SkFaktor gives the step; the ini is written before open, so
    // the form reads it when it opens.
    std::ofstream(profile / "RDN-Settings.ini") << "[Section1]\nSkalieren=1\n[Section2]\nSkFaktor=10\n";
    const FixedScreen screen(1920, 1200); // step 10: factor 2.0
    t.screen = &screen;
    open([&](ExportFormAssembly& f) {
        // 620 × 441 doubled is 1240 × 882.
        EXPECT_EQ(f.window().size(), QSize(1240, 882));
        // The design rectangle (412, 290, 98, 32) from NoIniNoScaling, doubled.
        EXPECT_EQ(kind(f, "cmdOK")->geometry(), QRect(824, 580, 196, 64));
        EXPECT_EQ(kind(f, "inpVonObnr")->geometry(), QRect(176, 68, 160, 44));
        // The design font of 8 points, doubled.
        EXPECT_DOUBLE_EQ(kind(f, "cmdOK")->font().pointSizeF(), 16.0);
        EXPECT_DOUBLE_EQ(f.window().font().pointSizeF(), 16.0);
    });
}

// Step 3 on a 1024-pixel screen asks for factor 2.0, 1240 × 882 pixels:
// the form grows only as far as the screen's free area takes it.
TEST_F(FormSkalieren, AScaledFormKeepsToTheScreen)
{
    std::ofstream(profile / "RDN-Settings.ini") << "[Section1]\nSkalieren=1\n[Section2]\nSkFaktor=3\n";
    // The free area is 1024 × 740, smaller than the 1240 × 882 that step 3 asks for.
    const FixedScreen screen(1024, 768, {0, 0, 1024, 740}); // a panel takes 28 pixels
    t.screen = &screen;
    open([&](ExportFormAssembly& f) {
        // Placed by its frame's corner; a title bar of up to 40 pixels fits below it.
        const QRect window(f.window().pos(), f.window().size());
        EXPECT_GT(window.width(), 900);
        // 10 pixels are left for the frame's width and 40 for a title bar.
        EXPECT_LE(window.x() + window.width() + 10, 1024);
        EXPECT_LE(window.y() + window.height() + 40, 740);
        EXPECT_GE(window.left(), 0);
        EXPECT_GE(window.top(), 0);
        // The ratio of the design stays: each control as the form grows.
        const double factor = window.width() / 620.0;
        EXPECT_NEAR(window.height(), 441 * factor, 1.0);
        // cmdBeenden's right edge lies at 611 in the design.
        EXPECT_NEAR(kind(f, "cmdBeenden")->geometry().right(), 611 * factor, 1.0);
        EXPECT_LE(kind(f, "cmdBeenden")->geometry().right(), window.width());
        EXPECT_NEAR(kind(f, "cmdOK")->font().pointSizeF(), 8.0 * factor, 0.01);
    });
}

TEST_F(FormSkalieren, NoIniNoScaling)
{
    // The profile folder is fresh, so no settings file exists and the form keeps its design size.
    const FixedScreen screen(1024, 768);
    t.screen = &screen;
    open([&](ExportFormAssembly& f) {
        EXPECT_EQ(f.window().size(), QSize(620, 441));
        EXPECT_EQ(kind(f, "cmdOK")->geometry(), QRect(412, 290, 98, 32));
        EXPECT_DOUBLE_EQ(kind(f, "cmdOK")->font().pointSizeF(), 8.0);
    });
}

// Remembers the reports of the error-message program.
struct Reports {
    // One call of show(), with the number, location and program name set before it.
    struct Report {
        std::int32_t number;
        std::string location, program;
    };
    std::vector<Report> list;
};

// Records each report instead of showing it; the base class writes into an unread string stream.
class ReportProgram : public StreamErrorMessageProgram {
public:
    explicit ReportProgram(Reports& b) : StreamErrorMessageProgram(mute_), b_(b) {}
    void setErrorNo(std::int32_t n) override { no_ = n; }
    void setErrorLocation(const std::string& o) override { location_ = o; }
    void setProgramName(const std::string& p) override { prog_ = p; }
    // Stores the values as they stand, so a report keeps whatever was set last, number 0 if none
    // was set.
    void show() override { b_.list.push_back({no_, location_, prog_}); }

private:
    std::ostringstream mute_;
    Reports& b_;
    std::int32_t no_ = 0;
    std::string location_, prog_;
};

TEST_F(FrmZelsapWindowTest, HostButtonsCallTheirProgramsOrReportThem)
{
    Reports reports;
    // The form gets its error program by this name; each request makes a new recorder writing into
    // the same list.
    t.siblings.add(GeneralErrorName, [&] { return std::make_unique<ReportProgram>(reports); });
    int calls = 0;
    // The first request, from the object selection, returns unit 0; every later one, from the unit
    // selection, returns unit 12.
    t.siblings.add(SelectionProgramName, [&] {
        // The object selection reports object 105, the unit selection unit 12 of it.
        return std::make_unique<ScriptedSelectionProgram>(SelectionResult{105, std::int16_t(++calls == 1 ? 0 : 12)});
    });
    std::vector<std::string> afterObject, afterUnit, afterMaster;
    // Reads the four range fields: object from, object to, unit from, unit to.
    const auto range = [](ExportFormAssembly& f) {
        std::vector<std::string> b;
        for (const char* n : {"inpVonObnr", "inpBisObnr", "inpVonBenr", "inpBisBenr"})
            b.push_back(kind<QLineEdit>(f, n)->text().toStdString());
        return b;
    };
    open([&](ExportFormAssembly& f) {
        // Object 105 with unit 0 fills the object range and leaves the full unit range 1 to 9999.
        QTest::mouseClick(kind(f, "cmdObjAusw"), Qt::LeftButton);
        afterObject = range(f);
        // F2 in the object field opens the unit selection, which narrows both unit fields to 12.
        QTest::keyClick(kind(f, "inpVonObnr"), Qt::Key_F2);
        afterUnit = range(f);
        // None of these three master-data programs is registered, so each click makes one report
        // and the ranges stay unchanged.
        for (const char* button : {"cmdMandStamm", "cmdPoStamm", "cmdBeStamm"})
            QTest::mouseClick(kind(f, button), Qt::LeftButton);
        afterMaster = range(f);
        EXPECT_TRUE(focus(f, "inpVonObnr"));
        EXPECT_TRUE(kind<QPushButton>(f, "cmdOK")->isDefault());
    });
    EXPECT_EQ(afterObject, (std::vector<std::string>{"105", "105", "1", "9999"}));
    EXPECT_EQ(afterUnit, (std::vector<std::string>{"105", "105", "12", "12"}));
    EXPECT_EQ(afterMaster, afterUnit);
    // One report per master-data button, in the order of the clicks.
    ASSERT_EQ(reports.list.size(), 3u);
    EXPECT_EQ(reports.list[0].number, CannotCreateObject);
    EXPECT_EQ(reports.list[0].location, "rdnZELSAP, in cmdMandStamm_Click");
    EXPECT_EQ(reports.list[0].program, "rdnMandStamm");
    EXPECT_EQ(reports.list[1].location, "rdnZELSAP, in cmdPoStamm_Click");
    EXPECT_EQ(reports.list[1].program, "rdnPoSlStamm");
    EXPECT_EQ(reports.list[2].location, "rdnZELSAP, in cmdBeStamm_Click");
}

TEST_F(FrmZelsapWindowTest, F1AndHelpButtonOpenTheHelpFileAtTheFormsContext)
{
    const std::string help = std::string(ZELSAP_SOURCE_DIR) + "/docs/zelsap-hilfe.html";
    // Entry 7 is the help file, entry 60 the table of help contexts.
    parameter[7] = help;
    std::vector<std::int16_t> contexts(201, 0);
    // Only entry 30 is set, so 4711 in the opened help shows that the form looked up its context
    // there.
    contexts[30] = 4711;
    parameter[60] = contexts;
    open([&](ExportFormAssembly& f) {
        // F1 in a field and the help button each open the help once, which makes the two openings
        // expected below.
        QTest::keyClick(kind(f, "inpVonObnr"), Qt::Key_F1);
        QTest::mouseClick(kind(f, "cmdHilfe"), Qt::LeftButton);
    });
    ASSERT_EQ(t.help.opened.size(), 2u);
    EXPECT_EQ(t.help.opened[0].helpFile, help);
    EXPECT_EQ(t.help.opened[0].context, 4711);
    // No message box was shown for either opening.
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{});
}

} // namespace
} // namespace zelsap::test
