#pragma once
// Test servers start their scripts through the shell; their folders and
// paths go in quoted so that no character of them is read as shell syntax.
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <sys/wait.h>

namespace zelsap::test {

inline std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What `SCRIPT start DIR` did in a new folder /tmp/PREFIX-XXXXXX: the
// folder (empty when none could be made), the exit status (-1 when the
// script did not end by itself) and what it printed, without trailing blanks.
struct ServerScriptStart {
    std::string dir;
    int status = -1;
    std::string output;
};

inline ServerScriptStart startServerScript(const std::string& script, const std::string& prefix)
{
    ServerScriptStart started;
    std::string dir = "/tmp/" + prefix + "-XXXXXX";
    if (!::mkdtemp(dir.data()))
        return started;
    started.dir = dir;
    const std::string out = dir + ".start";
    const int raw = std::system((shellQuoted(script) + " start " + shellQuoted(dir) + " >" + shellQuoted(out) + " 2>&1").c_str());
    started.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    started.output = withoutTrailingBlanks(fileBytes(out));
    std::filesystem::remove(out);
    return started;
}

inline void stopServerScript(const std::string& script, const std::string& dir)
{
    std::system((shellQuoted(script) + " stop " + shellQuoted(dir) + " >/dev/null 2>&1").c_str());
}

} // namespace zelsap::test
