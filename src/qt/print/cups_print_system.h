#pragma once
// The print system (CUPS): its printer queues, the default printer, what a
// queue can print on A4 paper, and print jobs with their fate. The server
// is the one libcups is pointed at (CUPS_SERVER, client.conf). Every call
// connects anew, so a server that went away during a long run is noticed
// when the job is sent, not taken for success.
#include "protocol/printable_area.h"

#include <optional>
#include <string>
#include <vector>

namespace zelsap {

struct PrinterQueue {
    std::string name;
    bool isDefault = false;
    bool acceptingJobs = true;
    bool stopped = false;
    std::string stateMessage;  // what the queue says of itself, often empty
};

// A job the print system took.
struct PrintJob {
    std::string queue;
    int id = 0;
    // The job waits: its queue is stopped or the job is held.
    bool held = false;

    // "Drucker PDF, Auftrag PDF-12"
    std::string description() const;
    // The warning for a held job; empty when the job is not held.
    std::string heldWarning() const;
};

namespace cups {

// The queues of the print system, sorted by name. Error 482 when the
// server cannot be reached.
std::vector<PrinterQueue> queues();

// The queue asked for: "default" is the system's default printer, any
// other name a queue without regard to case, as the print system itself
// matches names. Error 482 with its own text when the print system is not
// reachable, the printer is not found (the text lists the printers), there
// is no default printer, or the printer does not accept jobs.
PrinterQueue findQueue(const std::string& wanted);

// The name of the system's default printer; "" when there is none or the
// print system cannot be reached.
std::string defaultPrinterName();

// The margins of A4 paper the queue cannot print on; none when the queue
// does not tell (a queue without a driver).
std::optional<PaperMargins> unprintableMargins(const std::string& queue);

// Sends a PDF file as one job to the queue, on A4 paper, placed as it is
// (no scaling to the printer's printable area). Error 482 when the print
// system is not reachable, the queue is gone, or it refuses the job.
PrintJob submitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title);

} // namespace cups
} // namespace zelsap
