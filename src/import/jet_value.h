#pragma once
// Tables, columns and values of an Access (Jet) database as the import reads
// them: each value in the form its column type stores it, before any
// conversion into the client database.
#include "values/currency.h"
#include "data/table_writer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelsap {

// DateTimeExtended: Access 2019's Date/Time Extended, read as the text of
// the date and time (to 100 ns).
enum class JetType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Binary, OLE,
                     Guid, Numeric, DateTimeExtended };

// The name Access gives the type, for reports.
const char* jetTypeName(JetType type);

struct JetColumn {
    std::string name;
    JetType type = JetType::Text;
    // Calculated by Access (2010 and later): the value follows a header in
    // the field, in the form of the expression's result type (a Decimal
    // result as 16 bytes of its own form).
    bool calculated = false;
    JetType resultType = JetType::Text;
    // Of a type the import does not know: its bytes taken over as Binary.
    bool unknownType = false;
};

// The hidden table that holds the values of a multi-value, attachment or
// version-history column, one row per value with the column's number for
// the row it belongs to.
struct ValuesOfColumn {
    std::string table;
    std::string column;
    std::string kind; // "Mehrfachwerte", "Anlagen" or "Versionsverlauf"
};

struct JetTable {
    std::string name;
    std::vector<JetColumn> columns;
    // The row count the file's table definition states, when it has one.
    std::optional<std::int64_t> statedRows;
    // Where the rows are read: the name in the file (empty: `name`) and
    // which of the source's files holds it (0: the file itself, else a
    // linked one).
    std::string storedName{};
    std::size_t file = 0;
    std::optional<ValuesOfColumn> valuesOf{};

    const std::string& nameInFile() const { return storedName.empty() ? name : storedName; }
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
