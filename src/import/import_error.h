#pragma once
// Why an import stopped, in German for the clerk. Nothing has been written
// when one of these leaves the import.
#include <stdexcept>
#include <string>

namespace zelsap {

class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The import was interrupted (Ctrl-C).
class ImportCancelled : public ImportError {
public:
    ImportCancelled() : ImportError("Übernahme abgebrochen.") {}
};

} // namespace zelsap
