// frmBeSAP: the export form with the account range, the output folder of
// setting 350 and its path button.
#include "export/support/export_fixture.h"

#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

std::string setting350(ExportFixture& f)
{
    Recordset r = f.db().openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 350");
    return r.recordCount() == 0 ? "<fehlt>" : r.field("AllgEinstWert").asText();
}

// "%D" stands for the client's folder.
std::string inFolder(std::string text, const std::filesystem::path& dir)
{
    for (std::size_t pos; (pos = text.find("%D")) != std::string::npos;)
        text.replace(pos, 2, dir.string());
    return text;
}

class CountingOptionsDialog : public OptionsDialogPort {
public:
    void present(OptionsDialog&) override { ++gezeigt; }
    int gezeigt = 0;
};

TEST(AccountsForm, LoadsTheFolderOfSetting350AndTheAccountLabel)
{
    struct Case {
        const char* name;
        const char* gespeichert; // nullptr: no row 350 yet
        const char* ordner;
    };
    const Case cases[] = {
        {"row created with the client's folder", nullptr, "%D/"},
        {"stored folder gets its separator", "%D/transfer", "%D/transfer/"},
        {"empty setting means the client's folder", "", "%D/"},
    };
    ExportFixture f("konten_laden");
    CountingOptionsDialog options;
    f.optionenDialog = &options;
    f.variant = ExportForm::frmBeSAP;
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        f.sql("DELETE FROM AllgEinstellungen");
        if (fall.gespeichert)
            f.sql("INSERT INTO AllgEinstellungen VALUES (350, '" + inFolder(fall.gespeichert, f.dir()) + "', 'Pfad')");
        FrmZelsap& form = f.freshForm();
        const std::string ordner = inFolder(fall.ordner, f.dir());
        EXPECT_EQ(form.AusgabePfad, ordner);
        EXPECT_EQ(form.txt_dateiname, "Output.txt");
        EXPECT_EQ(f.view.caption(Control::lblEzPfadName), ordner + "Output.txt");
        EXPECT_EQ(f.view.caption(Control::Label7), "Konto-Nr");
        EXPECT_EQ(setting350(f), fall.gespeichert ? inFolder(fall.gespeichert, f.dir()) : f.dir().string() + "/");
        EXPECT_EQ(form.programName(), "rdnBeSAP");
        EXPECT_EQ(f.state.gFehlerOrt, "rdnBeSAP");
        form.cmdOptionen_Click();
        EXPECT_EQ(options.gezeigt, 0) << "the options button of this form does nothing";
    }
}

TEST(AccountsForm, PathButtonAsksForTheFolderAndStoresAChangedOne)
{
    struct Case {
        const char* name;
        const char* gespeichert;
        std::vector<std::string> antworten;
        const char* pfad;
        const char* einstellung;
        std::vector<std::string> meldungen;
        const char* errorLocation = "";
    };
    const Case cases[] = {
        {"answer without separator", "%D/", {"%D/export"}, "%D/export/", "%D/export/", {}},
        {"answer with separator", "%D/", {"%D/export/"}, "%D/export/", "%D/export/", {}},
        {"blanks around the answer", "%D/", {"  %D/export  "}, "%D/export/", "%D/export/", {}},
        {"empty answer or cancel", "%D/", {""}, "%D/", "%D/", {}},
        {"answer of blanks", "%D/", {"   "}, "%D/", "%D/", {}},
        // Both spellings are folders here; only the stored text is compared.
        {"stored folder in other letters", "%D/Ausgabe/", {"%D/AUSGABE"}, "%D/AUSGABE/", "%D/Ausgabe/", {}},
        {"umlauts in other letters", "%D/Übergabe/", {"%D/üBERGABE"}, "%D/üBERGABE/", "%D/Übergabe/",
         {"Pfad nicht gefunden"}},
        {"missing folder", "%D/", {"%D/fehlt"}, "%D/fehlt/", "%D/fehlt/", {"Pfad nicht gefunden"}},
        {"file instead of a folder", "%D/", {"%D/datei.txt"}, "%D/datei.txt/", "%D/datei.txt/",
         {"Pfad nicht gefunden"}},
        {"changed and changed back", "%D/", {"%D/export", "%D/"}, "%D/", "%D/", {}},
        {"probe file unreadable", "%D/", {"%D/schleife"}, "%D/schleife/", "%D/schleife/", {},
         "rdnÜberwAusgabe, in cmdPfadSpez_Click"},
    };
    ExportFixture f("konten_pfad");
    const auto& d = f.dir();
    for (const char* ordner : {"export", "Ausgabe", "AUSGABE", "schleife"})
        std::filesystem::create_directories(d / ordner);
    std::ofstream(d / "datei.txt") << "x";
    std::filesystem::create_symlink("Test.dat", d / "schleife" / "Test.dat");
    f.variant = ExportForm::frmBeSAP;
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        f.sql("DELETE FROM AllgEinstellungen");
        f.sql("INSERT INTO AllgEinstellungen VALUES (350, '" + inFolder(fall.gespeichert, d) + "', 'Pfad')");
        f.messages.clear();
        f.errors.entries.clear();
        FrmZelsap& form = f.freshForm();
        std::vector<std::string> antworten;
        for (const auto& a : fall.antworten)
            antworten.push_back(inFolder(a, d));
        f.eingabe = ScriptedInputBox();
        f.eingabe.script(antworten);

        std::vector<std::string> vorher;
        for (std::size_t i = 0; i < antworten.size(); ++i) {
            vorher.push_back(form.AusgabePfad);
            form.cmd_pfad_Click();
        }

        ASSERT_EQ(f.eingabe.asked().size(), antworten.size());
        for (std::size_t i = 0; i < antworten.size(); ++i) {
            const auto& frage = f.eingabe.asked()[i];
            EXPECT_EQ(frage.prompt, "genaue Pfad-Spezifikation für die SAP-Ausgabe-Datei auf der Festplatte, "
                                    "Drive,Pfad (ohne Datei-Kurznamen):\n\nAchtung: Verzeichnis nur ändern wenn "
                                    "Ihnen die RD-Dateienzusammenhänge bekannt sind !");
            EXPECT_EQ(frage.title, "Pfad-Spezifikation");
            EXPECT_EQ(frage.defaultAnswer, vorher[i]);
        }
        const std::string pfad = inFolder(fall.pfad, d);
        EXPECT_EQ(form.AusgabePfad, pfad);
        EXPECT_EQ(f.view.caption(Control::lblEzPfadName), pfad + "Output.txt");
        EXPECT_EQ(setting350(f), inFolder(fall.einstellung, d));
        EXPECT_EQ(f.messages.texts(), fall.meldungen);
        if (*fall.errorLocation) {
            ASSERT_EQ(f.errors.entries.size(), 1u);
            EXPECT_EQ(f.errors.entries[0].location, fall.errorLocation);
            EXPECT_EQ(f.errors.entries[0].number, 75);
        } else {
            EXPECT_TRUE(f.errors.entries.empty());
        }
    }
}

TEST(AccountsForm, PathButtonOfTheObjectRangeFormDoesNothing)
{
    ExportFixture f("objekte_pfad");
    FrmZelsap& form = f.form();
    const std::string vorher = form.AusgabePfad;
    form.cmd_pfad_Click();
    EXPECT_TRUE(f.eingabe.asked().empty());
    EXPECT_EQ(form.AusgabePfad, vorher);
    EXPECT_EQ(f.view.caption(Control::Label7), "");
}

} // namespace
} // namespace zelsap::test
