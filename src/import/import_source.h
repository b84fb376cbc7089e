#pragma once
// Where the import reads from: the tables of an Access file (MdbSource), or
// in tests any rows with Jet column types.
#include "import/jet_value.h"

#include <functional>
#include <string>
#include <vector>

namespace zelsap {

class ImportSource {
public:
    virtual ~ImportSource() = default;

    // The user tables, in the file's order.
    virtual std::vector<JetTable> tables() = 0;
    // Hands every row of the table to `row`, in the file's order, one value
    // per column of the table. Errors as ImportError.
    virtual void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) = 0;
    // After tables(): what is not taken over (German, naming the table) and
    // what is taken over in a form of its own.
    virtual std::vector<std::string> warnings() { return {}; }
    virtual std::vector<std::string> notes() { return {}; }
};

} // namespace zelsap
