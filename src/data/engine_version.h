#pragma once
#include <string>

namespace zelsap {

// "SQLCipher 4.5.2 community (SQLite 3.40.1)": the database engine in use.
std::string engineVersion();

} // namespace zelsap
