// A whole export typed into the real window and started with Return, and
// the ways a run is interrupted: Esc, "Drucken abbrechen" and the close box.
#include "support/cups_server.h"
#include "support/files.h"
#include "support/export_form_test.h"

#include "data/client_connection.h"
#include "qt/forms/run_difference_window.h"
#include "ui/error_message_program.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace zelsap::test {
namespace {

// Two employees in object 105, item 3 with wage code 815; with
// `withoutTenant`, also a unit whose current tenant has no row (a finding of the
// plausibility check, and no record).
void twoEmployees(ClientFolder& m, bool withoutTenant = false)
{
    // Item 3 (wage code 815) on object 105. Units 12 and 14 carry monthly charges of 350 and
    // 412.5, so the two records total 762,50.
    m.object(105, "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.objectItem(105, 3, 1);
    for (const int be : {12, 14}) {
        m.unit(105, be, 1);
        m.tenant(105, be, 1, be == 12 ? "Huber Anna" : "Maier Karl", be == 12 ? "4711" : "4712");
        m.charge(105, be, 3, be == 12 ? 350 : 412.5, 10, "2005-01-01", "2005-12-31");
    }
    // Unit 16 has no tenant row, which yields one check finding and no record.
    if (withoutTenant)
        m.unit(105, 16, 1);
    m.close();
}

// Object 105 in the month mode for 03.05, with the Euro box ticked.
void typeSelection(ExportFormAssembly& f, const QString& file)
{
    // The same field entries are used by every run test, so their outputs can be compared with the
    // command line's.
    type(f, "inpVonObnr", "105");
    type(f, "inpBisObnr", "105");
    click(f, "optZliMonAusw");
    type(f, "inpAuswPeriode", "03.05");
    click(f, "chkEuroAusweisen");
    type(f, "txt_dateiname", file);
    choosePdf(f);
}

// Reads a label of the form by its object name.
QString text(ExportFormAssembly& f, const char* label) { return kind<QLabel>(f, label)->text(); }

TEST(FrmZelsapWindow, TypedRunWritesWhatTheCommandLineWrites)
{
    ClientFolder m("fenster_lauf", "2005-03-31");
    twoEmployees(m);
    ExportFormTest t;
    QString objNr, beNr, count;
    bool okIsDefault = false;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        // Read before typing, because Return triggers whichever button is the default.
        okIsDefault = kind<QPushButton>(f, "cmdOK")->isDefault();
        typeSelection(f, "gui.txt");
        start(f);
        // Read after start returns, so the labels show the last unit handled (0014) and the count
        // of single units, 2.
        objNr = text(f, "lblObjNr");
        beNr = text(f, "lblBeNr");
        count = text(f, "lblAnzEinzelBe");
        click(f, "cmdBeenden");
    });

    // The same choices on the command line (the Euro box starts unticked on
    // a new client, the window ticked it).
    const ProgramResult cli = zelsap({"export", "--db", m.dbPath(), "--objects", "105-105", "--month", "03.05", "--euro",
                                 "--file", "cli.txt"},
                                m.dir());
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_TRUE(okIsDefault);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    // 350,00 + 412,50 = 762,50 across two records, and the protocol lies beside the SAP file in
    // the transfer folder.
    EXPECT_EQ(t.messages.shown()[0].text, "Export beendet: 2 Sätze mit der Summe 762,50 in die SAP-Datei geschrieben.\n\nProtokoll: "
                                              + (m.transfer() / "gui.pdf").string() + "\nPrüfung: 0 Befunde");
    EXPECT_EQ(t.messages.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(t.messages.shown()[0].title, "SAP Export");
    // The window and the command line write byte-identical SAP files and the same protocol text.
    EXPECT_EQ(readFile((m.transfer() / "gui.txt").string()), readFile((m.transfer() / "cli.txt").string()));
    EXPECT_NE(fileBytes((m.transfer() / "gui.txt").string()).find("4712"), std::string::npos);
    EXPECT_EQ(pdfText(m.transfer() / "gui.pdf"), pdfText(m.transfer() / "cli.pdf"));
    EXPECT_EQ(objNr, "00105");
    EXPECT_EQ(beNr, "0014");
    EXPECT_EQ(count, "2");
}

TEST(FrmZelsapWindow, ARefusedSelectionSaysWhyAndNoMore)
{
    ClientFolder m("fenster_abgelehnt", "2005-03-31");
    twoEmployees(m);
    ExportFormTest t;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        type(f, "inpVonObnr", "120");
        type(f, "inpBisObnr", "100");
        start(f);
        click(f, "cmdBeenden");
    });
    // A from-number above the to-number gives this one message and no run.
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{"Bis-Auswahl kleiner Von-Auswahl ist ungültig"});
    // Nothing was written under the default SAP file name.
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.txt"));
}

