#pragma once
// A CUPS server of the test's own (cups_server.sh beside this file): its
// queues PDF (cups-pdf, the default), Rand (12.7 mm margins), Zu (refuses
// jobs) and Halt (stopped). libcups in this process and every program the
// test starts talk to it alone.
#include <chrono>
#include <string>
#include <vector>

namespace zelsap::test {

class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // False when no server could be started here; skipReason() says why.
    bool available() const { return !socket_.empty(); }
    const std::string& skipReason() const { return reason_; }
    const std::string& socket() const { return socket_; }

    // Ends the server at once: the print system goes away.
    void stop();
    // Runs a CUPS tool (cupsreject, lpstat, ...) against this server;
    // returns its exit status.
    int tool(const std::string& commandLine) const;
    // The PDF cups-pdf made of the job, once the job has completed; "" when
    // it does not complete within the time (the server log says why). The
    // file is removed with the server.
    std::string output(int jobId, std::chrono::seconds timeout = std::chrono::seconds(60)) const;
    // The end of the server's log, for failure messages.
    std::string logTail() const;

private:
    std::string dir_;
    std::string socket_;
    std::string reason_;
    mutable std::vector<std::string> outputs_;
};

// Starts the test's server, or skips the test with the reason it cannot start.
#define CUPS_SERVER_OR_SKIP(server)                                                                  \
    ::zelsap::test::CupsServer server;                                                               \
    if (!server.available())                                                                         \
    GTEST_SKIP() << server.skipReason()

// Points libcups of this process at a server that is not there.
void pointCupsAtNoServer(const std::string& scratchDir);

} // namespace zelsap::test
