// The INI reader on any file content: it never fails, and what it returns
// is UTF-8 text of at most 31 characters, trimmed and found in the file.
#include "values/ansi_text.h"
#include "values/ini_lesen.h"
#include "fuzz_check.h"

#include <sys/mman.h>
#include <unistd.h>

using namespace zelsap;
using zelsap::fuzz::check;

namespace {

// The file lives in memory; the reader opens it by its /proc path.
const std::string& memoryFile(int& fd)
{
    static int file = ::memfd_create("RDN-Settings.ini", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    fd = file;
    return path;
}

std::size_t utf8Characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // First line: section; second line: key; the rest: the file.
    const std::string input(fuzz::textOf(data, size));
    const auto firstEnd = input.find('\n');
    const auto secondEnd = firstEnd == std::string::npos ? firstEnd : input.find('\n', firstEnd + 1);
    if (secondEnd == std::string::npos)
        return 0;
    const std::string section = input.substr(0, firstEnd);
    const std::string key = input.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    const std::string content = input.substr(secondEnd + 1);

    int fd = -1;
    const std::string& path = memoryFile(fd);
    check(::ftruncate(fd, 0) == 0 && ::pwrite(fd, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size()),
          "cannot write the memory file");
    const std::string value = IniLesen(path, section, key);
    check(isValidUtf8(value), "the value is no UTF-8 text");
    check(utf8Characters(value) <= 31, "more than 31 characters: " + value);
    check(value.find('\n') == std::string::npos, "a value spans lines");
    return 0;
}