TEST(FrmZelsapWindow, TrialRunWritesNothingAndSaysWhatItCounted)
{
    ClientFolder m("fenster_probelauf", "2005-03-31");
    twoEmployees(m);
    ExportFormTest t;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        typeSelection(f, "gui.txt");
        click(f, "chkTrialRun");
        start(f);
        click(f, "cmdBeenden");
    });
    ASSERT_EQ(t.messages.texts().size(), 1u);
    const std::string message = t.messages.texts()[0];
    // The message begins with the counts that would have been written.
    EXPECT_EQ(message.rfind("Probelauf beendet: 2 Sätze, Summe 762,50. Es wurde nichts geschrieben.\n\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("gui-probelauf.pdf"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "gui.txt"));
    // A trial run leaves neither the SAP file nor the ledger, only the protocol marked PROBELAUF.
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.ledger"));
    EXPECT_NE(pdfText(m.transfer() / "gui-probelauf.pdf").find("PROBELAUF"), std::string::npos);
}

// A run after one on the command line, with one charge changed between
// them: the closing message names the change, and its button lists it.
TEST(FrmZelsapWindow, ClosingMessageNamesTheDifferenceToTheLastRunAndItsButtonListsIt)
{
    ClientFolder m("fenster_differenz", "2005-03-31");
    twoEmployees(m);
    // This first run is the earlier run that the window run is compared with.
    ASSERT_EQ(zelsap({"export", "--db", m.dbPath()}, m.dir()).status, 0);
    {
        Engine engine;
        Database d = engine.openDatabase(m.dbPath(), false, false, ";pwd=" + databasePassword());
        // Raising unit 12's charge from 350 to 360 makes one changed record worth +10,00.
        d.execute("UPDATE Vorschreibungen SET VoPoBetrag = 360 WHERE VoPoBeNr = 12");
    }
    ExportFormTest t;
    // The message stub presses the message's extra button, which opens the list of differences.
    t.messages.chooseButton = true;
    std::vector<std::vector<std::string>> lines;
    bool pdf = false;
    const auto pdfPath = m.transfer() / "unterschiede.pdf";
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        type(f, "inpVonObnr", "105");
        type(f, "inpBisObnr", "105");
        choosePdf(f);
        start(f);
        // Without the list window, lines stays empty and the comparison below fails.
        auto* list = f.window().findChild<RunDifferenceWindow*>("frmLaufDifferenz");
        if (list) {
            EXPECT_TRUE(list->isVisible());
            auto* table = list->findChild<QTableWidget*>("tblDifferenz");
            for (int r = 0; r < table->rowCount(); ++r) {
                lines.emplace_back();
                for (int c = 0; c < table->columnCount(); ++c)
                    lines.back().push_back(table->item(r, c)->text().toStdString());
            }
            pdf = list->saveAsPdf(pdfPath.string());
            QTest::mouseClick(list->findChild<QPushButton*>("cmdSchliessen"), Qt::LeftButton);
        }
        click(f, "cmdBeenden");
    });
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& end = t.messages.shown()[0];
    EXPECT_EQ(end.button, "Unterschiede anzeigen …");
    // The date of the earlier run is not fixed, so only its dd.mm.yyyy form is matched.
    EXPECT_TRUE(std::regex_search(end.text, std::regex("\nGegenüber dem Lauf vom [0-9]{2}\\.[0-9]{2}\\.[0-9]{4}: "
                                                        "0 neu, 0 weggefallen, 1 geändert, Summe \\+10,00$")))
        << end.text;
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"geändert", "4711", "0815", "350,00", "360,00", "10,00"}}));
    EXPECT_TRUE(pdf);
    const auto printed = pdfLines(pdfPath);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "geändert 4711 0815 350,00 360,00 10,00"), printed.end())
        << testing::PrintToString(printed);
}

