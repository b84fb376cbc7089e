#pragma once
// A reporter for procedures whose location text is assembled from the
// state at the moment of the error (VoPostenRstTabSchreiben names the work
// line being written): it ignores the location it is given and asks for
// the current one.
#include "common/error_reporter.h"

#include <functional>
#include <string>

namespace zelsap {

class BuiltLocationReporter : public ErrorReporter {
public:
    BuiltLocationReporter(ErrorReporter& inner, std::function<std::string()> location)
        : inner_(inner), location_(std::move(location)) {}
    void report(const std::string&, const RuntimeError& error) override { inner_.report(location_(), error); }

private:
    ErrorReporter& inner_;
    std::function<std::string()> location_;
};

} // namespace zelsap
