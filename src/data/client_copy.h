#pragma once
// Copying a client database from one engine to the other (or to another
// database of the same engine): the client tables, row by row, into a new
// target, each table checked against its source before the copy counts.
#include "data/database.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelsap {

struct CopiedTable {
    std::string name;
    std::int64_t rows = 0;
};

// Copies the client tables of `source` into a new client database at
// `target` (a file that must not exist, or an empty database on a server),
// reporting each table when it is done. A table whose rows differ in the
// target from the source (a value the target's type cannot hold) stops the
// copy with error 3000 naming the table and the first such row; then, as
// on any other failure, the target is left as it was (a file removed, the
// tables made on a server dropped). `password` encrypts a file target.
void copyClientDatabase(Engine& engine, const std::string& source, const std::string& target,
                        const std::string& password, const std::function<void(const CopiedTable&)>& tableDone);

} // namespace zelsap
