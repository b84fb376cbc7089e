/*
 * Talks to the CUPS server through libcups: it lists printer queues, resolves the queue asked for,
 * reads a queue's A4 margins and submits a PDF as a print job. Each public call opens its own
 * connection with connect(), and that connection is closed by its unique_ptr; destinations and
 * their info are freed the same way, while lists and options are freed by explicit calls. Failures
 * become RuntimeError 482 with a German text, and the helpers tell an unreachable server apart
 * from a missing or refusing queue. submitPdf creates the job, streams the file into it, cancels
 * it if sending fails, and finally checks whether the job waits.
 */
#include "qt/print/cups_print_system.h"

#include "values/runtime_error.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace zelsap {

namespace {

constexpr std::int32_t PrinterError = 482;
// How long a connection attempt may take, in ms.
constexpr int ConnectTimeoutMs = 30000;
// The printer-state of a stopped queue (IPP "stopped").
const char* const StateStopped = "5";
// The media name used both for the job's paper and for looking up the queue's margins.
const char* const A4Media = "iso_a4_210x297mm";
// libcups reports margins in hundredths of a millimetre.
constexpr double MmPerMarginUnit = 0.01;

[[noreturn]] void fail(const std::string& text) { throw RuntimeError(PrinterError, text); }

[[noreturn]] void unreachable()
{
    // The message names the server from cupsServer(), so the clerk sees which server was tried.
    fail("Das Drucksystem ist nicht erreichbar (CUPS-Server " + std::string(cupsServer()) + ")");
}

[[noreturn]] void refuses(const PrinterQueue& queue)
{
    fail("Der Drucker " + queue.name + " nimmt keine Aufträge an"
         + (queue.stateMessage.empty() ? std::string() : ": " + queue.stateMessage));
}

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

Connection connect()
{
    // The encryption comes from the libcups settings, the connection blocks, and it may take up to
    // 30 s; a null result becomes error 482.
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 ConnectTimeoutMs, nullptr));
    if (!http)
        unreachable();
    return http;
}

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

struct DestFree {
    // A Dest holds the single destination returned by cupsGetNamedDest, so it is freed as a list
    // of one.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

std::string option(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    // A missing option reads as "", so queueOf treats the queue as accepting jobs unless it says
    // "false", and as stopped only when it says "5".
    return value ? value : "";
}

PrinterQueue queueOf(const cups_dest_t& dest)
{
    PrinterQueue queue;
    queue.name = dest.name;
    queue.isDefault = dest.is_default != 0;
    queue.acceptingJobs = option(dest, "printer-is-accepting-jobs") != "false";
    queue.stopped = option(dest, "printer-state") == StateStopped;
    queue.stateMessage = option(dest, "printer-state-message");
    return queue;
}

// After a look-up that found nothing: the server failed, as opposed to
// answering "not found" (which is also its answer when it has no printers).
bool lookUpFailed()
{
    // Statuses above IPP_STATUS_OK_EVENTS_COMPLETE are errors; not-found is excluded, so a server
    // with no printers yields an empty list rather than error 482.
    return cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The queue as the server sees it now; null when it has no such queue.
Dest namedDest(http_t* http, const std::string& queue)
{
    Dest dest(cupsGetNamedDest(http, queue.c_str(), nullptr));
    if (!dest && lookUpFailed())
        unreachable();
    return dest;
}

std::vector<PrinterQueue> queuesOf(http_t* http)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    if (count == 0 && lookUpFailed())
        unreachable();
    std::vector<PrinterQueue> result;
    for (int i = 0; i < count; ++i) {
        // Entries with an instance are extra instances of a queue, so skipping them lists each
        // queue once. The sort compares bytes, so "Zeta" comes before "alpha".
        if (!dests[i].instance)
            result.push_back(queueOf(dests[i]));
    }
    cupsFreeDests(count, dests);
    std::sort(result.begin(), result.end(),
              [](const PrinterQueue& a, const PrinterQueue& b) { return a.name < b.name; });
    return result;
}

std::string printerList(const std::vector<PrinterQueue>& queues)
{
    if (queues.empty())
        return "Es ist kein Drucker eingerichtet.";
    std::string list = "Vorhandene Drucker: ";
    for (std::size_t i = 0; i < queues.size(); ++i)
        list += (i ? ", " : "") + queues[i].name;
    return list;
}

bool jobHeld(http_t* http, const std::string& queue, int id)
{
    cups_job_t* jobs = nullptr;
    // Only active jobs are listed; a job not among them counts as not held.
    const int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    bool held = false;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            held = jobs[i].state == IPP_JSTATE_HELD;
    }
    cupsFreeJobs(count, jobs);
    return held;
}

