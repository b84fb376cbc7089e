/*
 * Scratch folders under ZELSAP_TEST_TMP and whole-file helpers. The filesystem calls throw
 * std::filesystem::filesystem_error on failure, while the stream reads and writes report only an
 * unreadable file.
 */
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace zelsap::test {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& relative)
{
    const fs::path dir = fs::path(ZELSAP_TEST_TMP) / relative;
    // Whatever an earlier run left is removed first; a missing folder is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

fs::path freshProcessFolder(const std::string& relative)
{
    // "app/x" in process 4242 becomes "app/x-4242".
    return freshFolder(relative + "-" + std::to_string(::getpid()));
}

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in binary mode, so every byte comes back as stored.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileBytes(const fs::path& path) { return readFile(path).value_or(std::string()); }

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting by bytes makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "", "b"; "" gives no line at all.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string withoutTrailingBlanks(std::string text)
{
    // Only '\n' and ' ' go, not '\r' or tabs: "ok \n\n" becomes "ok".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace zelsap::test
