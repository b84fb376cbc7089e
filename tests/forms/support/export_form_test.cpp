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
    std::vector<Variant> p(CallParameterCount);
    p[0] = std::filesystem::absolute(m.dbPath()).lexically_normal().string();
    p[2] = std::uint8_t{0};
    p[5] = *Date::fromIso(statusIso);
    p[53] = std::int32_t{1};
    return p;
}

FormServices ExportFormTest::dienste()
{
    FormServices d;
    d.messages = &messages;
    d.abbruch = abbruch;
    d.hilfe = &hilfe;
    d.yield = &halt;
    d.siblings = &siblings;
    d.perioden = perioden;
    d.bildschirm = bildschirm;
    return d;
}

void RunHalt::inRun(ExportFormAssembly& f, std::function<void()> aktion, std::function<bool()> wenn)
{
    form_ = &f;
    action_ = std::move(aktion);
    when_ = std::move(wenn);
}

void RunHalt::DoEvents()
{
    QtRunYield::DoEvents();
    if (!action_ || !form_ || !form_->logik().running() || (when_ && !when_()))
        return;
    const std::function<void()> aktion = std::move(action_);
    action_ = nullptr;
    aktion();
}

void modalAnswers(const char* knopf, int* gezaehlt)
{
    QTimer::singleShot(0, [knopf, gezaehlt] {
        QWidget* window = QApplication::activeModalWidget();
        auto* k = window ? window->findChild<QPushButton*>(QString::fromUtf8(knopf)) : nullptr;
        if (!k) {
            ADD_FAILURE() << "kein modales Fenster mit " << knopf;
            return;
        }
        if (gezaehlt)
            ++*gezaehlt;
        k->click();
    });
}

void ExportFormTest::open(const std::vector<Variant>& parameter,
                           const std::function<void(ExportFormAssembly&)>& waehrendOffen, ExportForm form)
{
    QtFormPort port(dienste());
    port.setOnOpen([&](ExportFormAssembly& f) {
        // The test acts once the form's own event loop runs, as a user would.
        QTimer::singleShot(0, &f.window(), [&] {
            waehrendOffen(f);
            if (f.window().isVisible()) {
                ADD_FAILURE() << "Das Formular ist nach dem Test noch offen";
                f.window().done(0);
            }
        });
    });
    rdnZELSAP komponente(port);
    if (form == ExportForm::frmBeSAP)
        komponente.BeSAP_Aufruf(parameter);
    else
        komponente.ZELSAP_Aufruf(parameter);
}

void type(ExportFormAssembly& f, const char* feld, const QString& text)
{
    auto* edit = kind<QLineEdit>(f, feld);
    ASSERT_NE(edit, nullptr) << feld;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void click(ExportFormAssembly& f, const char* name)
{
    auto* knopf = kind<QAbstractButton>(f, name);
    ASSERT_NE(knopf, nullptr) << name;
    // Check and option boxes take clicks on their box and text only.
    const bool box = knopf->isCheckable() && !qobject_cast<QPushButton*>(knopf);
    QTest::mouseClick(knopf, Qt::LeftButton, {}, box ? QPoint(8, knopf->height() / 2) : QPoint());
}

void start(ExportFormAssembly& f) { QTest::keyClick(kind<QLineEdit>(f, "inpVonObnr"), Qt::Key_Return); }

void choosePdf(ExportFormAssembly& f)
{
    QComboBox* box = kind<QComboBox>(f, "cmbPrinter");
    box->setCurrentIndex(box->findData(-1));
}

} // namespace zelsap::test
