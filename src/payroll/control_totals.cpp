#include "payroll/control_totals.h"

#include "values/format.h"
#include "values/text_table.h"

namespace zelsap {

bool codeBefore(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool ControlTotals::Order::operator()(const Key& a, const Key& b) const
{
    if (a.first != b.first)
        return codeBefore(a.first, b.first);
    return a.second < b.second;
}

void ControlTotals::add(const std::string& lohncode, bool aktiv, Currency betrag)
{
    add(ControlTotal{lohncode, aktiv, 1, betrag});
}

void ControlTotals::add(const ControlTotal& zeile)
{
    ControlTotal& summe = lines_[{zeile.lohncode, zeile.aktiv}];
    summe.lohncode = zeile.lohncode;
    summe.aktiv = zeile.aktiv;
    summe.saetze += zeile.saetze;
    summe.summe += zeile.summe;
}

std::vector<ControlTotal> ControlTotals::lines() const
{
    std::vector<ControlTotal> liste;
    for (const auto& [schluessel, summe] : lines_)
        liste.push_back(summe);
    return liste;
}

std::int64_t ControlTotals::saetze() const
{
    std::int64_t n = 0;
    for (const auto& [schluessel, summe] : lines_)
        n += summe.saetze;
    return n;
}

Currency ControlTotals::summe() const
{
    Currency s;
    for (const auto& [schluessel, summe] : lines_)
        s += summe.summe;
    return s;
}

std::vector<std::string> controlTotalsText(const ControlTotals& summen)
{
    using A = TextTable::Alignment;
    TextTable tabelle({{"Lohnart"}, {"aktiv/passiv"}, {"Sätze", A::Right}, {"Summe", A::Right}});
    for (const ControlTotal& z : summen.lines())
        tabelle.zeile({z.lohncode, z.aktiv ? "aktiv" : "passiv", std::to_string(z.saetze), Format(z.summe, "#,##0.00")});
    tabelle.zeile({"Gesamt", "", std::to_string(summen.saetze()), Format(summen.summe(), "#,##0.00")});
    return tabelle.lines();
}

} // namespace zelsap
