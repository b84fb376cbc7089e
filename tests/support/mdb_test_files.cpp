/*
 * Finds the Access test folders, from an environment variable or beside the source tree, and
 * copies single files out of them for editing.
 */
#include "support/files.h"
#include "support/mdb_test_files.h"

#include <cstdlib>

namespace zelsap::test {

namespace fs = std::filesystem;

fs::path mdbTestData()
{
    const char* setting = std::getenv("ZELSAP_MDB_TESTDATA");
    // An empty setting counts as unset.
    const fs::path folder = setting && *setting ? fs::path(setting)
                                                : fs::path(ZELSAP_SOURCE_DIR) / ".." / "shared" / "testdata" / "mdb";
    std::error_code ec;
    // The error_code overload turns a missing folder into an empty path instead of an exception.
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

fs::path accessCorpus()
{
    const char* setting = std::getenv("ZELSAP_ACCESS_CORPUS");
    const fs::path folder = setting && *setting
                                ? fs::path(setting)
                                : fs::path(ZELSAP_SOURCE_DIR) / ".." / "shared" / "testdata" / "access-corpus";
    std::error_code ec;
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

fs::path copyOfMdb(const std::string& file, const std::string& folder)
{
    const fs::path dir = freshFolder(folder);
    const fs::path copy = dir / file;
    fs::copy_file(mdbTestData() / file, copy);
    // Adds the owner's write bit, so the copy can be changed even when the source file was
    // read-only.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy;
}

} // namespace zelsap::test
