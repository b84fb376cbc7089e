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

DifferenceRow zeile(DifferenceRow::Art art, const char* persnr, const char* alt, const char* neu)
{
    return {art, persnr, "0815", Currency::parse(alt), Currency::parse(neu)};
}

LastRunComparison vergleich()
{
    LastRunComparison v;
    v.zeit = "2024-02-03T09:15:02+0100";
    v.differenz.lines = {zeile(DifferenceRow::Art::Changed, "4711", "350", "360"),
                          zeile(DifferenceRow::Art::Fresh, "4712", "0", "100"),
                          zeile(DifferenceRow::Art::Away, "4713", "5", "0")};
    v.differenz.altSumme = Currency::parse("355");
    v.differenz.neuSumme = Currency::parse("460");
    return v;
}

std::vector<std::string> personnelNumbers(const std::vector<DifferenceRow>& lines)
{
    std::vector<std::string> nummern;
    for (const DifferenceRow& z : lines)
        nummern.push_back(z.persnr);
    return nummern;
}

TEST(RunDifferenceWindow, SortsByTheClickedColumnsValuesAndPrintsInThatOrder)
{
    RunDifferenceWindow window(vergleich(), "", "/tmp/x.pdf");
    window.show();
    EXPECT_EQ(window.findChild<QLabel*>("lblVergleich")->text().toStdString(),
              "Gegenüber dem Lauf vom 03.02.2024: 1 neu, 1 weggefallen, 1 geändert, Summe +105,00");
    EXPECT_FALSE(window.findChild<QWidget*>("cmdDrucken")->isEnabled()); // no printer
    EXPECT_EQ(personnelNumbers(window.shownLines()), (std::vector<std::string>{"4711", "4712", "4713"}));

    // "-5,00" < "10,00" < "100,00" by value; as texts "10,00" would come first.
    auto* tabelle = window.findChild<QTableWidget*>("tblDifferenz");
    QHeaderView* header = tabelle->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(5) + 5, 5));
    const auto sortiert = personnelNumbers(window.shownLines());
    const bool aufsteigend = header->sortIndicatorOrder() == Qt::AscendingOrder;
    EXPECT_EQ(sortiert, aufsteigend ? (std::vector<std::string>{"4713", "4711", "4712"})
                                    : (std::vector<std::string>{"4712", "4711", "4713"}));
    EXPECT_EQ(tabelle->item(0, 5)->text().toStdString(), aufsteigend ? "-5,00" : "100,00");

    const std::string pdf = freshProcessFolder("lauf_differenz").string() + "/unterschiede.pdf";
    ASSERT_TRUE(window.saveAsPdf(pdf));
    const std::string text = runTool({"pdftotext", "-layout", pdf, "-"}).output;
    EXPECT_NE(text.find("Unterschiede zum letzten Lauf"), std::string::npos) << text;
    const auto erste = text.find(sortiert[0] + " ");
    const auto zweite = text.find(sortiert[1] + " ");
    const auto dritte = text.find(sortiert[2] + " ");
    EXPECT_TRUE(erste < zweite && zweite < dritte) << text;
    EXPECT_NE(text.find("Gesamt"), std::string::npos) << text;
    EXPECT_NE(text.find("105,00"), std::string::npos) << text;
}

// "Drucken …" offers the print system's printers, the form's first, and
// says which printer and job the list became, as the export does.
TEST(RunDifferenceWindow, PrintingOffersThePrintersAndNamesTheJob)
{
    CUPS_SERVER_OR_SKIP(server);
    RunDifferenceWindow window(vergleich(), "PDF", "/tmp/x.pdf");
    ScriptedMessageBox meldungen;
    window.setMessages(meldungen);
    window.show();
    QStringList angeboten;
    QString vorgeschlagen;
    duringModal([&](QWidget& dialog) {
        auto* choice = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(choice, nullptr);
        angeboten = choice->comboBoxItems();
        vorgeschlagen = choice->textValue();
        choice->setTextValue(QStringLiteral("Rand"));
        choice->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
    EXPECT_TRUE(angeboten.contains(QStringLiteral("PDF")) && angeboten.contains(QStringLiteral("Rand")))
        << angeboten.join(',').toStdString();
    EXPECT_EQ(vorgeschlagen.toStdString(), "PDF");
    ASSERT_EQ(meldungen.shown().size(), 1u);
    std::smatch auftrag;
    const std::string text = meldungen.shown()[0].text;
    ASSERT_TRUE(std::regex_match(text, auftrag, std::regex(R"(Die Liste ging an: Drucker Rand, Auftrag Rand-(\d+)\.)")))
        << text;
    EXPECT_EQ(meldungen.shown()[0].icon, MsgIcon::Information);

    // Cancelling the choice prints nothing.
    duringModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
    EXPECT_EQ(meldungen.shown().size(), 1u);
}

} // namespace
} // namespace zelsap::test