TEST(FrmZelsapWindow, EscDuringTheRunAsksAndNoGoesOn)
{
    ClientFolder m("fenster_esc_nein", "2005-03-31");
    // Unit 16 without a tenant gives the one finding counted in the closing message.
    twoEmployees(m, true);
    ExportFormTest t;
    QString duringTheQuestion;
    bool cancelVisible = false;
    int asked = 0;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        typeSelection(f, "wsasap.txt");
        // The lambda runs inside the run, at a point where the run yields to the event loop.
        t.halt.inRun(f, [&] {
            cancelVisible = kind<QPushButton>(f, "cmdDruckenAbbrechen")->isVisible();
            // The answer is queued before Esc, because the question is modal and blocks keyClick
            // until it is answered.
            modalAnswers("cmdFortsetzen", &asked); // "Nein"
            QTest::keyClick(f.window().focusWidget(), Qt::Key_Escape);
            // Read after the first question was answered, while the run is still held.
            duringTheQuestion = text(f, "lblDruckLäuft");
            // A second Esc after "Nein" asks again.
            modalAnswers("cmdFortsetzen", &asked);
            QTest::keyClick(f.window().focusWidget(), Qt::Key_Escape);
        });
        start(f);
        // Idle again: the label no longer claims a run.
        EXPECT_EQ(text(f, "lblDruckLäuft"), "Export beendet");
        // With no run in progress, Esc closes the window.
        QTest::keyClick(kind<QLineEdit>(f, "inpVonObnr"), Qt::Key_Escape); // idle: closes
    });
    EXPECT_TRUE(cancelVisible);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(duringTheQuestion, "                   Verarbeitung läuft");
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{"Export beendet: 2 Sätze mit der Summe 762,50 in die SAP-Datei geschrieben.\n\n"
                                                            "Protokoll: " + (m.transfer() / "wsasap.pdf").string()
                                                            + "\nPrüfung: 1 Befund (zelsap check listet sie)"});
    EXPECT_EQ(m.sapFile(), "312054711""0000000350,00""0815""1\r\n"
                            "312054712""0000000412,50""0815""1\r\n");
    EXPECT_TRUE(std::filesystem::exists(m.transfer() / "wsasap.pdf"));
}

TEST(FrmZelsapWindow, JaCancelsKeepingTheRecordsAndProtocolSoFarBesideTheEarlierFiles)
{
    ClientFolder m("fenster_esc_ja", "2005-03-31");
    twoEmployees(m);
    std::filesystem::create_directories(m.transfer());
    const std::string sap = (m.transfer() / "lohn.dat").string(), pdf = (m.transfer() / "lohn.pdf").string();
    const std::string sapSoFar = (m.transfer() / "lohn.abgebrochen.dat").string();
    const std::string pdfSoFar = (m.transfer() / "lohn.abgebrochen.pdf").string();
    // The earlier pair must survive a cancelled run unchanged.
    std::ofstream(sap) << "SAP-Datei des letzten Laufs";
    std::ofstream(pdf) << "Protokoll des letzten Laufs";
    ExportFormTest t;
    bool okBackAgain = false;
    int asked = 0;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        typeSelection(f, "lohn.dat");
        // Once the first unit's record is written.
        t.halt.inRun(
            f,
            [&] {
                modalAnswers("cmdAbbrechen", &asked); // "Ja"
                click(f, "cmdDruckenAbbrechen");
            },
            [&] { return f.logic().exportRun().sapBalance().records == 1; });
        start(f);
        // After the cancel, cmdOK is shown again and is the default button.
        okBackAgain = kind<QPushButton>(f, "cmdOK")->isVisible() && kind<QPushButton>(f, "cmdOK")->isDefault();
        click(f, "cmdBeenden");
    });
    EXPECT_TRUE(okBackAgain);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(sap), "SAP-Datei des letzten Laufs");
    EXPECT_EQ(readFile(pdf), "Protokoll des letzten Laufs");
    // Only the first record, for 4711, reaches the .abgebrochen file.
    EXPECT_EQ(readFile(sapSoFar), "312054711""0000000350,00""0815""1\r\n");
    const std::string protocol = pdfText(pdfSoFar);
    EXPECT_NE(protocol.find("Huber Anna"), std::string::npos) << protocol;
    // The protocol stops where the run was cancelled, so the second tenant is absent.
    EXPECT_EQ(protocol.find("Maier Karl"), std::string::npos) << protocol;
    EXPECT_NE(protocol.find("ABGEBROCHEN"), std::string::npos) << protocol;
    EXPECT_EQ(t.messages.texts(), (std::vector<std::string>{
                                      "Verarbeitung durch Anwender abgebrochen",
                                      "Export abgebrochen: die 1 Satz bis dahin stehen in " + sapSoFar
                                          + ", das Protokoll bis dahin in " + pdfSoFar
                                          + ". Die SAP-Datei und das Protokoll des letzten beendeten Laufs sind "
                                            "unverändert.\n\nPrüfung: 0 Befunde"}));
    EXPECT_EQ(t.messages.shown().back().icon, MsgIcon::Exclamation);
    // The ledger names both files the run kept.
    const std::string book = fileBytes((m.transfer() / "wsasap.ledger").string());
    EXPECT_NE(book.find("\"datei\":\"" + sapSoFar + "\""), std::string::npos) << book;
    EXPECT_NE(book.find("\"protokoll\":\"" + pdfSoFar + "\""), std::string::npos) << book;
    EXPECT_NE(book.find("\"ende\":\"abgebrochen\""), std::string::npos) << book;
}

