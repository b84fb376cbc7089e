// The run of frmBeSAP: the account range selects the objects and units,
// and its reports name the form.
#include "export/support/export_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zelsap::test {
namespace {

// Object 105 with three employees; account 500 names units 1 and 3,
// account 600 the object left out of monthly processing.
void accountsClient(ExportFixture& f)
{
    f.variant = ExportForm::frmBeSAP;
    f.item(3, "Hauptmiete", 10, "815");
    f.object(105, "2005-03-31");
    f.objectItem(105, 3, 1);
    for (int be = 1; be <= 3; ++be) {
        f.unit(105, be, 1);
        f.tenant(105, be, 1, "Mieter " + std::to_string(be), std::to_string(4710 + be));
        f.charge(105, be, 3, 100 * be, 10, "2005-01-01", "2005-12-31");
    }
    f.object(106, "2005-03-31", 1);
    f.unit(106, 1, 1);
    f.tenant(106, 1, 1, "Nicht exportiert", "5555");
    f.charge(106, 1, 3, 999, 10, "2005-01-01", "2005-12-31");
    f.account(500, 105, 1);
    f.account(500, 105, 3);
    f.account(600, 106);
}

TEST(AccountsRun, RangeIsCheckedAsAccountNumbersAndMustFindAnObject)
{
    struct Case {
        const char* from;
        const char* to;
        PeriodOption option;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"1 OR 1=1", "600", PeriodOption::Standard, "Die Konto-Nr \"von:\" muss eine ganze Zahl sein.",
         "Ungültige Von-Bis-Auswahl"},
        {"500", "", PeriodOption::Standard, "Die Konto-Nr \"bis:\" muss eine ganze Zahl sein.",
         "Ungültige Von-Bis-Auswahl"},
        {"600", "500", PeriodOption::Standard, "Bis-Auswahl kleiner Von-Auswahl ist ungültig",
         "Ungültige Von-Bis-Auswahl"},
        {"500", "600", PeriodOption::MonthSelection, "\"Auswahl MM.JJ:\" hat unzulässige Periode Null", ""},
        {"900", "999", PeriodOption::Standard, "Keine Objekte zum Exportieren gefunden", ""},
        {"600", "600", PeriodOption::Standard, "Keine Objekte zum Exportieren gefunden", ""},
    };
    ExportFixture f("konten_auswahl");
    accountsClient(f);
    ExportRun& run = f.exportRun();
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.message);
        f.messages.clear();
        f.startOptions.fromNumber = fall.from;
        f.startOptions.toNumber = fall.to;
        f.startOptions.period = fall.option;
        run.run(f.startOptions);
        ASSERT_EQ(f.messages.shown().size(), 1u);
        EXPECT_EQ(f.messages.shown()[0].text, fall.message);
        EXPECT_EQ(f.messages.shown()[0].title, fall.title);
        EXPECT_FALSE(run.started());
        EXPECT_FALSE(std::filesystem::exists(f.dir() / "Output.txt"));
    }
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(AccountsRun, ReportsNameTheAccountForm)
{
    ExportFixture f("konten_fehler");
    accountsClient(f);
    const auto account500 = [&f](ExportRun& run, const std::string& folder) {
        f.startOptions.fromNumber = "500";
        f.startOptions.toNumber = "500";
        f.startOptions.folder = folder;
        run.run(f.startOptions);
    };

    // A folder that is missing ends the run before it starts.
    account500(f.exportRun(), (f.dir() / "fehlt").string() + "/");
    ASSERT_EQ(f.errors.entries.size(), 1u);
    EXPECT_EQ(f.errors.entries[0].location, "rdnBeSAP, in cmdOK_Click");
    EXPECT_FALSE(f.exportRun().started());

    // A personnel number the SAP file's code page cannot hold, then charge
    // items without a VAT code (reported by the gathering with its row; the
    // protocol line then takes it as a line without rate). The charge line's
    // own location is shown by the charge line's test.
    f.sql("UPDATE BestandnehmerDaten SET persnr = '4711漢' WHERE BnObjNr = 105 AND BnBeNr = 1");
    account500(f.nextExportRun(), f.dir().string() + "/");
    f.sql("UPDATE AllgPostenDaten SET PoMwstProz = NULL");
    account500(f.nextExportRun(), f.dir().string() + "/");
    std::set<std::string> locations;
    for (const auto& e : f.errors.entries) {
        const std::string location = e.location.substr(0, e.location.find('\r'));
        EXPECT_TRUE(location.rfind("rdnBeSAP, in ", 0) == 0 || location.rfind("dllBeSAP, in ", 0) == 0) << location;
        locations.insert(location);
    }
    for (const char* location : {"rdnBeSAP, in cmdOK_Click", "rdnBeSAP, in VoPostenRstTabSchreiben",
                            "rdnBeSAP, in VoPostenSummeBilden"})
        EXPECT_EQ(locations.count(location), 1u) << location;
}

} // namespace
} // namespace zelsap::test
