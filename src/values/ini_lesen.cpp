/*
 * Reads one value from an INI file by section and key, and builds that file's path from the
 * profile folder. The whole file is read as bytes and made UTF-8 by asUtf8, then scanned line by
 * line. Blank and ';' lines are skipped, and a section header turns inSection on only for a header
 * that matches. The first matching key inside that section returns its trimmed, unquoted value,
 * cut to BufferChars - 1 characters. Any failure gives "".
 */
#include "values/ini_lesen.h"

#include "values/ansi_text.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelsap {
namespace {

// One of the 32 places is taken by the terminator, which is why at most 31 characters are
// returned.
constexpr std::size_t BufferChars = 32;

std::string trimmed(const std::string& text)
{
    // CR is included because getline splits only at LF, so lines of CRLF files would otherwise
    // keep a trailing '\r'.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Texts of different length never match; bytes compare through std::tolower.
bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Files written by Windows tools are Windows-1252; files written here are
// UTF-8 (possibly with a byte-order mark). Both are read as UTF-8 text.
std::string asUtf8(std::string content)
{
    // rfind at position 0 is a prefix test. The mark is removed before the UTF-8 check.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0)
        content.erase(0, 3);
    // A mark before Windows-1252 text (an editor's doing) does not make it UTF-8.
    return isValidUtf8(content) ? content : fromWindows1252(content);
}

std::string firstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Only lead bytes (not 10xxxxxx) are counted, so the cut falls where the (count+1)th
        // character begins and never splits a character. With count 31, 31 characters remain.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && characters++ == count)
            return utf8.substr(0, i);
    }
    return utf8;
}

std::string unquoted(const std::string& value)
{
    // Only a matching pair of quotes is removed; a lone quote or a one-character value stays as it
    // is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string IniLesen(const std::string& path, const std::string& section, const std::string& key)
{
    if (path.empty())
        return {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream content;
    content << file.rdbuf();
    std::istringstream lines(asUtf8(content.str()));

    bool inSection = false, sectionSeen = false;
    std::string line;
    while (std::getline(lines, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == ';')
            continue;
        if (text[0] == '[') {
            const auto close = text.find(']');
            const std::string name = trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // Once inside the matching section, the next header ends the search, even if it
            // repeats the same name, so keys after it are never read.
            if (inSection)
                return {}; // only the first section of that name counts
            inSection = !sectionSeen && sameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        // The key is the text before the first '=', so a value may itself contain '='.
        const auto equals = text.find('=');
        if (equals == std::string::npos || !sameName(trimmed(text.substr(0, equals)), key))
            continue;
        // Blanks inside quotes survive, because the value is trimmed before the quotes come off.
        return firstCharacters(unquoted(trimmed(text.substr(equals + 1))), BufferChars - 1);
    }
    return {};
}

std::string iniDateiPath(const char* userProfile, const char* home)
{
    // An empty USERPROFILE counts as unset and falls back to HOME.
    const char* folder = (userProfile && *userProfile) ? userProfile : home;
    if (!folder || !*folder)
        return {};
    return (std::filesystem::path(folder) / "RDN-Settings.ini").string();
}

std::string iniDateiPath() { return iniDateiPath(std::getenv("USERPROFILE"), std::getenv("HOME")); }

} // namespace zelsap
