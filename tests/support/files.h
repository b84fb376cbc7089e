#pragma once
// Files and folders as the tests look at them: scratch folders made anew,
// whole files read and written, the names in a folder, a text's lines.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelsap::test {

// An empty folder of the test scratch area, made anew; `relative` may name
// subfolders ("app/import_voll").
std::filesystem::path freshFolder(const std::string& relative);
// The same for a folder that tests of one program running as parallel
// processes (ctest -j) would otherwise share: its name ends in the process id.
std::filesystem::path freshProcessFolder(const std::string& relative);

// The whole file as bytes; nullopt when it cannot be read, so that a missing
// file never compares equal to an empty one.
std::optional<std::string> readFile(const std::filesystem::path& path);
// The whole file as bytes; "" when it cannot be read.
std::string fileBytes(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The names of the entries of a folder, sorted.
std::vector<std::string> filesIn(const std::filesystem::path& dir);

// The lines of a text without their "\n"; a last line without one counts too.
std::vector<std::string> lines(const std::string& text);
bool contains(const std::string& text, const std::string& part);
// The text without the line ends and blanks at its end, as a script's
// output is compared.
std::string withoutTrailingBlanks(std::string text);

} // namespace zelsap::test
