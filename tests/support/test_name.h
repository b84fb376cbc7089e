#pragma once
// The name of the test that runs, for folders of its own.
#include <gtest/gtest.h>

#include <string>

namespace zelsap::test {

inline std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

} // namespace zelsap::test
