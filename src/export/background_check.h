#pragma once
// The plausibility check of an export, run beside it: on a connection and a
// thread of its own, so that it costs the run no time of its own thread.
// It reads the client as the run finds it: the run's first write to the
// client waits until the check has read everything.
#include "data/database.h"
#include "export/plausibility_check.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <thread>

namespace zelsap {

class BackgroundCheck {
public:
    // Opens the check's connection (throws RuntimeError when it cannot) and
    // starts the check of `selection`.
    BackgroundCheck(Database& client, const CheckSelection& selection);
    ~BackgroundCheck(); // waits for the check
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    // Waits for the check and gives its number of findings; throws what the
    // check threw.
    std::int64_t findings();

private:
    void wait();

    Database client_;
    Database reader_;
    CheckSelection selection_;
    std::optional<CheckResult> result_;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace zelsap
