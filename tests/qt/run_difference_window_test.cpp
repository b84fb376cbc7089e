// The list of the difference to the last run: sorted by a click on a column
// head by the values (not their texts), and printed in the order shown.
#include "qt/forms/run_difference_window.h"
#include "support/files.h"
#include "support/cups_server.h"
#include "support/modal.h"
#include "support/run_tool.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <regex>

namespace zelsap::test {
namespace {

// Builds a row of the given kind, personnel number and amounts, with "0815" in the row's third
// field for every row.
DifferenceRow line(DifferenceRow::Art art, const char* persnr, const char* alt, const char* fresh)
{
    return {art, persnr, "0815", Currency::parse(alt), Currency::parse(fresh)};
}

// One changed, one new and one gone row; the sums 355 and 460 give the "+105,00" of the label.
LastRunComparison comparison()
{
    LastRunComparison v;
    // The label shows this time as the date 03.02.2024.
    v.time = "2024-02-03T09:15:02+0100";
    v.difference.lines = {line(DifferenceRow::Art::Changed, "4711", "350", "360"),
                          line(DifferenceRow::Art::Fresh, "4712", "0", "100"),
                          line(DifferenceRow::Art::Away, "4713", "5", "0")};
    v.difference.altSum = Currency::parse("355");
    v.difference.freshSum = Currency::parse("460");
    return v;
}

// Personnel numbers in the order the rows are given, here the order shown.
std::vector<std::string> personnelNumbers(const std::vector<DifferenceRow>& lines)
{
    std::vector<std::string> numbers;
    for (const DifferenceRow& z : lines)
        numbers.push_back(z.persnr);
    return numbers;
}

TEST(RunDifferenceWindow, SortsByTheClickedColumnsValuesAndPrintsInThatOrder)
{
    RunDifferenceWindow window(comparison(), "", "/tmp/x.pdf");
    window.show();
    EXPECT_EQ(window.findChild<QLabel*>("lblVergleich")->text().toStdString(),
              "Gegenüber dem Lauf vom 03.02.2024: 1 neu, 1 weggefallen, 1 geändert, Summe +105,00");
    EXPECT_FALSE(window.findChild<QWidget*>("cmdDrucken")->isEnabled()); // no printer
    // Before any click the rows are in the order they were given.
    EXPECT_EQ(personnelNumbers(window.shownLines()), (std::vector<std::string>{"4711", "4712", "4713"}));

    // "-5,00" < "10,00" < "100,00" by value; as texts "10,00" would come first.
    auto* table = window.findChild<QTableWidget*>("tblDifferenz");
    QHeaderView* header = table->horizontalHeader();
    // Clicks 5 px into the header of column 5, whose differences are +10 for 4711, +100 for 4712
    // and -5 for 4713.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(5) + 5, 5));
    const auto sorted = personnelNumbers(window.shownLines());
    // Which way the first click sorts depends on the header's indicator, so both orders are
    // accepted and read back from it.
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    EXPECT_EQ(sorted, ascending ? (std::vector<std::string>{"4713", "4711", "4712"})
                                    : (std::vector<std::string>{"4712", "4711", "4713"}));
    // The top cell shows the smallest or largest difference, proving the sort went by value.
    EXPECT_EQ(table->item(0, 5)->text().toStdString(), ascending ? "-5,00" : "100,00");

    const std::string pdf = freshProcessFolder("lauf_differenz").string() + "/unterschiede.pdf";
    ASSERT_TRUE(window.saveAsPdf(pdf));
    const std::string text = runTool({"pdftotext", "-layout", pdf, "-"}).output;
    EXPECT_NE(text.find("Unterschiede zum letzten Lauf"), std::string::npos) << text;
    // The rows must appear in the PDF in the shown order; the trailing space keeps a number from
    // matching inside a longer one.
    const auto first = text.find(sorted[0] + " ");
    const auto second = text.find(sorted[1] + " ");
    const auto third = text.find(sorted[2] + " ");
    EXPECT_TRUE(first < second && second < third) << text;
    EXPECT_NE(text.find("Gesamt"), std::string::npos) << text;
    EXPECT_NE(text.find("105,00"), std::string::npos) << text;
}

// "Drucken …" offers the print system's printers, the form's first, and
// says which printer and job the list became, as the export does.
TEST(RunDifferenceWindow, PrintingOffersThePrintersAndNamesTheJob)
{
    CUPS_SERVER_OR_SKIP(server);
    // With a printer named, the print button is enabled and "PDF" is proposed first.
    RunDifferenceWindow window(comparison(), "PDF", "/tmp/x.pdf");
    ScriptedMessageBox messages;
    window.setMessages(messages);
    window.show();
    QStringList offered;
    QString proposed;
    // The callback handles the modal dialog the following click opens: it records the offered
    // queues and the proposal, then picks "Rand" instead.
    duringModal([&](QWidget& dialog) {
        auto* choice = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(choice, nullptr);
        offered = choice->comboBoxItems();
        proposed = choice->textValue();
        choice->setTextValue(QStringLiteral("Rand"));
        choice->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
    EXPECT_TRUE(offered.contains(QStringLiteral("PDF")) && offered.contains(QStringLiteral("Rand")))
        << offered.join(',').toStdString();
    EXPECT_EQ(proposed.toStdString(), "PDF");
    ASSERT_EQ(messages.shown().size(), 1u);
    std::smatch job;
    const std::string text = messages.shown()[0].text;
    // The whole message must match, with the job number being digits after "Rand-".
    ASSERT_TRUE(std::regex_match(text, job, std::regex(R"(Die Liste ging an: Drucker Rand, Auftrag Rand-(\d+)\.)")))
        << text;
    EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Information);

    // Cancelling the choice prints nothing.
    duringModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
    EXPECT_EQ(messages.shown().size(), 1u);
}

} // namespace
} // namespace zelsap::test