// Streams the file into the job's one document.
bool sendDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int id, const std::string& pdfPath,
                  const std::string& title)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(pdfPath.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    // The final 1 marks this as the job's last document.
    if (cupsStartDestDocument(http, dest, info, id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    char buffer[65536];
    std::size_t n;
    bool written = true;
    // The file goes over in 64 KiB pieces and sending stops at the first failed write; the
    // document is still finished, so that its status is read.
    while (written && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        written = cupsWriteRequestData(http, buffer, n) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDestDocument(http, dest, info);
    return written && !std::ferror(file.get()) && finished <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

std::string PrintJob::description() const
{
    return "Drucker " + queue + ", Auftrag " + queue + "-" + std::to_string(id);
}

std::string PrintJob::heldWarning() const
{
    if (!held)
        return {};
    return "Der Drucker " + queue + " ist angehalten: der Auftrag " + queue + "-" + std::to_string(id)
           + " wartet, bis der Drucker wieder freigegeben wird.";
}

namespace cups {

std::vector<PrinterQueue> queues()
{
    Connection http = connect();
    return queuesOf(http.get());
}

PrinterQueue findQueue(const std::string& wanted)
{
    const std::vector<PrinterQueue> all = queues();
    // Only the exact lowercase "default" picks the default printer; any other name is compared
    // without case, so "hp" finds a queue "HP", and the first match in name order wins.
    const bool standard = wanted == "default";
    const auto found = std::find_if(all.begin(), all.end(), [&](const PrinterQueue& queue) {
        return standard ? queue.isDefault : ::strcasecmp(queue.name.c_str(), wanted.c_str()) == 0;
    });
    if (found == all.end()) {
        if (standard)
            fail("Es ist kein Standarddrucker eingerichtet. " + printerList(all));
        fail("Drucker nicht gefunden: " + wanted + ". " + printerList(all));
    }
    if (!found->acceptingJobs)
        refuses(*found);
    return *found;
}

std::string defaultPrinterName()
{
    try {
        for (const PrinterQueue& queue : queues()) {
            if (queue.isDefault)
                return queue.name;
        }
    } catch (const RuntimeError&) {
    }
    return {};
}

std::optional<PaperMargins> unprintableMargins(const std::string& queue)
{
    Connection http = connect();
    Dest dest = namedDest(http.get(), queue);
    if (!dest)
        return std::nullopt;
    DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
    cups_size_t size{};
    if (!info || !cupsGetDestMediaByName(http.get(), dest.get(), info.get(), A4Media, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return std::nullopt;
    // The values are in hundredths of a millimetre: a left margin of 420 becomes 4.2 mm.
    return PaperMargins{size.left * MmPerMarginUnit, size.top * MmPerMarginUnit, size.right * MmPerMarginUnit,
                        size.bottom * MmPerMarginUnit};
}

PrintJob submitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title)
{
    Connection http = connect();
    Dest dest = namedDest(http.get(), queue);
    if (!dest)
        fail("Drucker nicht gefunden: " + queue);
    // A queue that already refuses jobs fails here, before any job is created.
    const PrinterQueue state = queueOf(*dest);
    if (!state.acceptingJobs)
        refuses(state);
    DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));

    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("media", A4Media, 0, &options);
    // No scaling, so the pages keep their size and position on A4.
    optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);
    int id = 0;
    const ipp_status_t created =
        cupsCreateDestJob(http.get(), dest.get(), info.get(), &id, title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // Each failing create status gets its own message: a refusing queue, an unreachable server, or
    // the server's own text for any other refusal, including a job id that is not positive.
    if (created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        refuses(state);
    if (created == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || created == IPP_STATUS_ERROR_INTERNAL)
        unreachable();
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || id <= 0)
        fail("Der Drucker " + queue + " hat den Auftrag abgelehnt: " + cupsLastErrorString());

    if (!sendDocument(http.get(), dest.get(), info.get(), id, pdfPath, title)) {
        // The reason is read before the cancel, which makes its own request to the server.
        const std::string reason = cupsLastErrorString();
        cupsCancelDestJob(http.get(), dest.get(), id);
        fail("Der Auftrag " + queue + "-" + std::to_string(id) + " konnte nicht übergeben werden: " + reason);
    }

    PrintJob job{queue, id, false};
    // The queue is looked up again after submission; the job counts as held when its queue is
    // stopped now or the job itself waits in the held state.
    Dest now = namedDest(http.get(), queue);
    job.held = (now && queueOf(*now).stopped) || jobHeld(http.get(), queue, id);
    return job;
}

} // namespace cups
} // namespace zelsap
