#pragma once
// A full call-parameter array as the host passes it.
#include "values/date.h"
#include "values/variant.h"

#include <vector>

namespace zelsap::test {

inline std::vector<Variant> hostParameters()
{
    std::vector<Variant> p(101);
    p[0] = Variant("/daten/mandant01.db");
    p[2] = Variant(std::int16_t{3});
    p[4] = Variant("Access 2000;");
    p[5] = Variant(Date::serial(2024, 3, 1));
    p[7] = Variant("/daten/hilfe/rdn.html");
    p[39] = Variant(std::int32_t{17});
    p[41] = Variant(std::int32_t{0});
    p[53] = Variant(std::int16_t{1});
    return p;
}

} // namespace zelsap::test
