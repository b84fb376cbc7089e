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

mode_t modus(const fs::path& pfad)
{
    struct stat st {};
    EXPECT_EQ(::lstat(pfad.c_str(), &st), 0) << pfad;
    return st.st_mode & 07777;
}

// The environment of one case, as it was afterwards.
struct Environment {
    Environment(const std::optional<fs::path>& runtime, const fs::path& temp)
        : runtime_("XDG_RUNTIME_DIR", runtime ? std::optional<std::string>(runtime->string()) : std::nullopt),
          temp_("TMPDIR", temp.string())
    {
    }
    test::ScopedEnvironment runtime_, temp_;
};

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
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path offen = dir / "offen";
    fs::create_directory(offen);
    fs::permissions(offen, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read
                               | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory_symlink(runtime, dir / "verweis");
    const fs::path temp = dir / "temp";
    const fs::path eigener = temp / ("zelsap-" + std::to_string(::geteuid()));
    fs::create_directory(temp);
    const struct {
        std::optional<fs::path> runtime;
        fs::path erwartet;
    } faelle[] = {
        {runtime, runtime},
        {std::nullopt, eigener},
        // Not the user's alone, or a link: the folder of our own instead.
        {offen, eigener},
        {dir / "verweis", eigener},
        {fs::path("relativ"), eigener},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.runtime ? fall.runtime->string() : "ohne XDG_RUNTIME_DIR");
        const Environment umgebung(fall.runtime, temp);
        std::string pfad;
        {
            const PrivateScratchFile datei("zelsap-druck-", ".pdf");
            pfad = datei.path();
            EXPECT_EQ(fs::path(pfad).parent_path(), fall.erwartet);
            EXPECT_EQ(modus(pfad), 0600u);
            EXPECT_EQ(modus(fall.erwartet), 0700u);
            EXPECT_EQ(fs::path(pfad).filename().string().rfind("zelsap-druck-" + std::to_string(::getpid()) + "-", 0),
                      0u);
        }
        EXPECT_FALSE(fs::exists(pfad));
    }
    EXPECT_TRUE(fs::is_empty(offen));

    // Our own folder made with a wider mask is closed again.
    fs::permissions(eigener, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const Environment umgebung(std::nullopt, temp);
    EXPECT_EQ(privateScratchFolder().path(), eigener.string());
    EXPECT_EQ(modus(eigener), 0700u);
}

TEST(PrivateScratchFile, ALinkInPlaceOfTheFolderOfOurOwnIsRefused)
{
    const fs::path dir = freshFolder("privat/link");
    const fs::path temp = dir / "temp";
    const fs::path fremd = dir / "fremd";
    fs::create_directories(temp);
    fs::create_directories(fremd);
    fs::create_directory_symlink(fremd, temp / ("zelsap-" + std::to_string(::geteuid())));
    const Environment umgebung(std::nullopt, temp);
    try {
        const PrivateScratchFile datei("zelsap-druck-", ".pdf");
        ADD_FAILURE() << datei.path();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_NE(e.description().find("ist ein symbolischer Link"), std::string::npos) << e.description();
    }
    EXPECT_TRUE(fs::is_empty(fremd));
}

TEST(PrivateScratchFile, FilesOfDeadRunsAreRemovedAndOthersKept)
{
    const fs::path dir = freshFolder("privat/tote");
    const fs::path runtime = dir / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const Environment umgebung(runtime, dir);
    const std::string tot = "zelsap-druck-" + std::to_string(totePid()) + "-a1b2c3.pdf";
    const std::string lebt = "zelsap-druck-1-d4e5f6.pdf";
    for (const std::string& name : {tot, lebt, std::string("zelsap-druck-x-g7h8i9.pdf"), std::string("andere.pdf")})
        std::ofstream(runtime / name) << "Protokoll";
    const PrivateScratchFile datei("zelsap-druck-", ".pdf");
    EXPECT_FALSE(fs::exists(runtime / tot));
    for (const char* name : {"zelsap-druck-1-d4e5f6.pdf", "zelsap-druck-x-g7h8i9.pdf", "andere.pdf"})
        EXPECT_TRUE(fs::exists(runtime / name)) << name;
}

} // namespace
} // namespace zelsap::test
