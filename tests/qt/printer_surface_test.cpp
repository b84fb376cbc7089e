// The print surface on a printer of a CUPS server of the test's own.
#include "qt/support/run_tool.h"
#include "support/cups_server.h"
#include "support/files.h"
#include "support/scoped_environment.h"

#include "common/error_reporter.h"
#include "values/runtime_error.h"
#include "protocol/printer_selection.h"
#include "qt/print/qt_font_list.h"
#include "qt/print/qt_printer_collection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// The temporary folder of this process for the length of a test, without
// XDG_RUNTIME_DIR: the printout is spooled to our own folder in it.
class TempFolder {
public:
    // The folder comes from freshProcessFolder(name); dir_ is declared before temp_ and runtime_,
    // so it is set before they use it, and reordering the fields would hand TMPDIR an empty path.
    explicit TempFolder(const std::string& name) : dir_(freshProcessFolder(name).string()) {}
    // The files in the folder of our own.
    std::vector<fs::path> files() const
    {
        // Lists the per-user subfolder "zelsap-<effective uid>" under the temporary folder, which
        // is where the surface spools.
        std::vector<fs::path> result;
        std::error_code ec;
        // The error_code overload turns a missing subfolder into an empty list instead of an
        // exception, which the checks for "no scratch file left" rely on.
        for (const auto& entry : fs::directory_iterator(fs::path(dir_) / ("zelsap-" + std::to_string(::geteuid())), ec))
            result.push_back(entry.path());
        return result;
    }

private:
    std::string dir_;
    // TMPDIR points at the folder for the object's lifetime, and runtime_ below takes
    // XDG_RUNTIME_DIR away for the same span.
    ScopedEnvironment temp_{"TMPDIR", dir_};
    ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", std::nullopt};
};

// Collects every text the surface reports through its warning callback, so a test can check that
// none came.
struct Warnings {
    std::vector<std::string> texts;
    PrinterWarning sink()
    {
        // The lambda holds this, so Warnings must outlive the surface it is given to; the tests
        // declare it first, so the surface goes first.
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

// Initialises the surface with a fresh RunState, the installed fonts and a recording error
// reporter whose entries are not checked, then puts the cursor at the origin.
void setUp(QtPrintSurface& surface)
{
    RecordingErrorReporter errors;
    RunState state;
    PrinterInitialisieren(surface, state, QtFontList(), errors);
    surface.setCurrentX(0);
    surface.setCurrentY(0);
}

void twoPages(QtPrintSurface& surface)
{
    setUp(surface);
    surface.print("Seite eins", PrintSurface::LineEnd::EndLine);
    surface.newPage();
    surface.print("Seite zwei", PrintSurface::LineEnd::EndLine);
}

// Full pages of charge lines, as a long protocol has them.
void fullPages(QtPrintSurface& surface, int pages)
{
    // Each page gets 60 lines of about 50 characters, then newPage; 20 pages are 1200 lines.
    setUp(surface);
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= 60; ++line)
            surface.print("Seite " + std::to_string(page) + " Zeile " + std::to_string(line) + "  Hauptmietzins  346,75  4711",
                          PrintSurface::LineEnd::EndLine);
        surface.newPage();
    }
}

