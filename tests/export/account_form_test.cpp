// frmBeSAP: the export form with the account range, the output folder of
// setting 350 and its path button.
#include "export/support/export_fixture.h"

#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

// A missing row 350 yields "<fehlt>", so the tests can tell a row that was never created from one
// holding an empty value.
std::string setting350(ExportFixture& f)
{
    Recordset r = f.db().openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 350");
    return r.recordCount() == 0 ? "<fehlt>" : r.field("AllgEinstWert").asText();
}

// "%D" stands for the client's folder.
std::string inFolder(std::string text, const std::filesystem::path& dir)
{
    // Each "%D" is replaced by the folder, e.g. "%D/transfer" with folder /t/x becomes
    // "/t/x/transfer".
    for (std::size_t pos; (pos = text.find("%D")) != std::string::npos;)
        text.replace(pos, 2, dir.string());
    return text;
}

// Counts presentations, so the test can show that cmdOptionen_Click on frmBeSAP never opens the
// options dialog.
class CountingOptionsDialog : public OptionsDialogPort {
public:
    void present(OptionsDialog&) override { ++shown; }
    int shown = 0;
};

TEST(AccountsForm, LoadsTheFolderOfSetting350AndTheAccountLabel)
{
    struct Case {
        const char* name;
        const char* saved; // nullptr: no row 350 yet
        const char* folder;
    };
    // The form's AusgabePfad always ends in "/", but row 350 keeps what was stored: a stored
    // "%D/transfer" stays without its separator, and an empty value stays empty. Only a missing
    // row is created, holding the folder plus "/".
    const Case cases[] = {
        {"row created with the client's folder", nullptr, "%D/"},
        {"stored folder gets its separator", "%D/transfer", "%D/transfer/"},
        {"empty setting means the client's folder", "", "%D/"},
    };
    ExportFixture f("konten_laden");
    CountingOptionsDialog options;
    f.optionsDialog = &options;
    f.variant = ExportForm::frmBeSAP;
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        // Each case clears the settings, and freshForm builds a new form, so loading reads row 350
        // again from scratch.
        f.sql("DELETE FROM AllgEinstellungen");
        if (fall.saved)
            f.sql("INSERT INTO AllgEinstellungen VALUES (350, '" + inFolder(fall.saved, f.dir()) + "', 'Pfad')");
        FrmZelsap& form = f.freshForm();
        const std::string folder = inFolder(fall.folder, f.dir());
        EXPECT_EQ(form.AusgabePfad, folder);
        EXPECT_EQ(form.txt_dateiname, "Output.txt");
        EXPECT_EQ(f.view.caption(Control::lblEzPfadName), folder + "Output.txt");
        EXPECT_EQ(f.view.caption(Control::Label7), "Konto-Nr");
        EXPECT_EQ(setting350(f), fall.saved ? inFolder(fall.saved, f.dir()) : f.dir().string() + "/");
        EXPECT_EQ(form.programName(), "rdnBeSAP");
        EXPECT_EQ(f.state.gFehlerOrt, "rdnBeSAP");
        form.cmdOptionen_Click();
        EXPECT_EQ(options.shown, 0) << "the options button of this form does nothing";
    }
}

TEST(AccountsForm, PathButtonAsksForTheFolderAndStoresAChangedOne)
{
    struct Case {
        const char* name;
        const char* saved;
        std::vector<std::string> answers;
        const char* path;
        const char* setting;
        std::vector<std::string> messages;
        const char* errorLocation = "";
    };
    // The answer is trimmed and given a trailing "/", while an empty or blank answer keeps the
    // current path. A folder whose name differs only in case leaves the stored text as it was. A
    // missing folder or a file shows "Pfad nicht gefunden", yet path and setting still take the
    // answer.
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
    for (const char* folder : {"export", "Ausgabe", "AUSGABE", "schleife"})
        std::filesystem::create_directories(d / folder);
    std::ofstream(d / "datei.txt") << "x";
    // The relative link "Test.dat" points at itself, so opening schleife/Test.dat fails while the
    // folder itself exists.
    std::filesystem::create_symlink("Test.dat", d / "schleife" / "Test.dat");
    f.variant = ExportForm::frmBeSAP;
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        f.sql("DELETE FROM AllgEinstellungen");
        f.sql("INSERT INTO AllgEinstellungen VALUES (350, '" + inFolder(fall.saved, d) + "', 'Pfad')");
        // Messages and errors are cleared per case, so each expectation covers only that case's
        // clicks.
        f.messages.clear();
        f.errors.entries.clear();
        FrmZelsap& form = f.freshForm();
        std::vector<std::string> answers;
        for (const auto& a : fall.answers)
            answers.push_back(inFolder(a, d));
        // A new input box starts with an empty asked() record for this case's questions.
        f.input = ScriptedInputBox();
        f.input.script(answers);

        std::vector<std::string> before;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // Recording the path before each click lets the test check the offered default, e.g.
            // the second click of "changed and changed back" offers "%D/export/".
            before.push_back(form.AusgabePfad);
            form.cmd_pfad_Click();
        }

        ASSERT_EQ(f.input.asked().size(), answers.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const auto& question = f.input.asked()[i];
            EXPECT_EQ(question.prompt, "genaue Pfad-Spezifikation für die SAP-Ausgabe-Datei auf der Festplatte, "
                                    "Drive,Pfad (ohne Datei-Kurznamen):\n\nAchtung: Verzeichnis nur ändern wenn "
                                    "Ihnen die RD-Dateienzusammenhänge bekannt sind !");
            EXPECT_EQ(question.title, "Pfad-Spezifikation");
            EXPECT_EQ(question.defaultAnswer, before[i]);
        }
        const std::string path = inFolder(fall.path, d);
        EXPECT_EQ(form.AusgabePfad, path);
        EXPECT_EQ(f.view.caption(Control::lblEzPfadName), path + "Output.txt");
        EXPECT_EQ(setting350(f), inFolder(fall.setting, d));
        EXPECT_EQ(f.messages.texts(), fall.messages);
        // A non-empty errorLocation means exactly one reported error, with number 75, is expected.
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
    // f.variant is left as it is, so this form is not frmBeSAP: its path button asks nothing,
    // keeps the path and shows no account label.
    ExportFixture f("objekte_pfad");
    FrmZelsap& form = f.form();
    const std::string before = form.AusgabePfad;
    form.cmd_pfad_Click();
    EXPECT_TRUE(f.input.asked().empty());
    EXPECT_EQ(form.AusgabePfad, before);
    EXPECT_EQ(f.view.caption(Control::Label7), "");
}

} // namespace
} // namespace zelsap::test
