#pragma once
// Giving a client database file a key of its own (or another one).
#include "data/database.h"
#include "values/runtime_error.h"

#include <functional>
#include <string>

namespace zelsap {

// Re-encrypts the client database file at `path`, which opens with
// `oldKey`, with `newKey` (see SqlConnection::rewriteWithPassword): the file
// is held exclusively meanwhile, and on any failure, or when `cancelled`
// says so, it stays as it was. Errors as Engine::openDatabase (3031 for a
// wrong old key, 3045/3356 while another program has it open). A path that
// is a symbolic link re-keys the file it names, in that file's folder, and
// leaves the link as it is. Returns the path of the file re-keyed.
// RekeyedError when something fails after the file was replaced.
std::string rekeyClientDatabase(Engine& engine, const std::string& path, const std::string& oldKey,
                                const std::string& newKey, const std::function<bool()>& cancelled);

// The file is re-keyed and opens with the new key only; what failed after
// that is the error's description.
class RekeyedError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

} // namespace zelsap
