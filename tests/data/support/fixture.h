#pragma once
// A small client database whose rows the tests know.
#include "data/database.h"

#include <string>

namespace zelsap::test {

inline const std::string FixturePassword = "wandertasche5";

// The client database of the query tests (SampleClient::queryClient),
// encrypted with `password`, or plain when it is empty.
std::string makeFixtureDb(Engine& engine, const std::string& path, const std::string& password = FixturePassword);

} // namespace zelsap::test

#include "data/recordset.h"

#include <vector>

namespace zelsap::test {

// One value as the expectations write it: Null, ISO dates, numbers with a
// point and no trailing zeros, texts as they are.
std::string shown(const Variant& value);
// The rows of a recordset from its current position on, each as the shown
// values of the named fields joined by "|".
std::vector<std::string> dump(Recordset& rs, const std::vector<std::string>& fields);

} // namespace zelsap::test
