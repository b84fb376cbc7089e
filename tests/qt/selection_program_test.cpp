// The selection program as the export form calls it through the sibling
// registry: the client's objects or units in a list with a search field,
// and the range fields filled from the choice.
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "qt/qt_siblings.h"
#include "support/sample_client.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/run_tool.h"
#include "support/test_name.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <sstream>

namespace zelsap::test {
namespace {

// Each test gets a client database of its own with two objects, three units, four tenants and two
// accounts, and a sibling registry through which the selection program is created.
class SelectionProgramTest : public ::testing::Test {
protected:
    // The sample data is written inside a block, so engine and database are destroyed before the
    // program under test opens the same file.
    void SetUp() override
    {
        // A folder per test: ctest runs the tests side by side.
        const std::string path =
            freshProcessFolder("auswahl_programm_" + test::testName()).string()
            + "/mandant.db";
        {
            Engine engine;
            Database db = createClientDatabase(engine, path, databasePassword());
            SampleClient rows(db);
            rows.object(105, "2024-03-31");
            rows.object(2000, "2024-03-31");
            rows.sql("UPDATE ObjDaten SET ObjAnschrift = 'Hauptstraße 5', ObjPlz = '8010', ObjOrt = 'Graz'"
                     " WHERE ObjNummer = 105");
            rows.sql("UPDATE ObjDaten SET ObjAnschrift = 'Ringweg 12', ObjPlz = '1010', ObjOrt = 'Wien'"
                     " WHERE ObjNummer = 2000");
            rows.unit(105, 12, 2);
            rows.unit(2000, 3, 1);
            rows.unit(2000, 4, 1);
            rows.tenant(105, 12, 1, "Früher", "");
            rows.tenant(105, 12, 2, "Gruber Anna", "");
            rows.tenant(2000, 3, 1, "Öller Franz", "");
            rows.tenant(2000, 4, 1, "Huber Karl", "");
            rows.account(3000, 2000, std::nullopt, "Hausbesorger Wien");
            rows.account(1000, 105, 12, "Personalwohnungen");
        }
        parameter_[0] = path;
        registerQtSiblings(registry_, batch_);
    }

    // The selection call runs the window modally and returns only once it closes, so operate is
    // queued before the call and does the choosing inside it.
    SelectionResult choose(SelectionKind art, std::function<void(QWidget&)> operate)
    {
        auto program = registry_.createAs<SelectionProgram>(SelectionProgramName);
        duringModal(std::move(operate));
        switch (art) {
        case SelectionKind::Object: return program->ObjectSelection(parameter_);
        case SelectionKind::Unit: return program->UnitSelection(parameter_);
        case SelectionKind::Account: return program->AccountSelection(parameter_);
        }
        // Only reached for a value outside the three kinds, giving an empty result.
        return {};
    }

    // One string per list row, its cells joined with "|", so whole rows can be compared at once.
    static std::vector<std::string> lines(QWidget& window)
    {
        auto* list = window.findChild<QTableView*>("lstSelection");
        std::vector<std::string> out;
        for (int z = 0; z < list->model()->rowCount(); ++z) {
            std::string line;
            for (int s = 0; s < list->model()->columnCount(); ++s)
                line += (s ? "|" : "") + list->model()->index(z, s).data().toString().toStdString();
            out.push_back(line);
        }
        return out;
    }

    // The range fields von/bis object, von/bis unit after the choice.
    static std::string fields(SelectionKind art, const SelectionResult& e)
    {
        // SelectionRange gives no value when nothing was chosen; that shows as "unverändert".
        const auto f = SelectionRange(art, e);
        return f ? f->fromObnr + "|" + f->toObnr + "|" + f->vonBenr + "|" + f->bisBenr : "unverändert";
    }

    static void search(QWidget& window, const char* text)
    {
        // Types the text key by key into the filter field, as a user would.
        QTest::keyClicks(window.findChild<QLineEdit*>("txtFilter"), QString::fromUtf8(text));
    }

