#pragma once
// The Access test files beside the checkout (../shared/testdata/mdb), or
// where ZELSAP_MDB_TESTDATA points.
#include "support/files.h"

#include <filesystem>
#include <string>

namespace zelsap::test {

// Empty when the folder is missing; tests then skip with the reason.
std::filesystem::path mdbTestData();

inline constexpr const char* MissingMdbTestData =
    "Access-Testdateien fehlen (../shared/testdata/mdb neben dem Quellbaum oder ZELSAP_MDB_TESTDATA)";

// The Access files of other readers' test suites (../shared/testdata/
// access-corpus beside the checkout, or where ZELSAP_ACCESS_CORPUS points);
// empty when missing.
std::filesystem::path accessCorpus();

inline constexpr const char* MissingAccessCorpus =
    "Access-Dateien anderer Leser fehlen (../shared/testdata/access-corpus neben dem Quellbaum oder "
    "ZELSAP_ACCESS_CORPUS)";

// A writable copy of a test file in a fresh folder of the test scratch area.
std::filesystem::path copyOfMdb(const std::string& file, const std::string& folder);

} // namespace zelsap::test
