#pragma once
// Tables, columns and values of an Access (Jet) database as the import reads
// them: each value in the form its column type stores it, before any
// conversion into the client database.
#include "values/currency.h"
#include "data/table_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelsap {

enum class JetType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Binary, OLE,
                     Guid, Numeric };

// The name Access gives the type, for reports.
const char* jetTypeName(JetType type);

struct JetColumn {
    std::string name;
    JetType type = JetType::Text;
};

struct JetTable {
    std::string name;
    std::vector<JetColumn> columns;
    // The row count the file's table definition states, when it has one.
    std::optional<std::int64_t> statedRows;
};

// A Date/Time value: the raw 8-byte number (days since 30.12.1899, time of
// day as the fraction).
struct JetDateTime {
    double raw = 0;
};

// NULL, Boolean, whole numbers (Byte/Integer/Long), Currency, Single,
// Double, Date/Time, text (Text/Memo/Guid/Numeric, UTF-8), bytes
// (Binary/OLE).
using JetValue = std::variant<std::monostate, bool, std::int64_t, Currency, float, double, JetDateTime, std::string,
                              Bytes>;

} // namespace zelsap
