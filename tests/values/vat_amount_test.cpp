/*
 * Checks vatOnCent, which takes a percentage of an amount and rounds to whole cents, with half a
 * cent going away from zero.
 */
#include "values/vat_amount.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(VatOnCent, RoundsHalfACentAwayFromZero)
{
    // 1234567.8912 at 20 % is 246913.57824, which rounds to 246913.58.
    const struct {
        const char* amount;
        const char* percent;
        const char* vat;
    } cases[] = {
        {"12.35", "10", "1.24"},   {"346.75", "10", "34.68"}, {"-12.35", "10", "-1.24"},
        {"12.34", "10", "1.23"},   {"33.33", "10", "3.33"},   {"0.05", "10", "0.01"},
        {"0.04", "10", "0"},       {"350", "20", "70"},       {"1234567.8912", "20", "246913.58"},
    };
    for (const auto& f : cases)
        EXPECT_EQ(vatOnCent(Currency::parse(f.amount), Currency::parse(f.percent)), Currency::parse(f.vat))
            << f.amount << " zu " << f.percent << " %";
}

} // namespace
} // namespace zelsap::test