TEST(PrinterSurface, PagesGoToAScratchFileAsTheyAreDrawnAndOnlyEndDocSendsThem)
{
    CUPS_SERVER_OR_SKIP(server);
    TempFolder tmp("printer_spool");
    Warnings warnings;
    // Asked for as "pdf", the surface is expected to report the queue as "PDF".
    auto surface = QtPrintSurface::printer("pdf", warnings.sink());
    EXPECT_EQ(surface->deviceName(), "PDF");

    // Pages are on disk as they are drawn, not held in memory to the end.
    fullPages(*surface, 20);
    auto spooled = tmp.files();
    // After 20 pages exactly one scratch file exists in the spool folder.
    ASSERT_EQ(spooled.size(), 1u);
    // Names, personnel numbers and deductions: for no one else to read.
    EXPECT_EQ(fs::status(spooled[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const auto after20 = fs::file_size(spooled[0]);
    fullPages(*surface, 20);
    // 20 more pages must add over 20 × 500 = 10000 bytes, so the pages reach the disk as they are
    // drawn and are not held until endDoc.
    EXPECT_GT(fs::file_size(spooled[0]), after20 + 20 * 500) << after20;
    // killDoc must remove the scratch file and leave no job; lpstat piped to grep -q exits
    // non-zero when no job starting "PDF-" is listed.
    surface->killDoc();
    EXPECT_TRUE(tmp.files().empty());
    EXPECT_FALSE(surface->printJob());
    EXPECT_NE(server.tool("lpstat -W all -o | grep -q PDF-"), 0) << "a discarded document reached the printer";

    // The same surface is used again for a new document after killDoc.
    twoPages(*surface);
    surface->endDoc();
    EXPECT_FALSE(surface->documentFailed());
    EXPECT_TRUE(tmp.files().empty());
    EXPECT_TRUE(warnings.texts.empty());
    const auto job = surface->printJob();
    ASSERT_TRUE(job);
    // The description reads "Drucker <queue>, Auftrag <queue>-<job id>".
    EXPECT_EQ(job->description(), "Drucker PDF, Auftrag PDF-" + std::to_string(job->id));
    const std::string printed = server.output(job->id);
    // An empty result means the server printed nothing, and its log tail is shown to say why.
    ASSERT_NE(printed, "") << server.logTail();
    // pdfinfo pads the "Pages:" value with spaces to a fixed column, so the match includes that
    // padding.
    EXPECT_NE(runTool({"pdfinfo", printed}).output.find("Pages:           2\n"), std::string::npos);
    EXPECT_NE(runTool({"pdftotext", printed, "-"}).output.find("Seite zwei"), std::string::npos);
}

TEST(PrinterSurface, RefusalOrLossOfThePrintSystemWhenTheJobIsSentFailsTheDocument)
{
    // Each case disturbs the print system after the pages are drawn, with the description the
    // failure must start with.
    struct Case {
        const char* name;
        std::function<void(CupsServer&)> meanwhile;
        const char* message;
    };
    const Case cases[] = {
        {"refused", [](CupsServer& s) { s.tool("cupsreject PDF"); }, "Der Drucker PDF nimmt keine Aufträge an"},
        {"gone", [](CupsServer& s) { s.stop(); }, "Das Drucksystem ist nicht erreichbar (CUPS-Server "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Server, spool folder and surface are set up inside the loop, so each case starts anew.
        CUPS_SERVER_OR_SKIP(server);
        TempFolder tmp(std::string("printer_") + c.name);
        Warnings warnings;
        auto surface = QtPrintSurface::printer("PDF", warnings.sink());
        twoPages(*surface);
        // Runs after drawing, so only the sending in endDoc meets the refused queue or the stopped
        // server.
        c.meanwhile(server);
        try {
            surface->endDoc();
            ADD_FAILURE() << "the document counted as printed";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 482);
            // rfind(text, 0) == 0 tests that the description starts with the expected text; the
            // "gone" text goes on after "(CUPS-Server ".
            EXPECT_EQ(error.description().rfind(c.message, 0), 0u) << error.description();
        }
        // A failed document is flagged, has no job and leaves no scratch file behind.
        EXPECT_TRUE(surface->documentFailed());
        EXPECT_FALSE(surface->printJob());
        EXPECT_TRUE(tmp.files().empty());
    }
}

TEST(QtPrinterCollection, ListsTheQueuesWithTheSystemsDefaultPrinterCurrent)
{
    CUPS_SERVER_OR_SKIP(server);
    QtPrinterCollection printers;
    // The test server is expected to have four queues in name order, "Halt" first and "Zu" last,
    // with its default, PDF, as current.
    ASSERT_EQ(printers.count(), 4);
    EXPECT_EQ(printers.deviceName(0), "Halt");
    EXPECT_EQ(printers.deviceName(3), "Zu");
    EXPECT_EQ(printers.currentDeviceName(), "PDF");
}

TEST(QtPrinterCollection, WithoutAPrintSystemTheProtocolGoesToPdf)
{
    const std::string dir = freshProcessFolder("no_printer").string();
    // With CUPS pointed at no server there are no queues and no current printer.
    pointCupsAtNoServer(dir);
    QtPrinterCollection printers;
    EXPECT_EQ(printers.count(), 0);
    EXPECT_EQ(printers.currentDeviceName(), "");
    const std::string pdf = dir + "/protokoll.pdf";
    // With no printers the surface writes a PDF file at the given path and names that path as its
    // device.
    auto surface = printers.openSurface(pdf, {});
    EXPECT_EQ(surface->deviceName(), pdf);
    surface->print("Protokoll", PrintSurface::LineEnd::EndLine);
    surface->endDoc();
    EXPECT_TRUE(fs::exists(pdf));

    try {
        // Asking for a queue by name still fails with error 482 when no print system can be
        // reached.
        QtPrintSurface::printer("Lohn_Kyocera", {});
        FAIL() << "a printer opened without a print system";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 482);
        EXPECT_NE(error.description().find("Das Drucksystem ist nicht erreichbar"), std::string::npos);
    }
}

} // namespace
} // namespace zelsap::test
