#pragma once
// Checks of option values that explain a wrong value in German.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace zelsap::cli {

// A whole number from min to max.
CLI::Validator wholeNumber(long min, long max);

// One of the given words.
CLI::Validator oneOf(std::vector<std::string> words);

// A text that is not empty; `expected` says what it should be.
CLI::Validator notEmpty(const std::string& expected);

// Two months "MM.JJ-MM.JJ"; the months themselves are checked where they
// are read.
CLI::Validator monthRange();

// A month "MM.JJJJ" (the month may have one digit: "3.2024"), written
// back as "03.2024"; blanks or other characters are refused.
CLI::Validator monthOfYear();

} // namespace zelsap::cli
