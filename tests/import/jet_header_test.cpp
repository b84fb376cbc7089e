/*
 * Checks readJetHeader and checkPassword against the sample Access files. For each file it checks
 * the version, the code page, whether its pages carry a key, and that none has a password or
 * Office encryption. A password written into a copy must match exactly, including case and length.
 * A file that is no Access file, or does not exist, is refused with ImportError. The tests that
 * need the sample files are skipped when mdbTestData() is empty.
 */
#include "import/jet_header.h"

#include "import/import_error.h"
#include "support/jet_header_edit.h"
#include "support/mdb_test_files.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

using test::mdbTestData;

TEST(JetHeader, TheTestFilesHaveNoPassword)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    const struct {
        const char* file;
        JetVersion version;
        bool encryptedPages;
    } files[] = {
        {"nwind.mdb", JetVersion::Jet3, false},          {"ucan_size97.mdb", JetVersion::Jet3, false},
        {"ucan_charsetGBK.mdb", JetVersion::Jet3, false}, {"jce_db97-enc.mdb", JetVersion::Jet3, true},
        {"DateTestDatabase.mdb", JetVersion::Jet4, false}, {"ucan_noRoman.mdb", JetVersion::Jet4, false},
        {"jce_db-enc.mdb", JetVersion::Jet4, true},        {"ASampleDatabase.accdb", JetVersion::Ace, false},
    };
    for (const auto& f : files) {
        const JetHeader header = readJetHeader((mdbTestData() / f.file).string());
        EXPECT_EQ(header.version, f.version) << f.file;
        EXPECT_EQ(header.codePage, 1252) << f.file; // only right when the mask is undone right
        // pageKey is non-zero only for the two jce_*-enc files.
        EXPECT_EQ(header.pageKey != 0, f.encryptedPages) << f.file;
        EXPECT_TRUE(header.password.empty()) << f.file;
        EXPECT_FALSE(header.officeEncryption) << f.file;
        // With no password stored in the header, both no password and any password give Open.
        EXPECT_EQ(checkPassword(header, std::nullopt), PasswordCheck::Open) << f.file;
        EXPECT_EQ(checkPassword(header, "egal"), PasswordCheck::Open) << f.file;
    }
}

TEST(JetHeader, APasswordWrittenAsJetDoesIsChecked)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    for (const char* file : {"nwind.mdb", "DateTestDatabase.mdb"}) {
        // The password is written into a copy, so the sample file stays unchanged for the other
        // tests.
        const auto copy = test::copyOfMdb(file, "import/header_password");
        test::writeJetPassword(copy.string(), "Sesam42");
        const JetHeader header = readJetHeader(copy.string());
        EXPECT_EQ(checkPassword(header, "Sesam42"), PasswordCheck::Matches) << file;
        EXPECT_EQ(checkPassword(header, "sesam42"), PasswordCheck::Wrong) << file;
        EXPECT_EQ(checkPassword(header, "Sesam4"), PasswordCheck::Wrong) << file;
        EXPECT_EQ(checkPassword(header, "Sesam42ü"), PasswordCheck::Wrong) << file;
        // A missing password and an empty one are both treated as Missing, not Wrong.
        EXPECT_EQ(checkPassword(header, std::nullopt), PasswordCheck::Missing) << file;
        EXPECT_EQ(checkPassword(header, ""), PasswordCheck::Missing) << file;
    }
}

TEST(JetHeader, ANonAccessFileIsRefused)
{
    EXPECT_THROW(readJetHeader(ZELSAP_SOURCE_DIR "/CMakeLists.txt"), ImportError);
    EXPECT_THROW(readJetHeader(ZELSAP_TEST_TMP "/gibt-es-nicht.mdb"), ImportError);
}

} // namespace
} // namespace zelsap::test
