// The cancel window, the message and input boxes and the error report,
// opened through their ports and answered as a user answers them.
#include "qt/forms/frm_kill.h"
#include "qt/qt_error_message_program.h"
#include "qt/qt_message_box.h"
#include "support/modal.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <sstream>

namespace zelsap::test {
namespace {

// button returns the first push button whose text exactly matches the UTF-8 text. When there is
// none, ADD_FAILURE records a non-fatal failure and the test goes on with a null pointer.
QPushButton* button(QWidget& window, const char* text)
{
    for (QPushButton* k : window.findChildren<QPushButton*>())
        if (k->text() == QString::fromUtf8(text))
            return k;
    ADD_FAILURE() << "kein Knopf " << text;
    return nullptr;
}

TEST(FrmKill, YesCancelsNoAndTheCloseBoxGoOn)
{
    enum class How { Yes, No, Close, Esc };
    // Only the Yes button cancels. No, closing the window and Escape all leave gAbbruch false.
    for (const auto& [how, cancel] : {std::pair{How::Yes, true}, std::pair{How::No, false},
                                      std::pair{How::Close, false}, std::pair{How::Esc, false}}) {
        // Starting from the opposite of the expected answer means the check fails unless the
        // dialog actually writes gAbbruch.
        SharedState state;
        state.gAbbruch = !cancel; // each showing starts from False
        CancelDialog dialog(state);
        // The checks and the answer are queued before present() so they run against the modal
        // window it opens. how is copied into the lambda because structured bindings cannot be
        // captured by reference before C++20.
        duringModal([how = how](QWidget& window) {
            EXPECT_EQ(window.objectName().toStdString(), "frmKill");
            EXPECT_EQ(window.windowTitle().toStdString(), "Verarbeitung Abbrechen");
            EXPECT_EQ(window.findChild<QLabel*>("Label1")->text().toStdString(), "Laufende Verarbeitung abbrechen?");
            switch (how) {
            case How::Yes: QTest::mouseClick(window.findChild<QPushButton*>("cmdAbbrechen"), Qt::LeftButton); break;
            case How::No: QTest::mouseClick(window.findChild<QPushButton*>("cmdFortsetzen"), Qt::LeftButton); break;
            case How::Close: window.close(); break;
            case How::Esc: QTest::keyClick(&window, Qt::Key_Escape); break;
            }
        });
        QtCancelDialog().present(dialog);
        EXPECT_EQ(state.gAbbruch, cancel);
        // Every way of answering, including Escape and the close box, leaves the dialog marked as
        // closed.
        EXPECT_TRUE(dialog.closed());
    }
}

// Each button set is shown with German button texts, and pressing one gives its MsgResult.
// "Abbrechen" maps to Cancel in both the two- and three-button sets.
TEST(QtMessageBox, GermanButtonsAndTheirAnswers)
{
    QtMessageBox box;
    struct Case {
        MsgButtons buttons;
        const char* press;
        MsgResult result;
    } cases[] = {
        {MsgButtons::OK, "OK", MsgResult::OK},
        {MsgButtons::YesNo, "Ja", MsgResult::Yes},
        {MsgButtons::YesNo, "Nein", MsgResult::No},
        {MsgButtons::OKCancel, "Abbrechen", MsgResult::Cancel},
        {MsgButtons::YesNoCancel, "Abbrechen", MsgResult::Cancel},
    };
    for (const Case& fall : cases) {
        duringModal([&fall](QWidget& window) {
            auto& mb = static_cast<QMessageBox&>(window);
            EXPECT_EQ(mb.text().toStdString(), "Bis-Auswahl kleiner Von-Auswahl ist ungültig");
            EXPECT_EQ(mb.windowTitle().toStdString(), "Ungültige Von-Bis-Auswahl");
            QTest::mouseClick(button(window, fall.press), Qt::LeftButton);
        });
        EXPECT_EQ(box.show("Bis-Auswahl kleiner Von-Auswahl ist ungültig", fall.buttons, MsgIcon::None,
                           "Ungültige Von-Bis-Auswahl"),
                  fall.result)
            << fall.press;
    }
    // A message without a title carries the application's.
    duringModal([](QWidget& window) {
        // An empty title falls back to "SAP Export", and MsgIcon::Exclamation shows as
        // QMessageBox::Warning. Return presses the default OK button.
        EXPECT_EQ(window.windowTitle().toStdString(), "SAP Export");
        EXPECT_EQ(static_cast<QMessageBox&>(window).icon(), QMessageBox::Warning);
        QTest::keyClick(&window, Qt::Key_Return);
    });
    EXPECT_EQ(box.show("Achtung", MsgButtons::OK, MsgIcon::Exclamation, {}), MsgResult::OK);
}

TEST(QtInputBox, GivesTheTextOrNothingWhenCancelled)
{
    QtInputBox box;
    for (const bool cancel : {false, true}) {
        duringModal([cancel](QWidget& window) {
            auto& dialog = static_cast<QInputDialog&>(window);
            EXPECT_EQ(dialog.labelText().toStdString(), "Neuer Pfad:");
            EXPECT_EQ(dialog.textValue().toStdString(), "D:/alt/");
            dialog.setTextValue("D:/neu/");
            // The text is changed before either button is pressed, so the cancelled case proves
            // that ask discards the edit and returns "".
            QTest::mouseClick(button(window, cancel ? "Abbrechen" : "OK"), Qt::LeftButton);
        });
        EXPECT_EQ(box.ask("Neuer Pfad:", "Pfad", "D:/alt/"), cancel ? "" : "D:/neu/");
    }
}

TEST(QtErrorMessageProgram, ShowsNumberTextPlaceAndProgramInAWindowWhileOneIsUp)
{
    SiblingRegistry registry;
    std::ostringstream batch;
    // The program is registered with a stream, which receives the report as text whenever no
    // window is shown.
    registerQtErrorMessageProgram(registry, batch);

    // Each call creates a fresh program through the registry under GeneralErrorName and sets
    // number, text, program and location, so both halves report the same error.
    const auto report = [&registry] {
        auto program = registry.createAs<ErrorMessageProgram>(GeneralErrorName);
        program->setErrorNo(3078);
        program->setErrorText("Tabelle 'ObjDaten' nicht gefunden");
        program->setProgramName("rdnZELSAP");
        program->setErrorLocation("rdnZELSAP, in cmdOK_Click");
        return program;
    };

    // No window up: the report goes to the batch stream.
    report()->show();
    EXPECT_EQ(batch.str(), "Fehler 3078: Tabelle 'ObjDaten' nicht gefunden\n"
                           "  Ort: rdnZELSAP, in cmdOK_Click\n"
                           "  Programm: rdnZELSAP\n");
    // The stream is emptied so the windowed half can prove that nothing more is written to it.
    batch.str({});

    QWidget form;
    // A visible top-level widget switches the same report from the stream to a modal message box.
    form.show();
    auto program = report();
    duringModal([](QWidget& window) {
        auto& box = static_cast<QMessageBox&>(window);
        EXPECT_EQ(box.objectName().toStdString(), "frmAllgError");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        // The title combines the number and program name, the main text is the error text, and the
        // informative text repeats number, location and program on three lines.
        EXPECT_EQ(box.windowTitle().toStdString(), "Fehler 3078 in rdnZELSAP");
        EXPECT_EQ(box.text().toStdString(), "Tabelle 'ObjDaten' nicht gefunden");
        EXPECT_EQ(box.informativeText().toStdString(),
                  "Fehlernummer: 3078\nOrt: rdnZELSAP, in cmdOK_Click\nProgramm: rdnZELSAP");
        QTest::mouseClick(button(window, "OK"), Qt::LeftButton);
    });
    program->show();
    // Pressing OK leaves answer() at 1.
    EXPECT_EQ(program->answer(), 1);
    EXPECT_TRUE(batch.str().empty());
}

} // namespace
} // namespace zelsap::test