TEST(FrmZelsapWindow, CloseBoxDuringTheRunDoesNotClose)
{
    ClientFolder m("fenster_schliessen", "2005-03-31");
    twoEmployees(m);
    ExportFormTest t;
    bool openAfterRun = false;
    int asked = 0;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        typeSelection(f, "wsasap.txt");
        t.halt.inRun(f, [&] {
            modalAnswers("cmdFortsetzen", &asked);
            // The close box asks like Esc, and continuing lets the run finish.
            f.window().close();
        });
        start(f);
        openAfterRun = f.window().isVisible();
        // With no run in progress, this close goes through.
        f.window().close(); // idle: closes
    });
    EXPECT_TRUE(openAfterRun);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(contains(m.sapFile().value_or(""), "4712"));
}

// Keeps the error reports the form gives, as "number: text (location)".
class ErrorReports : public ErrorMessageValues {
public:
    // Keeps a reference to the list, so the test's vector must outlive every report made.
    explicit ErrorReports(std::vector<std::string>& list) : list_(list) {}
    // number_, text_ and location_ are filled before show is called, and each report is stored as
    // one line.
    void show() override { list_.push_back(std::to_string(number_) + ": " + text_ + " (" + location_ + ")"); }

private:
    std::vector<std::string>& list_;
};

// Picks an entry of the printer box as a click into its list does.
void choosePrinter(ExportFormAssembly& f, const char* name)
{
    QComboBox* box = kind<QComboBox>(f, "cmbPrinter");
    const int index = box->findText(QString::fromUtf8(name));
    ASSERT_GE(index, 0) << name;
    // setCurrentIndex does not emit activated, so the signal is sent by hand the way a click in
    // the list sends it.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The job number of "Protokoll: Drucker PDF, Auftrag PDF-ID" in a message; 0 when it is missing.
int job(const std::string& text)
{
    std::smatch m;
    // Requires the newline after the number. Without a match the result is 0, which the assertion
    // below rejects.
    return std::regex_search(text, m, std::regex("Protokoll: Drucker PDF, Auftrag PDF-(\\d+)\n")) ? std::stoi(m[1]) : 0;
}

TEST(FrmZelsapWindow, PrintsOnThePrinterChosenInTheBoxAndSaysWhereTheJobWent)
{
    // Skips the test when no CUPS test server can be started.
    CUPS_SERVER_OR_SKIP(server);
    ClientFolder m("fenster_drucker", "2005-03-31");
    twoEmployees(m);
    ExportFormTest t;
    std::vector<std::string> reports;
    // Error reports of the form go to reports instead of an error window.
    t.siblings.add(GeneralErrorName, [&] { return std::make_unique<ErrorReports>(reports); });
    QStringList entries;
    QString preselected;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        QComboBox* box = kind<QComboBox>(f, "cmbPrinter");
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        preselected = box->currentText();
        type(f, "inpVonObnr", "105");
        type(f, "inpBisObnr", "105");
        // A printer that refuses jobs is found out before anything is written.
        choosePrinter(f, "Zu");
        start(f);
        // A printer job replaces the PDF file as the protocol, and the message names the job.
        choosePrinter(f, "PDF");
        start(f);
        // A stopped queue holds the job: the run ends with a warning.
        choosePrinter(f, "Halt");
        start(f);
        click(f, "cmdBeenden");
    });
    EXPECT_EQ(entries, QStringList({"Halt", "PDF", "Rand", "Zu", "PDF-Datei"}));
    EXPECT_EQ(preselected, "PDF") << "the system's default printer";
    EXPECT_EQ(reports, std::vector<std::string>{"482: Der Drucker Zu nimmt keine Aufträge an (rdnZELSAP, in cmdOK_Click)"});
    // Two messages, from the PDF run and the Halt run; the Zu run showed only the error report.
    ASSERT_EQ(t.messages.texts().size(), 2u);
    const std::string end = t.messages.texts()[0];
    EXPECT_EQ(t.messages.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(end.rfind("Export beendet: 2 Sätze mit der Summe ", 0), 0u) << end;
    const int id = job(end);
    ASSERT_GT(id, 0) << end;
    EXPECT_NE(server.output(id), "") << server.logTail();
    EXPECT_TRUE(contains(m.sapFile().value_or(""), "4712"));
    // Printing the protocol left no wsasap.pdf in the transfer folder.
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.pdf"));
    const std::string held = t.messages.texts()[1];
    EXPECT_NE(held.find("\nProtokoll: Drucker Halt, Auftrag Halt-"), std::string::npos) << held;
    EXPECT_NE(held.find("\nWarnung: Der Drucker Halt ist angehalten: der Auftrag Halt-"), std::string::npos)
        << held;
    EXPECT_EQ(t.messages.shown()[1].icon, MsgIcon::Exclamation);
}

} // namespace
} // namespace zelsap::test
