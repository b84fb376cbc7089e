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
    const QString pfad =
        QStringLiteral("/srv/hausverwaltung/mandanten/2024/wien-favoriten/genossenschaft-sonnenhof/transfer/maerz.txt");
    ElidedLabel label;
    label.setFrameShape(QFrame::Panel);
    label.setText(pfad);
    label.resize(240, 20);
    label.show();
    const QString gezeigt = label.shownText();
    EXPECT_TRUE(gezeigt.startsWith(QStringLiteral("/srv/"))) << gezeigt.toStdString();
    EXPECT_TRUE(gezeigt.endsWith(QStringLiteral("transfer/maerz.txt")) || gezeigt.endsWith(QStringLiteral("maerz.txt")))
        << gezeigt.toStdString();
    EXPECT_TRUE(gezeigt.contains(QChar(0x2026))) << gezeigt.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(gezeigt), label.contentsRect().width());
    EXPECT_LT(label.minimumSizeHint().width(), 40);
    // The text itself stays whole: what the form reads back is the path.
    EXPECT_EQ(label.text(), pfad);

    QHelpEvent frage(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &frage);
    EXPECT_EQ(QToolTip::text(), pfad);
    QToolTip::hideText();

    label.resize(2000, 20);
    EXPECT_EQ(label.shownText(), pfad);
}

} // namespace
} // namespace zelsap::test
