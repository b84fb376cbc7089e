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
    for (const int object : {105, 106, 107}) {
        m.object(object, "2005-03-31");
        m.unit(object, 12, 1);
        m.tenant(object, 12, 1, "Huber Anna", "4711");
    }
    m.close();
    ExportFormTest t;
    std::string during, before, after;
    t.open(callParameter(m, "2005-03-31"), [&](ExportFormAssembly& f) {
        auto* label = kind<QLabel>(f, "lblFortschritt");
        ASSERT_NE(label, nullptr);
        before = label->text().toStdString();
        type(f, "inpVonObnr", "105");
        type(f, "inpBisObnr", "107");
        choosePdf(f);
        t.halt.inRun(f, [&] {
            // The label follows on its own clock, as it does for the clerk.
            QTest::qWait(700);
            during = label->text().toStdString();
        });
        start(f);
        QTest::qWait(700);
        after = label->text().toStdString();
        f.window().close();
    });
    EXPECT_EQ(before, "");
    EXPECT_TRUE(std::regex_match(during, std::regex(R"(Objekte [0-3]/3(, noch etwa \d+:\d\d)?)"))) << during;
    EXPECT_EQ(after, "");
}

} // namespace
} // namespace zelsap::test
