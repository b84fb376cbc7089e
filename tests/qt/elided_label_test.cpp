// The output path on the export form: too long for its label, its middle
// gives way so that the file name the clerk typed always shows, and the
// whole path is the tooltip.
#include "qt/widgets/elided_label.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(ElidedLabel, ALongPathKeepsItsStartAndFileNameAndTellsTheWholeInItsTooltip)
{
    const QString path =
        QStringLiteral("/srv/hausverwaltung/mandanten/2024/wien-favoriten/genossenschaft-sonnenhof/transfer/maerz.txt");
    ElidedLabel label;
    label.setFrameShape(QFrame::Panel);
    label.setText(path);
    label.resize(240, 20);
    label.show();
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/srv/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("transfer/maerz.txt")) || shown.endsWith(QStringLiteral("maerz.txt")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
    EXPECT_LT(label.minimumSizeHint().width(), 40);
    // The text itself stays whole: what the form reads back is the path.
    EXPECT_EQ(label.text(), path);

    QHelpEvent question(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &question);
    EXPECT_EQ(QToolTip::text(), path);
    QToolTip::hideText();

    label.resize(2000, 20);
    EXPECT_EQ(label.shownText(), path);
}

} // namespace
} // namespace zelsap::test
