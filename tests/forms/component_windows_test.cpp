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
    ClientFolder m("komponente_einblenden", "2005-03-31");
    m.object(105, "2005-03-31");
    m.close();
    ExportFormTest t;
    QtFormPort port(t.dienste());
    rdnZELSAP komponente(port);
    bool versteckt = false, wieder = false, same = false;
    QString getippt;
    port.setOnOpen([&](ExportFormAssembly& f) {
        QTimer::singleShot(0, &f.window(), [&] {
            type(f, "inpVonObnr", "105");
            komponente.ausblenden();
            versteckt = !f.window().isVisible();
            // The entry call goes on while the form is hidden.
            QTimer::singleShot(0, &f.window(), [&] {
                komponente.einblenden();
                wieder = f.window().isVisible();
                same = port.formular() == &f;
                getippt = kind<QLineEdit>(f, "inpVonObnr")->text();
                f.window().close();
            });
        });
    });
    komponente.ZELSAP_Aufruf(callParameter(m, "2005-03-31"));
    EXPECT_TRUE(versteckt);
    EXPECT_TRUE(wieder);
    EXPECT_TRUE(same);
    EXPECT_EQ(getippt, "105");
    EXPECT_EQ(port.formular(), nullptr) << "closing the form ends its instance";

    // After the call einblenden makes the form again, not modal; ausblenden hides it.
    komponente.einblenden();
    ASSERT_NE(port.formular(), nullptr);
    QWidget& window = port.formular()->window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.objectName(), "frmZELSAP");
    EXPECT_FALSE(window.isModal());
    komponente.ausblenden();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{});
}

// Answers the input box of the path button with `antwort` once it is up.
void inputAnswers(const QString& antwort, QString* frage)
{
    QTimer::singleShot(0, [antwort, frage] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "keine Eingabebox";
            return;
        }
        *frage = box->labelText();
        box->setTextValue(antwort);
        box->accept();
    });
}

// Employees in units 12 and 14 of object 105; account 7 names unit 12.
void accountClient(ClientFolder& m)
{
    m.object(105, "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.objectItem(105, 3, 1);
    for (const int be : {12, 14}) {
        m.unit(105, be, 1);
        m.tenant(105, be, 1, "Mieter " + std::to_string(be), be == 12 ? "4711" : "4712");
        m.charge(105, be, 3, be == 12 ? 350 : 412.5, 10, "2005-01-01", "2005-12-31");
    }
    m.account(7, 105, 12);
    m.close();
}

TEST(ComponentWindows, AccountFormChoosesItsFolderAndExportsTheAccountsUnits)
{
    ClientFolder m("komponente_besap", "2005-03-31");
    accountClient(m);
    const fs::path ordner = m.dir() / "Ausgabe";
    fs::create_directories(ordner);
    ExportFormTest t;
    QString name, label7, datei, frage, pfadName;
    t.open(
        callParameter(m, "2005-03-31"),
        [&](ExportFormAssembly& f) {
            name = f.window().objectName();
            label7 = kind<QLabel>(f, "Label7")->text();
            datei = kind<QLineEdit>(f, "txt_dateiname")->text();
            inputAnswers(QString::fromStdString(ordner.string()), &frage);
            click(f, "cmd_pfad");
            pfadName = kind<QLabel>(f, "lblEzPfadName")->text();
            type(f, "inpVonObnr", "7");
            type(f, "inpBisObnr", "7");
            choosePdf(f);
            start(f);
            click(f, "cmdBeenden");
        },
        ExportForm::frmBeSAP);
    EXPECT_EQ(name, "frmBeSAP");
    EXPECT_EQ(label7, "Konto-Nr");
    EXPECT_EQ(datei, "Output.txt");
    EXPECT_TRUE(frage.startsWith("genaue Pfad-Spezifikation")) << frage.toStdString();
    EXPECT_EQ(pfadName.toStdString(), (ordner / "Output.txt").string());
    EXPECT_EQ(t.messages.texts(), std::vector<std::string>{"Export beendet: 1 Satz mit der Summe 350,00 in die SAP-Datei geschrieben.\n\n"
                                                            "Protokoll: " + (ordner / "Output.pdf").string()
                                                            + "\nPrüfung: 0 Befunde"});
    const std::string sap = fileBytes((ordner / "Output.txt").string());
    EXPECT_EQ(sap, "312054711""0000000350,00""0815""1\r\n");
    EXPECT_TRUE(fs::exists(ordner / "Output.pdf"));

    // The folder is kept for later runs, also those without a window.
    const ProgramResult cli = zelsap({"export", "--db", m.dbPath(), "--accounts", "7-7", "--file", "cli.txt"}, m.dir());
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(readFile((ordner / "cli.txt").string()), sap);
}

} // namespace
} // namespace zelsap::test
