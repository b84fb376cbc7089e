/*
 * Starts a CUPS server of the test's own through a shell script and points libcups and every
 * program started later at its socket through the environment. Tests print to its queues and call
 * output, which polls the job list and the cups-pdf spool folder until the job's PDF appears. The
 * destructor removes each PDF that output handed out and stops the server unless stop already did.
 */
#include "support/cups_server.h"
#include "support/files.h"
#include "support/shell.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

namespace zelsap::test {

namespace {

// The script path is fixed at build time from ZELSAP_SOURCE_DIR, so it does not depend on the
// working folder.
const std::string Script = std::string(ZELSAP_SOURCE_DIR) + "/tests/support/cups_server.sh";
// Where cups-pdf puts its output when no configuration of its own names a folder.
const std::filesystem::path CupsPdfSpool = "/var/spool/cups-pdf";

int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

// The environment reaches child processes; cupsSetServer covers libcups calls in this process.
void useServer(const std::string& socket)
{
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    // Neither the user's nor the system's choice of printer may leak in.
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    cupsSetServer(socket.c_str());
}

bool jobCompleted(int jobId)
{
    cups_job_t* jobs = nullptr;
    // Asks only for completed jobs; a negative count on error leaves the loop empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    bool completed = false;
    for (int i = 0; i < count; ++i)
        completed = completed || (jobs[i].id == jobId && jobs[i].state == IPP_JSTATE_COMPLETED);
    cupsFreeJobs(count, jobs);
    return completed;
}

std::string outputFile(int jobId)
{
    // Matching on the ending with its hyphen keeps jobs apart: for job 7 the suffix is
    // "-job_7.pdf", which "x-job_17.pdf" does not end with.
    const std::string suffix = "-job_" + std::to_string(jobId) + ".pdf";
    // With the error code a missing spool or user folder gives no entries instead of throwing.
    std::error_code ec;
    // One level of user folders, then the files inside each.
    for (const auto& user : std::filesystem::directory_iterator(CupsPdfSpool, ec)) {
        for (const auto& file : std::filesystem::directory_iterator(user.path(), ec)) {
            const std::string name = file.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return file.path().string();
        }
    }
    return {};
}

} // namespace

CupsServer::CupsServer()
{
    const ServerScriptStart started = startServerScript(Script, "zelsap-cups");
    // No folder means nothing started; the socket stays empty, so available() is false.
    if (started.dir.empty()) {
        reason_ = "kein Ordner für den CUPS-Server";
        return;
    }
    dir_ = started.dir;
    // A failed script leaves its output, or its exit status when it printed nothing, as the skip
    // reason.
    if (started.status != 0) {
        reason_ = started.output.empty() ? "cups_server.sh endete mit " + std::to_string(started.status) : started.output;
        std::filesystem::remove_all(dir_);
        return;
    }
    // On success the script's output is the socket path.
    socket_ = started.output;
    useServer(socket_);
}

CupsServer::~CupsServer()
{
    std::error_code ignored;
    for (const auto& file : outputs_)
        std::filesystem::remove(file, ignored);
    if (!dir_.empty())
        stopServerScript(Script, dir_);
}

void CupsServer::stop()
{
    // Clearing dir_ keeps the destructor from stopping the server again.
    stopServerScript(Script, dir_);
    dir_.clear();
}

int CupsServer::tool(const std::string& commandLine) const
{
    // The CUPS_SERVER prefix applies to this one command only; its output is discarded and -1 is
    // returned when it did not exit normally.
    return exitStatus(std::system(("CUPS_SERVER=" + shellQuoted(socket_) + " " + commandLine + " >/dev/null 2>&1").c_str()));
}

std::string CupsServer::output(int jobId, std::chrono::seconds timeout) const
{
    // A job can be complete before its file appears, so both are checked each round, every 100 ms;
    // the default 60 s allows about 600 rounds.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (jobCompleted(jobId)) {
            const std::string file = outputFile(jobId);
            if (!file.empty()) {
                // outputs_ is mutable so that this const method can record the file for removal by
                // the destructor.
                outputs_.push_back(file);
                return file;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

std::string CupsServer::logTail() const
{
    std::string text = fileBytes(dir_ + "/log/error_log");
    // Only the last 3000 bytes, so a long log does not flood the failure message.
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

void pointCupsAtNoServer(const std::string& scratchDir)
{
    // A socket path in the scratch folder where no server listens, so the print system appears
    // absent.
    useServer(scratchDir + "/kein-cupsd.sock");
}

} // namespace zelsap::test
