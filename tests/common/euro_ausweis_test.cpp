/*
 * Checks EuroSelection.EuroAusweis, which, with EuroAusweisen set, converts an amount at the
 * client's rate and writes EuroText, EuroBetrag and AtsBetrag. Up to 2001 it converts into EUR,
 * and from 2002 into ATS. The fixture catches shown messages in a ScriptedMessageBox and error
 * reports in a RecordingErrorReporter. Each client is made from a status date and a rate wrapped
 * in Variant.
 */
#include "common/euro_ausweis.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Expected text of the message shown when the client's rate is missing or zero.
const char* const RateNullMessage = "Gemäß Mandantenstamm soll ein Euro-2fach-Ausweis erfolgen.\n"
                                    "Der Euro-Kurs in Mandantenstamm ist jedoch Null.\n"
                                    "Es wird der Euro-Kurs 13,7603 verwendet!";

struct Fixture {
    ScriptedMessageBox messages;
    RecordingErrorReporter reporter;
    // euro is built from messages and reporter, which are declared before it so they exist first.
    EuroSelection euro{messages, reporter};
};

ClientEuroData client(Variant rate, Date status = Date::serial(2001, 6, 1))
{
    return {Variant(status), std::move(rate)};
}

} // namespace

TEST(EuroAusweis, ConvertsInTheDirectionOfTheYear)
{
    struct Case { int year; const char* amount; const char* text; const char* euro; const char* ats; };
    // 1376.03 / 13.7603 is exactly 100, and 1 / 13.7603 gives 0.0727, shown as 0,07 in text with a
    // dot for thousands and a comma for decimals. The amount in the other currency stays zero.
    const Case cases[] = {
        {2001, "1376.03", "(=EUR 100,00)", "100.0000", "0.0000"},
        {2002, "100", "(=ATS 1.376,03)", "0.0000", "1376.0300"},
        {1999, "-13760.3", "(=EUR -1.000,00)", "-1000.0000", "0.0000"},
        {2001, "1", "(=EUR 0,07)", "0.0727", "0.0000"},
        {2010, "0", "(=ATS 0,00)", "0.0000", "0.0000"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.euro.EuroAusweisen = true;
        f.euro.EuroJahr = static_cast<std::int16_t>(c.year);
        f.euro.EuroAusweis(client(Variant(Currency::parse("13.7603"))), Currency::parse(c.amount));
        EXPECT_EQ(f.euro.EuroText, c.text) << c.amount;
        EXPECT_EQ(f.euro.EuroBetrag.toPlainText(), c.euro) << c.amount;
        EXPECT_EQ(f.euro.AtsBetrag.toPlainText(), c.ats) << c.amount;
        EXPECT_TRUE(f.messages.shown().empty());
    }
}

TEST(EuroAusweis, YearZeroIsTakenFromTheStatusMonth)
{
    Fixture f;
    f.euro.EuroAusweisen = true;
    // EuroJahr 0 is taken from the year of the status month, 2003, and once set it is not replaced
    // by a later status month.
    f.euro.EuroAusweis(client(Variant(13.7603), Date::serial(2003, 4, 1)), Currency::parse("100"));
    EXPECT_EQ(f.euro.EuroJahr, 2003);
    EXPECT_EQ(f.euro.EuroText, "(=ATS 1.376,03)");

    f.euro.EuroAusweis(client(Variant(13.7603), Date::serial(1998, 4, 1)), Currency::parse("100"));
    EXPECT_EQ(f.euro.EuroJahr, 2003) << "kept between calls";
}

TEST(EuroAusweis, SwitchedOffShowsNothingEvenWithoutRate)
{
    Fixture f;
    // Even when switched off, the call clears EuroText and sets EuroJahr from the default status
    // month in 2001.
    f.euro.EuroText = "(=EUR 1,00)";
    f.euro.EuroAusweis(client(Variant::null()), Currency::parse("100"));
    EXPECT_EQ(f.euro.EuroText, "");
    EXPECT_EQ(f.euro.EuroJahr, 2001);
    EXPECT_TRUE(f.messages.shown().empty());
}

TEST(EuroAusweis, MissingOrZeroRateIsReportedAtEveryCallAndTheLegalRateUsed)
{
    // A null, a zero Currency and a zero double each count as no rate, and every call shows the
    // message again.
    for (const Variant& rate : {Variant::null(), Variant(Currency()), Variant(0.0)}) {
        Fixture f;
        f.euro.EuroAusweisen = true;
        f.euro.EuroJahr = 2001;
        f.euro.EuroAusweis(client(rate), Currency::parse("1376.03"));
        f.euro.EuroAusweis(client(rate), Currency::parse("1376.03"));
        EXPECT_EQ(f.euro.EuroText, "(=EUR 100,00)");
        ASSERT_EQ(f.messages.shown().size(), 2u);
        EXPECT_EQ(f.messages.shown()[0].text, RateNullMessage);
        EXPECT_EQ(f.messages.shown()[0].buttons, MsgButtons::OK);
        EXPECT_EQ(f.messages.shown()[0].icon, MsgIcon::None);
        EXPECT_EQ(f.messages.shown()[0].title, "");
    }
}

TEST(EuroAusweis, UnreadableValuesAreReportedAndTheCallGoesOn)
{
    Fixture f;
    f.euro.EuroAusweisen = true;
    // Both the status date and the rate are unreadable, so each is reported from in mdlEuroAusw
    // with its own number. The rate then counts as zero, and 1376.03 still converts at the legal
    // rate.
    f.euro.EuroAusweis({Variant::null(), Variant("dreizehn")}, Currency::parse("1376.03"));
    ASSERT_EQ(f.reporter.entries.size(), 2u);
    EXPECT_EQ(f.reporter.entries[0].location, "in mdlEuroAusw");
    EXPECT_EQ(f.reporter.entries[0].number, 94);
    EXPECT_EQ(f.reporter.entries[1].number, 13);
    EXPECT_EQ(f.messages.shown().size(), 1u) << "the rate counts as zero";
    EXPECT_EQ(f.euro.EuroText, "(=EUR 100,00)");
}

} // namespace zelsap::test
