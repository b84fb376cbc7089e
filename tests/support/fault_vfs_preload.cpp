// FaultVfs below a whole program: loaded with LD_PRELOAD, it fails writes
// and syncs of the databases the environment names, so that a test can
// fail the real zelsap program's database writes one at a time.
//   ZELSAP_TEST_VFS_FILES    main files, separated by ':' (their journals count too)
//   ZELSAP_TEST_VFS_FAIL_AT  the Nth write or sync fails, and every later one (0: none)
//   ZELSAP_TEST_VFS_COUNT    a file that gets the number of writes and syncs at exit
//   ZELSAP_TEST_VFS_SIGNAL   instead of failing, the Nth write or sync raises this signal
#include "support/fault_vfs.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace zelsap::test {
namespace {

std::string setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct Preload {
    std::unique_ptr<FaultVfs> vfs;
    std::string countFile;

    Preload()
    {
        std::istringstream files(setting("ZELSAP_TEST_VFS_FILES"));
        FaultVfs::Plan plan;
        for (std::string file; std::getline(files, file, ':');)
            if (!file.empty())
                plan.databases.push_back(file);
        if (plan.databases.empty())
            return;
        plan.failAt = std::atoi(setting("ZELSAP_TEST_VFS_FAIL_AT").c_str());
        plan.signal = std::atoi(setting("ZELSAP_TEST_VFS_SIGNAL").c_str());
        vfs = std::make_unique<FaultVfs>();
        vfs->arm(plan);
        countFile = setting("ZELSAP_TEST_VFS_COUNT");
    }
    ~Preload()
    {
        if (vfs && !countFile.empty())
            std::ofstream(countFile) << vfs->calls() << '\n';
    }
};

const Preload preload;

} // namespace
} // namespace zelsap::test
