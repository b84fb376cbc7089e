#include "export/background_check.h"

#include <pthread.h>

namespace zelsap {

BackgroundCheck::BackgroundCheck(Database& client, const CheckSelection& selection)
    : client_(client), reader_(client.openReader()), selection_(selection)
{
    thread_ = std::thread([this] {
        // Named, so that a profile and the benchmark tell it from the run.
        pthread_setname_np(pthread_self(), "zelsap-check");
        try {
            result_ = plausibilityCheck(reader_, selection_);
        } catch (...) {
            failure_ = std::current_exception();
        }
    });
    try {
        client_.waitBeforeWriting([this] { wait(); });
    } catch (...) {
        wait(); // a constructor that throws has no destructor to join the thread
        throw;
    }
}

BackgroundCheck::~BackgroundCheck()
{
    wait();
    if (client_.isOpen())
        client_.waitBeforeWriting({});
}

void BackgroundCheck::wait()
{
    if (thread_.joinable())
        thread_.join();
}

std::int64_t BackgroundCheck::findings()
{
    wait();
    reader_.close();
    if (failure_)
        std::rethrow_exception(failure_);
    return static_cast<std::int64_t>(result_ ? result_->findings.size() : 0);
}

} // namespace zelsap
