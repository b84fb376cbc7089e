// The bound on libmdb's walk through a table's pages.
#include "import/page_walk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zelsap::test {
namespace {

bool walks(const std::vector<std::pair<std::uint32_t, unsigned>>& steps, std::uint64_t pagesInFile = 100)
{
    PageWalk walk(pagesInFile);
    for (const auto& [page, row] : steps)
        if (!walk.advanced(page, row))
            return false;
    return true;
}

TEST(PageWalk, goesOnlyForward)
{
    EXPECT_TRUE(walks({{5, 1}, {5, 2}, {9, 1}, {7, 1}, {7, 3}}));
    EXPECT_FALSE(walks({{5, 1}, {5, 1}}));          // the same row again
    EXPECT_FALSE(walks({{5, 2}, {5, 1}}));          // back on its page
    EXPECT_FALSE(walks({{5, 1}, {9, 1}, {5, 3}}));  // a page left before
    EXPECT_FALSE(walks({{100, 1}}));                 // beyond the file
}

} // namespace
} // namespace zelsap::test
