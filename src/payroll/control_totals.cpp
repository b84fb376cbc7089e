/*
 * Accumulates SAP records into one line per wage code and active flag. The lines are kept in a map
 * whose Order sorts codes by codeBefore and puts passive before active. lines, records and sum
 * read that map, and controlTotalsText lays it out as a German table ending in a Gesamt line.
 */
#include "payroll/control_totals.h"

#include "values/format.h"
#include "values/text_table.h"

namespace zelsap {

bool codeBefore(std::string_view a, std::string_view b)
{
    // Length decides first, so "999" precedes both "1000" and "0815"; codes of equal length
    // compare as text.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool ControlTotals::Order::operator()(const Key& a, const Key& b) const
{
    if (a.first != b.first)
        return codeBefore(a.first, b.first);
    // false sorts before true, so for the same code the passive line comes first.
    return a.second < b.second;
}

void ControlTotals::add(const std::string& lohncode, bool active, Currency amount)
{
    // Counts as one record carrying its amount.
    add(ControlTotal{lohncode, active, 1, amount});
}

void ControlTotals::add(const ControlTotal& line)
{
    // operator[] creates a zeroed line on the first use of a key; code and flag are set on every
    // call, while counts and sums add up, so duplicate keys merge.
    ControlTotal& sum = lines_[{line.lohncode, line.active}];
    sum.lohncode = line.lohncode;
    sum.active = line.active;
    sum.records += line.records;
    sum.sum += line.sum;
}

std::vector<ControlTotal> ControlTotals::lines() const
{
    std::vector<ControlTotal> list;
    for (const auto& [key, sum] : lines_)
        list.push_back(sum);
    return list;
}

std::int64_t ControlTotals::records() const
{
    std::int64_t n = 0;
    for (const auto& [key, sum] : lines_)
        n += sum.records;
    return n;
}

Currency ControlTotals::sum() const
{
    Currency s;
    for (const auto& [key, sum] : lines_)
        s += sum.sum;
    return s;
}

std::vector<std::string> controlTotalsText(const ControlTotals& totals)
{
    using A = TextTable::Alignment;
    TextTable table({{"Lohnart"}, {"aktiv/passiv"}, {"Sätze", A::Right}, {"Summe", A::Right}});
    for (const ControlTotal& z : totals.lines())
        table.line({z.lohncode, z.active ? "aktiv" : "passiv", std::to_string(z.records), Format(z.sum, "#,##0.00")});
    // The total over all lines, with an empty flag column.
    table.line({"Gesamt", "", std::to_string(totals.records()), Format(totals.sum(), "#,##0.00")});
    return table.lines();
}

} // namespace zelsap
