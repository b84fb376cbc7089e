#pragma once
#include <string>

namespace zelsap::app {

// What zelsap --version prints: the program's version and those of Qt and
// SQLCipher in use, one a line.
std::string versionText();

} // namespace zelsap::app
