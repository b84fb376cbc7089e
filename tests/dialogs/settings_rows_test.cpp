/*
 * Tests of the AllgEinstellungen rows that the export reads and writes, of the options dialog's
 * PostenNr box, of the cancel dialog's flag and of the month field parser. SettingsTest gives each
 * test a fresh client database in a folder named after the test. source() opens a DataSource on
 * that file with the password connect string. lines() dumps the settings table as
 * "number|value|text" so whole rows can be compared.
 */
#include "common/error_reporter.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/data_source.h"
#include "dialogs/cancel_dialog.h"
#include "data/settings_rows.h"
#include "dialogs/month_field.h"
#include "dialogs/options_dialog.h"
#include "support/files.h"
#include "support/test_name.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelsap::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = test::freshFolder("dialogs/" + test::testName());
        path_ = (dir_ / "mandant.db").string();
        // Every test starts from a newly created database file, so no rows carry over between
        // tests.
        db_ = createClientDatabase(engine_, path_, databasePassword());
    }

    DataSource source()
    {
        DataSource q(engine_, "AEData");
        q.setDatabaseName(path_);
        q.setConnect(";pwd=" + databasePassword());
        return q;
    }

    std::vector<std::string> lines()
    {
        // Ordering by AllgEinstNr fixes row positions; in the options test, row 12 is the only
        // row, so it is lines()[0].
        Recordset r = db_.openRecordset("SELECT * FROM AllgEinstellungen ORDER BY AllgEinstNr");
        std::vector<std::string> out;
        for (; !r.eof(); r.moveNext())
            out.push_back(r.field("AllgEinstNr").asText() + "|" + r.field("AllgEinstWert").asText() + "|"
                          + r.field("AllgEinstText").asText());
        return out;
    }

    std::filesystem::path dir_;
    std::string path_;
    // engine_ is declared before db_, so db_ is destroyed first while the engine it was opened
    // from still exists.
    Engine engine_;
    Database db_;
    RecordingErrorReporter errors_;
};

TEST_F(SettingsTest, MissingRowsAreCreatedWithTheirDefaultsAndTexts)
{
    DataSource ae = source();
    // With an empty table, ReadSettings creates all seven rows with default values and texts. Row
    // 204 defaults to 1, and row 350 defaults to the database's folder plus a trailing "/".
    const RentRollSettings e = ReadSettings(ae, path_, errors_, "rdnZELSAP, in AESelect");
    const std::string folder = dir_.string() + "/";
    EXPECT_EQ(lines(), (std::vector<std::string>{
                            "10|0|Zinsliste Gesamtsummen drucken",
                            "11|0|Zinsliste Euro ausweisen (1=ausweisen)",
                            "12|0|Zinsliste PostenNr mitdrucken (1=mitdrucken)",
                            "13|0|Zinsliste Versandadr.mitdrucken (0=Nein,1=Ja)",
                            "201|0|Zinsliste BlockStiegeStockTuer seperat (0=Nein,1=Ja)",
                            "204|1|Zinsliste Leer/Befr-Felder einblenden (0=Nein,1=Ja)",
                            "350|" + folder + "|Pfad für die SAP-Ausgabe Datei",
                        }));
    EXPECT_EQ(SettingAsNumber(e.emptyFixedTerm), 1);
    EXPECT_EQ(e.sapPath, folder);
    EXPECT_TRUE(errors_.entries.empty());
}

TEST_F(SettingsTest, OnlyTheMissingRowIsAddedAndStoredValuesAreRead)
{
    // Every row except 12 is stored with non-default values and the text 'eigen', so the test can
    // tell created rows from read ones.
    db_.execute("INSERT INTO AllgEinstellungen (AllgEinstNr, AllgEinstWert, AllgEinstText) VALUES "
                "(10, '1', 'eigen'), (11, '1', 'eigen'), (13, '1', 'eigen'), (201, '1', 'eigen'), (204, '0', 'eigen'),"
                " (350, 'X:/', 'eigen')");
    DataSource ae = source();
    const RentRollSettings e = ReadSettings(ae, path_, errors_, "rdnZELSAP, in AESelect");
    const auto z = lines();
    // Only row 12 is added, with its default 0 and default text; the stored rows keep their text,
    // and their values become the settings, e.g. row 204's '0' gives emptyFixedTerm 0.
    ASSERT_EQ(z.size(), 7u);
    EXPECT_EQ(z[2], "12|0|Zinsliste PostenNr mitdrucken (1=mitdrucken)");
    EXPECT_EQ(z[0], "10|1|eigen");
    EXPECT_EQ(e.printGrandTotals, 1);
    EXPECT_TRUE(e.euroAusweisen);
    EXPECT_FALSE(e.poNrDrucken);
    EXPECT_EQ(e.printShippingAddress, 1);
    EXPECT_EQ(e.bsstSeperat, 1);
    EXPECT_EQ(SettingAsNumber(e.emptyFixedTerm), 0);
    EXPECT_EQ(e.sapPath, "X:/");
}

