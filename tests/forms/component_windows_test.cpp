// The component's other ways into the real windows: einblenden and
// ausblenden of the export form, and the account-number form frmBeSAP.
#include "support/files.h"
#include "support/export_form_test.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

TEST(ComponentWindows, AusblendenHidesTheOpenFormAndEinblendenBringsItBackAsItWas)
{
    // The client folder is closed before the component opens the database itself.
    ClientFolder m("komponente_einblenden", "2005-03-31");
    m.object(105, "2005-03-31");
    m.close();
    ExportFormTest t;
    QtFormPort port(t.services());
    rdnZELSAP component(port);
    bool hidden = false, again = false, same = false;
    QString typed;
    // The callback runs when the form opens. singleShot(0) defers each step to the event loop, so
    // the steps run while ZELSAP_Aufruf is still in progress.
    port.setOnOpen([&](ExportFormAssembly& f) {
        QTimer::singleShot(0, &f.window(), [&] {
            type(f, "inpVonObnr", "105");
            component.ausblenden();
            hidden = !f.window().isVisible();
            // The entry call goes on while the form is hidden.
            QTimer::singleShot(0, &f.window(), [&] {
                component.einblenden();
                again = f.window().isVisible();
                // The same form object must come back, holding the text typed before it was
                // hidden.
                same = port.form() == &f;
                typed = kind<QLineEdit>(f, "inpVonObnr")->text();
                f.window().close();
            });
        });
    });
    // Returns only once the form has been closed, so the checks below see the final state.
    component.ZELSAP_Aufruf(callParameter(m, "2005-03-31"));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(again);
    EXPECT_TRUE(same);
    EXPECT_EQ(typed, "105");
    EXPECT_EQ(port.form(), nullptr) << "closing the form ends its instance";

    // After the call einblenden makes the form again, not modal; ausblenden hides it.
    component.einblenden();
    ASSERT_NE(port.form(), nullptr);
    QWidget& window = port.form()->window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.objectName(), "frmZELSAP");
    EXPECT_FALSE(window.isModal());
    component.ausblenden();
    EXPECT_FALSE(window.isVisible());
    // Hiding and showing raised no message at any point.
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{});
}

// Answers the input box of the path button with `answer` once it is up.
void inputAnswers(const QString& answer, QString* question)
{
    // The timer fires only once the modal input box runs its own event loop, so activeModalWidget
    // is then the box. The test records the question and accepts the answer.
    QTimer::singleShot(0, [answer, question] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "keine Eingabebox";
            return;
        }
        *question = box->labelText();
        box->setTextValue(answer);
        box->accept();
    });
}

// Employees in units 12 and 14 of object 105; account 7 names unit 12.
void accountClient(ClientFolder& m)
{
    // Item 3 with wage code 815 at placement 1. Units 12 and 14 get tenants 4711 and 4712 with
    // monthly charges 350 and 412.5.
    m.object(105, "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.objectItem(105, 3, 1);
    for (const int be : {12, 14}) {
        m.unit(105, be, 1);
        m.tenant(105, be, 1, "Mieter " + std::to_string(be), be == 12 ? "4711" : "4712");
        m.charge(105, be, 3, be == 12 ? 350 : 412.5, 10, "2005-01-01", "2005-12-31");
    }
    // Account 7 names only unit 12, so an export by account 7 writes one record.
    m.account(7, 105, 12);
    m.close();
}

TEST(ComponentWindows, AccountFormChoosesItsFolderAndExportsTheAccountsUnits)
{
    ClientFolder m("komponente_besap", "2005-03-31");
    accountClient(m);
    const fs::path folder = m.dir() / "Ausgabe";
    fs::create_directories(folder);
    ExportFormTest t;
    QString name, label7, file, question, pathName;
    t.open(
        callParameter(m, "2005-03-31"),
        [&](ExportFormAssembly& f) {
            name = f.window().objectName();
            label7 = kind<QLabel>(f, "Label7")->text();
            file = kind<QLineEdit>(f, "txt_dateiname")->text();
            // The answer is queued before the click because cmd_pfad opens a modal box that blocks
            // the click until it is answered.
            inputAnswers(QString::fromStdString(folder.string()), &question);
            click(f, "cmd_pfad");
            pathName = kind<QLabel>(f, "lblEzPfadName")->text();
            // In frmBeSAP the from/to fields hold account numbers, so 7 to 7 selects unit 12
            // alone.
            type(f, "inpVonObnr", "7");
            type(f, "inpBisObnr", "7");
            choosePdf(f);
            start(f);
            click(f, "cmdBeenden");
        },
        ExportForm::frmBeSAP);
    EXPECT_EQ(name, "frmBeSAP");
    EXPECT_EQ(label7, "Konto-Nr");
    EXPECT_EQ(file, "Output.txt");
    EXPECT_TRUE(question.startsWith("genaue Pfad-Spezifikation")) << question.toStdString();
    EXPECT_EQ(pathName.toStdString(), (folder / "Output.txt").string());
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{"Export beendet: 1 Satz mit der Summe 350,00 in die SAP-Datei geschrieben.\n\n"
                                                            "Protokoll: " + (folder / "Output.pdf").string()
                                                            + "\nPrüfung: 0 Befunde"});
    const std::string sap = fileBytes((folder / "Output.txt").string());
    // Adjacent literals join into one CRLF-ended record carrying 4711, the amount 350,00
    // zero-padded to 13 characters, and wage code 0815.
    EXPECT_EQ(sap, "312054711""0000000350,00""0815""1\r\n");
    EXPECT_TRUE(fs::exists(folder / "Output.pdf"));

    // The folder is kept for later runs, also those without a window.
    const ProgramResult cli = zelsap({"export", "--db", m.dbPath(), "--accounts", "7-7", "--file", "cli.txt"}, m.dir());
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(readFile((folder / "cli.txt").string()), sap);
}

} // namespace
} // namespace zelsap::test
