// The file helpers every test program reads its results with: a comparison
// with an expected text must fail when the file is not there at all.
#include "support/files.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(TestFiles, AMissingFileIsToldApartFromAnEmptyOne)
{
    const auto dir = freshFolder("test_files");
    writeFile(dir / "leer.txt", "");
    writeFile(dir / "zwei.txt", "a\r\nb");

    EXPECT_EQ(readFile(dir / "leer.txt"), "");
    EXPECT_EQ(readFile(dir / "fehlt.txt"), std::nullopt);
    EXPECT_EQ(fileBytes(dir / "fehlt.txt"), "");
    EXPECT_EQ(readFile(dir / "zwei.txt"), "a\r\nb");
    EXPECT_EQ(lines("a\r\nb"), (std::vector<std::string>{"a\r", "b"}));
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"leer.txt", "zwei.txt"}));

    freshFolder("test_files");
    EXPECT_TRUE(filesIn(dir).empty());
}

} // namespace
} // namespace zelsap::test
