#pragma once
// The control totals of a SAP file: per wage code and active/passive flag
// the number of records and their sum, as payroll reconciles an import.
// Amounts are counted as the file holds them (whole cents).
#include "values/currency.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelsap {

struct ControlTotal {
    std::string lohncode; // as the record writes it ("0815")
    bool active = false;
    std::int64_t records = 0;
    Currency sum;

    friend bool operator==(const ControlTotal&, const ControlTotal&) = default;
};

class ControlTotals {
public:
    void add(const std::string& lohncode, bool active, Currency amount);
    void add(const ControlTotal& line);

    // Ordered by wage code (numeric codes by their value), passive first.
    std::vector<ControlTotal> lines() const;
    std::int64_t records() const;
    Currency sum() const;
    bool leer() const { return lines_.empty(); }

    friend bool operator==(const ControlTotals&, const ControlTotals&) = default;

private:
    using Key = std::pair<std::string, bool>;
    struct Order {
        bool operator()(const Key& a, const Key& b) const;
    };
    std::map<Key, ControlTotal, Order> lines_;
};

// Codes and personnel numbers in the order a clerk reads them: shorter
// numbers first, so that 999 comes before 1000.
bool codeBefore(std::string_view a, std::string_view b);

// The totals as a table of German text lines (header, one line each, total).
std::vector<std::string> controlTotalsText(const ControlTotals& totals);

} // namespace zelsap
