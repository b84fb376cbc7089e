/*
 * Tests where PrivateScratchFile puts its file given XDG_RUNTIME_DIR and TMPDIR, the 0600 and 0700
 * modes of file and folder, the name made of the prefix and the process id, and removal when the
 * object goes. Further cases cover the refusal, with error 75, of a link standing in for the
 * folder of our own, and the sweep that removes files of processes that have ended while keeping
 * all other names. Environment sets both variables for one case, and totePid yields a pid whose
 * process is known to have exited.
 */
#include "files/private_scratch_file.h"

#include "values/runtime_error.h"
#include "support/files.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using test::freshFolder;

// Uses lstat so that a link's own bits are read, not its target's. The mask 07777 drops the file
// type bits.
mode_t mode(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The environment of one case, as it was afterwards.
struct Environment {
    // std::nullopt is passed when a case wants XDG_RUNTIME_DIR absent, and TMPDIR is always set to
    // temp.
    Environment(const std::optional<fs::path>& runtime, const fs::path& temp)
        : runtime_("XDG_RUNTIME_DIR", runtime ? std::optional<std::string>(runtime->string()) : std::nullopt),
          temp_("TMPDIR", temp.string())
    {
    }
    test::ScopedEnvironment runtime_, temp_;
};

// Forks a child that exits at once and reaps it, so the returned pid belonged to a process that
// has ended. _exit keeps the child from running the test program's exit handlers.
long totePid()
{
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(0);
    ::waitpid(kind, nullptr, 0);
    return kind;
}

TEST(PrivateScratchFile, LiesOnlyReadableByItsOwnerInAFolderOfTheUserAndGoesWithIt)
{
    const fs::path dir = freshFolder("privat/ort");
    const fs::path runtime = dir / "runtime";
    fs::create_directory(runtime);
    // A folder with mode 0700 owned by the user is taken as the runtime folder as it is.
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path open = dir / "offen";
    fs::create_directory(open);
    // Mode 0755: readable by others, so it is rejected and the folder of our own under TMPDIR is
    // used.
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read
                               | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory_symlink(runtime, dir / "verweis");
    const fs::path temp = dir / "temp";
    // The folder of our own is TMPDIR/zelsap-<effective uid>, and it is created on demand.
    const fs::path own = temp / ("zelsap-" + std::to_string(::geteuid()));
    fs::create_directory(temp);
    const struct {
        std::optional<fs::path> runtime;
        fs::path expected;
    } cases[] = {
        {runtime, runtime},
        {std::nullopt, own},
        // Not the user's alone, or a link: the folder of our own instead.
        {open, own},
        {dir / "verweis", own},
        {fs::path("relativ"), own},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.runtime ? fall.runtime->string() : "ohne XDG_RUNTIME_DIR");
        const Environment environment(fall.runtime, temp);
        std::string path;
        {
            const PrivateScratchFile file("zelsap-druck-", ".pdf");
            path = file.path();
            EXPECT_EQ(fs::path(path).parent_path(), fall.expected);
            EXPECT_EQ(mode(path), 0600u);
            // Whichever folder was chosen must end up with mode 0700.
            EXPECT_EQ(mode(fall.expected), 0700u);
            // The file name must begin with the prefix, this process id and a dash; that pattern
            // is what the dead-run sweep reads.
            EXPECT_EQ(fs::path(path).filename().string().rfind("zelsap-druck-" + std::to_string(::getpid()) + "-", 0),
                      0u);
        }
        // Destroying the object removes its file.
        EXPECT_FALSE(fs::exists(path));
    }
    // The rejected open folder never received a file.
    EXPECT_TRUE(fs::is_empty(open));

    // Our own folder made with a wider mask is closed again.
    fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const Environment environment(std::nullopt, temp);
    // Asking for the folder again narrows the widened mode back to 0700.
    EXPECT_EQ(privateScratchFolder().path(), own.string());
    EXPECT_EQ(mode(own), 0700u);
}

TEST(PrivateScratchFile, ALinkInPlaceOfTheFolderOfOurOwnIsRefused)
{
    const fs::path dir = freshFolder("privat/link");
    const fs::path temp = dir / "temp";
    const fs::path foreign = dir / "fremd";
    fs::create_directories(temp);
    fs::create_directories(foreign);
    // The name of the folder of our own is a link to a foreign folder, so following it would put
    // files there.
    fs::create_directory_symlink(foreign, temp / ("zelsap-" + std::to_string(::geteuid())));
    const Environment environment(std::nullopt, temp);
    try {
        const PrivateScratchFile file("zelsap-druck-", ".pdf");
        ADD_FAILURE() << file.path();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_NE(e.description().find("ist ein symbolischer Link"), std::string::npos) << e.description();
    }
    // Nothing was created through the refused link.
    EXPECT_TRUE(fs::is_empty(foreign));
}

TEST(PrivateScratchFile, FilesOfDeadRunsAreRemovedAndOthersKept)
{
    const fs::path dir = freshFolder("privat/tote");
    const fs::path runtime = dir / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    // TMPDIR is set too, but the private runtime folder takes precedence.
    const Environment environment(runtime, dir);
    const std::string tot = "zelsap-druck-" + std::to_string(totePid()) + "-a1b2c3.pdf";
    // A process with pid 1 exists on a running system, so this file is kept.
    const std::string alive = "zelsap-druck-1-d4e5f6.pdf";
    // A name with a non-numeric pid and a name without the prefix are both left alone by the
    // sweep.
    for (const std::string& name : {tot, alive, std::string("zelsap-druck-x-g7h8i9.pdf"), std::string("andere.pdf")})
        std::ofstream(runtime / name) << "Protokoll";
    // Making a new file is what triggers the sweep of dead runs' files.
    const PrivateScratchFile file("zelsap-druck-", ".pdf");
    EXPECT_FALSE(fs::exists(runtime / tot));
    for (const char* name : {"zelsap-druck-1-d4e5f6.pdf", "zelsap-druck-x-g7h8i9.pdf", "andere.pdf"})
        EXPECT_TRUE(fs::exists(runtime / name)) << name;
}

} // namespace
} // namespace zelsap::test
