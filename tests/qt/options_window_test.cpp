// frmZELSAPOptionen on a real client database: setting 12 is stored however
// the window is left, and an unchanged box edits nothing.
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "qt/forms/frm_zelsap_optionen.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/run_tool.h"
#include "support/test_name.h"

#include <fstream>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace zelsap::test {
namespace {

// The four ways of leaving the options window; the tests below require the same outcome for each.
enum class Leave { OK, Cancel, Esc, Close };

class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named after it, so databases from other tests are never reused.
        path_ = freshProcessFolder(test::testName()).string() + "/mandant.db";
        // A fresh client database; db_ is the test's own connection, used to seed and read
        // AllgEinstellungen.
        db_ = createClientDatabase(engine_, path_, databasePassword());
    }

    // Opens the dialog as the export form does, ticks the box or not, and
    // leaves it as given; `warAn` gets whether the box was ticked when it opened.
    void operate(bool toggle, Leave how, const char* box = "chkPoNrDrucken", bool* warAn = nullptr)
    {
        // A second data source on the same file, opened the way the dialog under test uses it,
        // with the password in the connect string.
        DataSource ae(engine_, "AeData");
        ae.setDatabaseName(path_);
        ae.setConnect(";pwd=" + databasePassword());
        OptionsDialog dialog(state_, ae, errors_);
        dialog.Form_Load();
        // The callback drives the modal window and always ends by leaving it, so present on the
        // next statement can return.
        duringModal([toggle, how, box, warAn](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), "Zinsliste Optionen");
            auto* checkBox = window.findChild<QCheckBox*>(box);
            // The box is read before any click, so warAn records the state it was loaded with.
            if (warAn)
                *warAn = checkBox->isChecked();
            if (toggle)
                QTest::mouseClick(checkBox, Qt::LeftButton);
            switch (how) {
            case Leave::OK: QTest::mouseClick(window.findChild<QPushButton*>("OKButton"), Qt::LeftButton); break;
            case Leave::Cancel:
                QTest::mouseClick(window.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
                break;
            case Leave::Esc: QTest::keyClick(&window, Qt::Key_Escape); break;
            case Leave::Close: window.close(); break;
            }
        });
        QtOptionsDialog().present(dialog);
        // The stored value is checked only after this unload step.
        dialog.Form_QueryUnload(); // the form unloads it afterwards
    }

    std::string value12()
    {
        Recordset r = db_.openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 12");
        // A missing row reads as "fehlt", so it is told apart from a stored "0".
        return r.eof() ? "fehlt" : r.field("AllgEinstWert").asText();
    }

    std::string path_;
    Engine engine_;
    Database db_;
    SharedState state_;
    RecordingErrorReporter errors_;
};

TEST_F(OptionsWindow, StoresTheBoxHoweverItIsLeft)
{
    bool expected = false;
    for (const Leave how : {Leave::OK, Leave::Cancel, Leave::Esc, Leave::Close}) {
        // Each pass toggles the box once, so with OK, Cancel, Esc and Close in turn the stored
        // value must go 1, 0, 1, 0.
        operate(true, how);
        expected = !expected;
        EXPECT_EQ(value12(), expected ? "1" : "0") << static_cast<int>(how);
        // The session flag must match what was just stored.
        EXPECT_EQ(state_.PoNrDrucken, expected);
    }
    EXPECT_TRUE(errors_.entries.empty());
}

TEST_F(OptionsWindow, EditsNothingWhenTheBoxIsUnchanged)
{
    // Access stored True as -1: a write of the same setting would make it 1.
    db_.execute("INSERT INTO AllgEinstellungen (AllgEinstNr, AllgEinstWert, AllgEinstText) VALUES "
                "(12, '-1', 'Zinsliste PostenNr mitdrucken (1=mitdrucken)')");
    // No pass clicks the box, so every way of leaving must keep the seeded '-1', which still reads
    // as ticked in the session.
    for (const Leave how : {Leave::OK, Leave::Cancel, Leave::Esc, Leave::Close})
        operate(false, how);
    EXPECT_EQ(value12(), "-1");
    EXPECT_TRUE(state_.PoNrDrucken);
    EXPECT_TRUE(errors_.entries.empty());
}

// The control totals page is asked for per session: the box starts as the
// session has it and writes nothing into the client's settings.
TEST_F(OptionsWindow, ControlTotalsBoxHoldsForTheSessionAndIsNotStored)
{
    // Starting true means a false reading proves the box opened unticked.
    bool warAn = true;
    operate(true, Leave::Cancel, "chkControlTotals", &warAn);
    EXPECT_FALSE(warAn);
    // Even after Cancel the session flag keeps the tick.
    EXPECT_TRUE(state_.PrintControlTotals);
    operate(false, Leave::OK, "chkControlTotals", &warAn);
    // The second opening shows the session's value, and leaving it untouched with OK keeps it.
    EXPECT_TRUE(warAn);
    EXPECT_TRUE(state_.PrintControlTotals);
    // Apart from setting 12 no row exists.
    Recordset r = db_.openRecordset("SELECT COUNT(*) AS n FROM AllgEinstellungen WHERE AllgEinstNr <> 12");
    EXPECT_EQ(r.field("n").asLong(), 0);
    // Setting 12 reads "0", the unchanged PoNr box, so the control totals box wrote nothing of its
    // own.
    EXPECT_EQ(value12(), "0");
}

TEST(OptionsWindowHelp, HelpButtonAndF1CheckTheHelpFileFirst)
{
    SharedState state;
    // Context 30 maps to 4711, the number the viewer must be asked for.
    state.gHilfeKontexte[30] = 4711;
    Engine engine;
    DataSource ae(engine, "AeData");
    RecordingErrorReporter errors;
    ScriptedMessageBox messages;
    RecordingHelpViewer viewer;
    OnlineHelp help(messages, errors, viewer);
    OptionsDialog dialog(state, ae, errors);
    FrmZelsapOptionen window(dialog, &help);
    window.show();

    // With an empty help-file parameter (index 7), the help button shows only the message and
    // opens no page.
    state.gAufrufParameter[7] = std::string();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdHilfe"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                    "Die Definition für den App.Helpfile = leer\nEs kann keine Onlinehilfe angezeigt "
                                    "werden !"});
    EXPECT_TRUE(viewer.opened.empty());

    const std::string file = freshProcessFolder("optionen_hilfe").string() + "/zelsap.html";
    std::ofstream(file) << "<html></html>";
    state.gAufrufParameter[7] = file;
    // Once index 7 names an existing file, F1 opens it with context 4711 and adds no further
    // message.
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_EQ(viewer.opened[0].helpFile, file);
    EXPECT_EQ(viewer.opened[0].context, 4711);
    EXPECT_EQ(messages.texts().size(), 1u);
}

} // namespace
} // namespace zelsap::test
