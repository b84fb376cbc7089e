#pragma once
// The regional settings every format and date parse goes through: decimal
// and thousands separator and the short date pattern (d, dd, M, MM, yy, yyyy
// and literal separators). Austrian German by default; the host may set others.
#include "values/date.h"

#include <optional>
#include <string>

namespace zelsap {

struct RegionalSettings {
    std::string decimalSeparator = ",";
    std::string thousandsSeparator = ".";
    std::string shortDatePattern = "dd.MM.yyyy";

    static RegionalSettings austrian() { return {}; }

    // The settings in force for this process.
    static const RegionalSettings& current();
    static void setCurrent(const RegionalSettings& settings);

    std::string formatShortDate(Date date) const;
    // A date typed or stored in the short date pattern. Two-digit years fall
    // into 1930..2029, as the system's date parse puts them.
    std::optional<Date> parseShortDate(const std::string& text) const;
};

// Puts other regional settings in force for the lifetime of the guard.
class RegionalSettingsScope {
public:
    explicit RegionalSettingsScope(const RegionalSettings& settings);
    ~RegionalSettingsScope();
    RegionalSettingsScope(const RegionalSettingsScope&) = delete;
    RegionalSettingsScope& operator=(const RegionalSettingsScope&) = delete;

private:
    RegionalSettings previous_;
};

} // namespace zelsap
