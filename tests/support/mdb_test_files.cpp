#include "support/mdb_test_files.h"

#include <algorithm>
#include <cstdlib>

namespace zelsap::test {

namespace fs = std::filesystem;

fs::path mdbTestData()
{
    const char* setting = std::getenv("ZELSAP_MDB_TESTDATA");
    const fs::path folder = setting && *setting ? fs::path(setting)
                                                : fs::path(ZELSAP_SOURCE_DIR) / ".." / "shared" / "testdata" / "mdb";
    std::error_code ec;
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

fs::path freshFolder(const std::string& folder)
{
    const fs::path dir = fs::path(ZELSAP_TEST_TMP) / folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path copyOfMdb(const std::string& file, const std::string& folder)
{
    const fs::path dir = freshFolder(folder);
    const fs::path copy = dir / file;
    fs::copy_file(mdbTestData() / file, copy);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy;
}

} // namespace zelsap::test
