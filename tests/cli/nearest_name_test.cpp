/*
 * Feeds nearestName typed names and a list of known ones: a misspelling such as --objekts or
 * --noeuro, or a beginning such as --work, gives the known name meant. Nonsense such as
 * --gibt-es-nicht or --x, empty text, or an empty list gives an empty string.
 */
#include "cli/nearest_name.h"

#include <gtest/gtest.h>

namespace zelsap::test {
using namespace zelsap::cli;
namespace {

TEST(NearestName, ATypoOrABeginningNamesTheKnownNameAndNonsenseNone)
{
    const std::vector<std::string> known = {"--db", "--objects", "--accounts", "--output-dir", "--workstation",
                                            "--euro", "--no-euro"};
    const struct {
        std::string typed;
        std::string meant;
    } cases[] = {
        {"--objekts", "--objects"},   {"--dp", "--db"},      {"--work", "--workstation"},
        {"--acounts", "--accounts"},  {"--noeuro", "--no-euro"}, {"--gibt-es-nicht", ""},
        {"--x", ""},                  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestName(c.typed, known), c.meant) << c.typed;
    EXPECT_EQ(nearestName("exprt", {"check", "demo", "export", "gui"}), "export");
    EXPECT_EQ(nearestName("anything", {}), "");
}

} // namespace
} // namespace zelsap::test
