/*
 * Support for the window tests. callParameter builds the host's call vector for a client.
 * ExportFormTest::open turns its recorders and scripted dialogs into FormServices, opens the
 * component through a Qt form port, and runs the test's action from a zero-delay timer once the
 * form's own event loop is running. RunHalt hooks the run's yields so that an action can happen in
 * the middle of an export. The free helpers drive the window as a clerk would.
 */
#include "support/export_form_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace zelsap::test {

std::vector<Variant> callParameter(const ClientFolder& m, const std::string& statusIso)
{
    // Entries not set here stay default Variants; tests overwrite single entries, such as the help
    // file at 7 or the context table at 60, before opening.
    std::vector<Variant> p(CallParameterCount);
    p[0] = std::filesystem::absolute(m.dbPath()).lexically_normal().string();
    p[2] = std::uint8_t{0};
    // The status date must be a valid ISO date, since the parsed result is dereferenced unchecked.
    p[5] = *Date::fromIso(statusIso);
    p[53] = std::int32_t{1};
    return p;
}

FormServices ExportFormTest::services()
{
    FormServices d;
    d.messages = &messages;
    // A null cancel or period port is passed on as null; for cancel that means the real frmKill is
    // used.
    d.cancel = cancel;
    d.help = &help;
    d.yield = &halt;
    d.siblings = &siblings;
    d.period = period;
    d.screen = screen;
    return d;
}

void RunHalt::inRun(ExportFormAssembly& f, std::function<void()> action, std::function<bool()> when)
{
    form_ = &f;
    action_ = std::move(action);
    when_ = std::move(when);
}

void RunHalt::DoEvents()
{
    QtRunYield::DoEvents();
    // Ordinary yields only pump events: with no action pending, no form, a run not yet going, or a
    // `when` still false, nothing more happens.
    if (!action_ || !form_ || !form_->logic().running() || (when_ && !when_()))
        return;
    // The action is moved out and cleared before it runs, so a yield reached from inside the
    // action cannot start it a second time.
    const std::function<void()> action = std::move(action_);
    action_ = nullptr;
    action();
}

void modalAnswers(const char* button, int* counted)
{
    // The zero-delay timer fires only once the event loop is running again, which is when the
    // modal window that is about to open is already up.
    QTimer::singleShot(0, [button, counted] {
        QWidget* window = QApplication::activeModalWidget();
        auto* k = window ? window->findChild<QPushButton*>(QString::fromUtf8(button)) : nullptr;
        if (!k) {
            ADD_FAILURE() << "kein modales Fenster mit " << button;
            return;
        }
        if (counted)
            ++*counted;
        k->click();
    });
}

void ExportFormTest::open(const std::vector<Variant>& parameter,
                           const std::function<void(ExportFormAssembly&)>& duringOpen, ExportForm form)
{
    QtFormPort port(services());
    port.setOnOpen([&](ExportFormAssembly& f) {
        // The test acts once the form's own event loop runs, as a user would.
        QTimer::singleShot(0, &f.window(), [&] {
            duringOpen(f);
            if (f.window().isVisible()) {
                ADD_FAILURE() << "Das Formular ist nach dem Test noch offen";
                // The window is closed here so that the blocking Aufruf call returns and the test
                // run goes on.
                f.window().done(0);
            }
        });
    });
    rdnZELSAP component(port);
    if (form == ExportForm::frmBeSAP)
        component.BeSAP_Aufruf(parameter);
    else
        component.ZELSAP_Aufruf(parameter);
}

void type(ExportFormAssembly& f, const char* field, const QString& text)
{
    auto* edit = kind<QLineEdit>(f, field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setFocus();
    // Selecting all first makes the typed text replace the field's content instead of adding to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void click(ExportFormAssembly& f, const char* name)
{
    auto* button = kind<QAbstractButton>(f, name);
    ASSERT_NE(button, nullptr) << name;
    // Check and option boxes take clicks on their box and text only.
    const bool box = button->isCheckable() && !qobject_cast<QPushButton*>(button);
    // x = 8 hits the indicator at mid-height; push buttons and other controls get the default
    // point, their centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(8, button->height() / 2) : QPoint());
}

void start(ExportFormAssembly& f) { QTest::keyClick(kind<QLineEdit>(f, "inpVonObnr"), Qt::Key_Return); }

void choosePdf(ExportFormAssembly& f)
{
    QComboBox* box = kind<QComboBox>(f, "cmbPrinter");
    box->setCurrentIndex(box->findData(-1));
}

} // namespace zelsap::test
