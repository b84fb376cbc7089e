/*
 * Builds one employee with the fixture's German-named helpers, presses the form's OK button, and
 * checks the transfer file, error log, shown messages and record count together.
 */
#include "export/support/export_fixture.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Joins every error entry into one line of location, number and description, so comparing with ""
// prints each unexpected entry in the failure message.
std::string alleMeldungen(const ExportFixture& f)
{
    std::string out;
    for (const auto& e : f.errors.entries)
        out += e.location + ": " + std::to_string(e.number) + " " + e.description + "\n";
    return out;
}

// One employee in object 105, unit 12, with the main rent of 350.00.
void beispielMandant(ExportFixture& f)
{
    f.objekt(105, "2005-03-31");
    f.einheit(105, 12, 1);
    f.mieter(105, 12, 1, "Huber Anna", "4711");
    f.posten(3, "Hauptmiete", 10, "815");
    f.objPosten(105, 3, 1);
    f.vorschreibung(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
}

TEST(ExportLauf, EmployeeWithOneChargeRowGivesTheExampleRecord)
{
    ExportFixture f("beispiel");
    beispielMandant(f);
    f.form().cmdOK_Click();
    EXPECT_EQ(f.sapDatei(), "312054711""0000000350,00""0815""1\r\n");
    EXPECT_EQ(alleMeldungen(f), "");
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(f.form().sapBilanz().saetze, 1);
}

} // namespace
} // namespace zelsap::test
