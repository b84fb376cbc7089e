// FaultVfs below a whole program: loaded with LD_PRELOAD, it fails writes
// and syncs of the databases the environment names, so that a test can
// fail the real zelsap program's database writes one at a time.
//   ZELSAP_TEST_VFS_FILES    main files, separated by ':' (their journals count too)
//   ZELSAP_TEST_VFS_FAIL_AT  the Nth write or sync fails, and every later one (0: none)
//   ZELSAP_TEST_VFS_COUNT    a file that gets the number of writes and syncs at exit
//   ZELSAP_TEST_VFS_SIGNAL   instead of failing, the Nth write or sync raises this signal
// It also kills the program between two renames, so that a test can see
// what a run leaves when it dies while putting its files in place:
//   ZELSAP_TEST_KILL_AT_RENAME  the program is killed (SIGKILL) just before its Nth rename
//   ZELSAP_TEST_RENAME_COUNT    a file that gets the number of renames at exit
#include "support/fault_vfs.h"

#include <atomic>
#include <csignal>
#include <dlfcn.h>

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

struct Renames {
    std::atomic<int> count{0};
    int killAt = std::atoi(setting("ZELSAP_TEST_KILL_AT_RENAME").c_str());
    std::string countFile = setting("ZELSAP_TEST_RENAME_COUNT");

    void before()
    {
        if (++count == killAt)
            std::raise(SIGKILL);
    }
    ~Renames()
    {
        if (!countFile.empty())
            std::ofstream(countFile) << count << '\n';
    }
};

Renames& renames()
{
    static Renames r;
    return r;
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace
} // namespace zelsap::test

extern "C" int rename(const char* from, const char* to) noexcept
{
    zelsap::test::renames().before();
    static const auto next = zelsap::test::real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    zelsap::test::renames().before();
    static const auto next = zelsap::test::real<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    zelsap::test::renames().before();
    static const auto next = zelsap::test::real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}
