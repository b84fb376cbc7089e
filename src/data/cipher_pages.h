#pragma once
// Whether a key is the key of an encrypted database file, told from the
// file's own pages. SQLCipher notices a wrong key only as "file is not a
// database" on the first page, and a damaged first page looks the same;
// but every page carries a MAC made with the key, so a page whose MAC
// holds proves the key right (the file is then damaged), and no page
// holding says the key is wrong. Internal to the data layer.
#include <string>

namespace zelsap {

// True when at least one of the first pages of the file authenticates
// under `key` (SQLCipher 3's default page format). Never throws.
bool anyPageAuthenticates(const std::string& path, const std::string& key);

} // namespace zelsap
