#pragma once
// Which of a query's conditions it can be read ahead by (internal to the
// PostgreSQL engine).
//
// The export asks the same query once per unit, with the object's number
// and the period staying and only the unit's numbers changing. On the
// embedded engine each ask is a call into the library; on a server it is a
// round trip and a statement run by the server, which costs more than the
// rows it finds. A query whose changing parameters are each compared by a
// top-level "column = $n" condition, with the column in its select list,
// can be read once for all values of those parameters (the conditions
// dropped) and each ask answered with the rows whose columns hold the
// asked values, in the order the query gives them. A grouped query can,
// when those columns are among the ones it groups by. What another
// workstation writes while an object is exported shows from the next
// object's read on; the program's own writes drop the reads made before.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelsap {

struct ReadAheadShape {
    // A top-level "name = $n" condition, its parameter named nowhere else.
    struct Condition {
        std::size_t parameter = 0;      // 0-based
        std::string column;             // as the server names it (folded)
        bool shown = false;             // the select list shows the column
        std::size_t begin = 0, end = 0; // its place in the text
    };
    std::vector<Condition> conditions;

    // The condition of a parameter; null when it has none.
    const Condition* condition(std::size_t parameter) const;
};

// The conditions of a server text it can be read ahead by; none for a text
// that is not a plain SELECT (distinct, limited, with HAVING, joined by
// UNION, ...) or whose WHERE is more than conditions joined by AND.
ReadAheadShape readAheadShape(std::string_view sql);

// The text that reads the rows for every value of the given parameters:
// their conditions become "$n IS NOT NULL", so the parameters keep their
// numbers and types.
std::string readAheadText(std::string_view sql, const ReadAheadShape& shape, const std::vector<std::size_t>& varying);

} // namespace zelsap
