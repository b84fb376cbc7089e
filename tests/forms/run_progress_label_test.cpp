// A run in the window says how far it has come (objects done of all) and,
// once that can be told, how long it will still take, as the command line
// does; idle, the label is empty.
#include "support/export_form_test.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <regex>

namespace zelsap::test {
namespace {

TEST(RunProgressLabel, ShowsObjectsDoneOfAllWhileTheRunLasts)
{
    ClientFolder m("fenster_fortschritt", "2005-03-31");
    for (const int objekt : {105, 106, 107}) {
        m.object(objekt, "2005-03-31");
        m.unit(objekt, 12, 1);
        m.tenant(objekt, 12, 1, "Huber Anna", "4711");
    }
    m.close();
    ExportFormTest t;
    std::string waehrend, davor, danach;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        auto* label = kind<QLabel>(f, "lblFortschritt");
        ASSERT_NE(label, nullptr);
        davor = label->text().toStdString();
        type(f, "inpVonObnr", "105");
        type(f, "inpBisObnr", "107");
        choosePdf(f);
        t.halt.inRun(f, [&] {
            // The label follows on its own clock, as it does for the clerk.
            QTest::qWait(700);
            waehrend = label->text().toStdString();
        });
        start(f);
        QTest::qWait(700);
        danach = label->text().toStdString();
        f.window().close();
    });
    EXPECT_EQ(davor, "");
    EXPECT_TRUE(std::regex_match(waehrend, std::regex(R"(Objekte [0-3]/3(, noch etwa \d+:\d\d)?)"))) << waehrend;
    EXPECT_EQ(danach, "");
}

} // namespace
} // namespace zelsap::test