    SiblingRegistry registry_;
    std::ostringstream batch_;
    SelectionProgram::Parameter parameter_;
};

TEST_F(SelectionProgramTest, AnObjectFillsBothObjectFieldsAndTheWholeUnitRange)
{
    const SelectionResult e = choose(SelectionKind::Object, [](QWidget& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "Objekt Auswahlhilfe");
        EXPECT_EQ(lines(window),
                  (std::vector<std::string>{"00105|Hauptstraße 5, 8010 Graz", "02000|Ringweg 12, 1010 Wien"}));
        // The lower-case "wien" is expected to keep the Vienna row, so the filter ignores case,
        // and Return takes the only row left.
        search(window, "wien");
        EXPECT_EQ(lines(window), std::vector<std::string>{"02000|Ringweg 12, 1010 Wien"});
        QTest::keyClick(window.findChild<QLineEdit*>("txtFilter"), Qt::Key_Return);
    });
    // An object sets both object fields to it and the unit range to 1 to 9999.
    EXPECT_EQ(fields(SelectionKind::Object, e), "2000|2000|1|9999");
}

TEST_F(SelectionProgramTest, AUnitFillsObjectAndUnitAtBothEnds)
{
    const SelectionResult e = choose(SelectionKind::Unit, [](QWidget& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "BE-Auswahlhilfe");
        // The unit's current tenant, not an earlier one.
        EXPECT_EQ(lines(window), (std::vector<std::string>{"00105|0012|Gruber Anna", "02000|0003|Öller Franz",
                                                               "02000|0004|Huber Karl"}));
        // The filter leaves the two units of object 2000; Key_Down in the field moves the current
        // row, and the expected 2000|2000|4|4 shows unit 0004 is taken.
        search(window, "02000");
        QTest::keyClick(window.findChild<QLineEdit*>("txtFilter"), Qt::Key_Down);
        auto* list = window.findChild<QTableView*>("lstSelection");
        // The window must be exposed first so that visualRect gives real geometry for the clicks.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect cell = list->visualRect(list->currentIndex());
        EXPECT_EQ(list->currentIndex().data().toString().toStdString(), "02000");
        // A double click is a press followed by the second click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(fields(SelectionKind::Unit, e), "2000|2000|4|4");
}

// The account-number form selects by account: the list is the account master.
TEST_F(SelectionProgramTest, AnAccountIsChosenFromTheAccountMaster)
{
    const SelectionResult e = choose(SelectionKind::Account, [](QWidget& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "Konto Auswahlhilfe");
        EXPECT_EQ(lines(window), (std::vector<std::string>{"1000|00105|0012|Personalwohnungen",
                                                               "3000|02000|alle|Hausbesorger Wien"}));
        search(window, "hausbesorger");
        QTest::keyClick(window.findChild<QLineEdit*>("txtFilter"), Qt::Key_Return);
    });
    // An account choice sets the account and its object.
    EXPECT_EQ(e.ktoNr, 3000);
    EXPECT_EQ(e.objNr, 2000);
}

TEST_F(SelectionProgramTest, EscChoosesNothingAndTheFieldsStay)
{
    // Esc leaves the range fields untouched for both the object and the unit kind.
    for (const SelectionKind art : {SelectionKind::Object, SelectionKind::Unit}) {
        const SelectionResult e =
            choose(art, [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); });
        EXPECT_EQ(fields(art, e), "unverändert");
    }
    // A search that finds nothing leaves nothing to take.
    const SelectionResult e = choose(SelectionKind::Object, [](QWidget& window) {
        // "Salzburg" matches no row, so Return takes nothing and the window must stay open until
        // Esc closes it, leaving object number 0.
        search(window, "Salzburg");
        QTest::keyClick(window.findChild<QLineEdit*>("txtFilter"), Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(e.objNr, 0);
}

TEST_F(SelectionProgramTest, AMissingClientDatabaseIsAnErrorOfTheCall)
{
    parameter_[0] = std::string("/gibt/es/nicht.db");
    auto program = registry_.createAs<SelectionProgram>(SelectionProgramName);
    // A missing database fails the call itself with RuntimeError, without a window being operated.
    EXPECT_THROW(program->ObjectSelection(parameter_), RuntimeError);
}

} // namespace
} // namespace zelsap::test
