#pragma once
// Whether a key is the key of an encrypted database file, told from the
// file's own pages. SQLCipher notices a wrong key only as "file is not a
// database" on the first page, and a damaged first page looks the same;
// but every page carries a MAC made with the key, so a page whose MAC
// holds proves the key right (the file is then damaged), and no page
// holding says the key is wrong. Internal to the data layer.
#include <array>
#include <cstdint>
#include <string>

namespace zelsap {

// True when at least one of the first pages of the file authenticates
// under `key` (SQLCipher 3's default page format). Never throws.
bool anyPageAuthenticates(const std::string& path, const std::string& key);

// The number of the first page of the file (counted from 1) whose MAC does
// not hold under the file's derived key `cipherKey` (derived_key.h), or
// that is cut short; 0 when every page holds. Reads the open file `fd`
// from its start. Never throws.
std::uint32_t firstDamagedPage(int fd, const std::array<unsigned char, 32>& cipherKey);

} // namespace zelsap