TEST_F(SettingsTest, OptionsDialogStoresTheBoxHoweverItIsLeft)
{
    SharedState state;
    {
        DataSource ae = source();
        OptionsDialog dialog(state, ae, errors_);
        dialog.Form_Load(); // creates row 12 with 0
        dialog.CancelButton_Click();
    }
    EXPECT_EQ(lines()[0], "12|0|Zinsliste PostenNr mitdrucken (1=mitdrucken)");
    // An unchanged box writes nothing: a changed stored value would show.
    db_.execute("UPDATE AllgEinstellungen SET AllgEinstText = 'unberührt' WHERE AllgEinstNr = 12");
    {
        DataSource ae = source();
        OptionsDialog dialog(state, ae, errors_);
        dialog.Form_Load();
        dialog.Form_QueryUnload();
    }
    EXPECT_EQ(lines()[0], "12|0|unberührt");
    // The box is flipped from whatever Form_Load showed, and both Cancel and OK copy it into
    // state.PoNrDrucken and row 12's value, leaving the row's text untouched.
    for (const bool viaCancel : {true, false}) {
        DataSource ae = source();
        OptionsDialog dialog(state, ae, errors_);
        dialog.Form_Load();
        dialog.chkPoNrDrucken = !dialog.chkPoNrDrucken;
        if (viaCancel)
            dialog.CancelButton_Click();
        else
            dialog.OKButton_Click();
        EXPECT_EQ(state.PoNrDrucken, dialog.chkPoNrDrucken);
        EXPECT_EQ(lines()[0], std::string("12|") + (dialog.chkPoNrDrucken ? "1" : "0") + "|unberührt");
    }
    EXPECT_TRUE(errors_.entries.empty());
}

TEST(CancelDialog, OnlyJaSetsTheFlag)
{
    SharedState state;
    for (const auto& [answer, expected] : {std::pair{MsgResult::Yes, true},
                                           std::pair{MsgResult::No, false},
                                           std::pair{MsgResult::Cancel, false}}) {
        // Starting the flag at the opposite of the expected value means the check passes only if
        // the dialog itself sets the flag on Ja or clears it otherwise.
        state.gAbbruch = !expected; // every dialog starts from False
        CancelDialog dialog(state);
        ScriptedCancelDialog(answer).present(dialog);
        EXPECT_EQ(state.gAbbruch, expected);
        EXPECT_TRUE(dialog.closed());
    }
}

// An empty field or "0" counts as empty. Two-digit years map 24 to 2024 and 99 to 1999, four-digit
// years are taken as they are, and each date is the first of its month. A month outside 1..12, a
// missing month or year, letters, a one-digit year or trailing characters give no value.
TEST(MonthField, ValueOfTheMonthField)
{
    EXPECT_TRUE(monthFieldEmpty(""));
    EXPECT_TRUE(monthFieldEmpty("0"));
    EXPECT_FALSE(monthFieldEmpty("01.24"));
    EXPECT_EQ(monthFieldDate("02.24"), Date::serial(2024, 2, 1));
    EXPECT_EQ(monthFieldDate("12.99"), Date::serial(1999, 12, 1));
    EXPECT_EQ(monthFieldDate("3.2005"), Date::serial(2005, 3, 1));
    for (const char* wrong : {"13.24", "00.24", "1", "ab.cd", "01.2", "01.24x", ".24"})
        EXPECT_FALSE(monthFieldDate(wrong).has_value()) << wrong;
}

} // namespace
} // namespace zelsap::test
