/*
 * Builds CLI11 validators whose German messages explain a refused value. Each lambda returns an
 * empty string to accept the value and a text to refuse it; monthOfYear also rewrites an accepted
 * value in place.
 */
#include "cli/validators.h"

#include <charconv>

namespace zelsap::cli {

// CLI11 puts the option's name before the text: "--workstation: erwartet ...".
CLI::Validator wholeNumber(long min, long max)
{
    return CLI::Validator(
        [min, max](std::string& value) -> std::string {
            long n = 0;
            // from_chars must consume the whole text: "12a", " 12" and "+12" are all refused, and
            // a number too large for long fails instead of wrapping.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (error == std::errc() && end == value.data() + value.size() && n >= min && n <= max)
                return {};
            return "erwartet eine Zahl von " + std::to_string(min) + " bis " + std::to_string(max) + ", nicht '" +
                   value + "'";
        },
        "");
}

CLI::Validator oneOf(std::vector<std::string> words)
{
    return CLI::Validator(
        [words](std::string& value) -> std::string {
            for (const std::string& word : words)
                if (value == word)
                    return {};
            std::string list;
            for (std::size_t i = 0; i < words.size(); ++i)
                list += (i == 0 ? "" : i + 1 == words.size() ? " oder " : ", ") + words[i];
            return "erwartet " + list;
        },
        "");
}

CLI::Validator notEmpty(const std::string& expected)
{
    return CLI::Validator([expected](std::string& value) { return value.empty() ? "erwartet " + expected : ""; },
                          "");
}

CLI::Validator monthRange()
{
    return CLI::Validator(
        [](std::string& value) { return value.find('-') == std::string::npos ? "erwartet MM.JJ-MM.JJ" : ""; }, "");
}

CLI::Validator monthOfYear()
{
    return CLI::Validator(
        [](std::string& value) -> std::string {
            const auto dot = value.find('.');
            // Needs one or two digits before the dot and exactly four after it: "3.2024" passes,
            // while "03.24" and "3. 2024" fail.
            const bool digits = dot != std::string::npos && (dot == 1 || dot == 2) &&
                                 value.size() == dot + 5 &&
                                 value.find_first_not_of("0123456789") == dot &&
                                 value.find_first_not_of("0123456789", dot + 1) == std::string::npos;
            // When the shape does not match, month stays 0 and fails the range check below, so
            // stoi only ever sees digit strings.
            const int month = digits ? std::stoi(value.substr(0, dot)) : 0;
            const int year = digits ? std::stoi(value.substr(dot + 1)) : 0;
            if (month < 1 || month > 12 || year < 1900)
                return "erwartet einen Monat als MM.JJJJ (etwa 03.2024), nicht '" + value + "'";
            // The month is padded to two digits and the dot and year are kept: "3.2024" becomes
            // "03.2024".
            value = (month < 10 ? "0" : "") + std::to_string(month) + value.substr(dot);
            return {};
        },
        "");
}

} // namespace zelsap::cli
