#pragma once
// Ctrl-C (and SIGTERM) only ask a command to stop, between two steps of its
// own, so that it can leave nothing half written behind.
#include <signal.h>

#include <atomic>

namespace zelsap::app {

class InterruptScope {
public:
    InterruptScope()
    {
        interrupted() = false;
        struct sigaction action {};
        action.sa_handler = [](int) { interrupted() = true; };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &previous_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~InterruptScope()
    {
        sigaction(SIGINT, &previous_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

    // Whether the user asked to stop since the scope began.
    static std::atomic<bool>& interrupted()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }

private:
    struct sigaction previous_ {};
    struct sigaction previousTerm_ {};
};

} // namespace zelsap::app
