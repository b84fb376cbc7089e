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
    v.differenz.zeilen = {zeile(DifferenceRow::Art::Changed, "4711", "350", "360"),
                          zeile(DifferenceRow::Art::Fresh, "4712", "0", "100"),
                          zeile(DifferenceRow::Art::Away, "4713", "5", "0")};
    v.differenz.altSumme = Currency::parse("355");
    v.differenz.neuSumme = Currency::parse("460");
    return v;
}

std::vector<std::string> personalnummern(const std::vector<DifferenceRow>& zeilen)
{
    std::vector<std::string> nummern;
    for (const DifferenceRow& z : zeilen)
        nummern.push_back(z.persnr);
    return nummern;
}

TEST(RunDifferenceWindow, SortsByTheClickedColumnsValuesAndPrintsInThatOrder)
{
    RunDifferenceWindow fenster(vergleich(), "", "/tmp/x.pdf");
    fenster.show();
    EXPECT_EQ(fenster.findChild<QLabel*>("lblVergleich")->text().toStdString(),
              "Gegenüber dem Lauf vom 03.02.2024: 1 neu, 1 weggefallen, 1 geändert, Summe +105,00");
    EXPECT_FALSE(fenster.findChild<QWidget*>("cmdDrucken")->isEnabled()); // no printer
    EXPECT_EQ(personalnummern(fenster.angezeigteZeilen()), (std::vector<std::string>{"4711", "4712", "4713"}));

    // "-5,00" < "10,00" < "100,00" by value; as texts "10,00" would come first.
    auto* tabelle = fenster.findChild<QTableWidget*>("tblDifferenz");
    QHeaderView* kopf = tabelle->horizontalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(5) + 5, 5));
    const auto sortiert = personalnummern(fenster.angezeigteZeilen());
    const bool aufsteigend = kopf->sortIndicatorOrder() == Qt::AscendingOrder;
    EXPECT_EQ(sortiert, aufsteigend ? (std::vector<std::string>{"4713", "4711", "4712"})
                                    : (std::vector<std::string>{"4712", "4711", "4713"}));
    EXPECT_EQ(tabelle->item(0, 5)->text().toStdString(), aufsteigend ? "-5,00" : "100,00");

    const std::string pdf = freshProcessFolder("lauf_differenz").string() + "/unterschiede.pdf";
    ASSERT_TRUE(fenster.alsPdfSpeichern(pdf));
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
    RunDifferenceWindow fenster(vergleich(), "PDF", "/tmp/x.pdf");
    ScriptedMessageBox meldungen;
    fenster.setMeldungen(meldungen);
    fenster.show();
    QStringList angeboten;
    QString vorgeschlagen;
    waehrendModal([&](QWidget& dialog) {
        auto* wahl = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(wahl, nullptr);
        angeboten = wahl->comboBoxItems();
        vorgeschlagen = wahl->textValue();
        wahl->setTextValue(QStringLiteral("Rand"));
        wahl->accept();
    });
    QTest::mouseClick(fenster.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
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
    waehrendModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    QTest::mouseClick(fenster.findChild<QPushButton*>("cmdDrucken"), Qt::LeftButton);
    EXPECT_EQ(meldungen.shown().size(), 1u);
}

} // namespace
} // namespace zelsap::test
