#include "export_run.h"

#include "printable_output.h"
#include "progress_display.h"
#include "protocol_sink.h"
#include "stderr_message_box.h"

#include "files/byte_sink.h"
#include "common/fehler_melden.h"
#include "values/format.h"
#include "common/mwst_tabelle.h"
#include "component/form_port.h"
#include "component/rdn_zelsap.h"
#include "data/address_redaction.h"
#include "data/client_columns.h"
#include "data/client_connection.h"
#include "data/database.h"
#include "data/jet_error.h"
#include "data/vat_loading.h"
#include "export/export_run.h"
#include "export/run_preconditions.h"
#include "qt/print/qt_font_list.h"
#include "qt/print/qt_print_surface.h"
#include "ui/error_message_program.h"
#include "data/client_location.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>

#include <unistd.h>

namespace zelsap::app {
namespace {

volatile std::sig_atomic_t strgC = 0;

extern "C" void onCtrlC(int) { strgC = 1; }

using ProgressClock = std::function<ProgressDisplay::Clock::time_point()>;

// The clock the progress is shown by; the test seam makes every reading
// advance by a fixed step, so that a test sees the progress however fast
// the run is.
ProgressClock progressClock()
{
    const char* stepText = std::getenv("ZELSAP_TEST_PROGRESS_STEP_MS");
    if (!stepText || !*stepText)
        return [] { return ProgressDisplay::Clock::now(); };
    const std::chrono::milliseconds step(std::strtoll(stepText, nullptr, 10));
    return [now = ProgressDisplay::Clock::now(), step]() mutable { return now += step; };
}

// The run's yields: Ctrl-C cancels the run as the cancel button answered
// "Ja" would, and the progress is shown now and then.
class BatchYield : public RunYieldPort {
public:
    ExportRun* run = nullptr;
    ProgressDisplay* progress = nullptr;
    ProgressClock clock = progressClock();
    void DoEvents() override
    {
        if (strgC && run) {
            strgC = 0;
            run->cancel();
        }
        if (!progress || !run)
            return;
        const auto now = clock();
        if (progress->due(now)) {
            // Only a display: whatever it cannot read now must not reach the
            // run's error report; the next yield shows it again.
            try {
                progress->present(run->progress(), now);
            } catch (const std::exception&) {
            }
        }
    }
};

Date clientStatusMonth(Engine& engine, const std::string& db)
{
    Database d = engine.openDatabase(db, false, true, connectWithKey(databasePassword()));
    return zelsap::clientStatusMonth(d);
}

Date statusMonthFromText(const std::string& text)
{
    const auto dot = text.find('.');
    try {
        if (dot == 2 && text.size() == 7) {
            const int month = std::stoi(text.substr(0, 2));
            const int year = std::stoi(text.substr(3));
            if (month >= 1 && month <= 12 && year >= 1900)
                return Date::serial(year, month, 1);
        }
    } catch (const std::exception&) {
    }
    throw RuntimeError(13, "--status-month erwartet MM.JJJJ, nicht '" + text + "'");
}

// The write faults a test asks for through the environment.
std::int64_t writeErrorFrom()
{
    const char* n = std::getenv("ZELSAP_TEST_FAIL_WRITE");
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

// Where the protocol is drawn; the test seam draws it on the run's thread,
// to compare with.
QtPrintSurface::Drawing draw()
{
    const char* direct = std::getenv("ZELSAP_TEST_DIRECT_DRAWING");
    return direct && std::string(direct) == "1" ? QtPrintSurface::Drawing::Direct : QtPrintSurface::Drawing::OwnThread;
}

class BatchFormPort : public FormPort {
public:
    BatchFormPort(Engine& engine, const ExportOptions& o, ExportResult& result)
        : engine_(engine), o_(o), result_(result), writeErrorFrom_(writeErrorFrom()),
          writeError_(writeErrorFrom_) {}

    void showModal(ExportForm exportForm, SharedState& state) override
    {
        StderrMessageBox messages(o_.answerYes);
        SiblingRegistry siblings;
        registerStreamErrorMessageProgram(siblings, std::cerr);
        ErrorProgramReporter errors(state.gFehlerOrt, state.gProgrammName, siblings, messages);
        MwstTabelle vat(errors, messages);
        vat.setLaden(vatLoaderFor(engine_, state.gDbName, databasePassword()));
        SilentRunDisplay display;
        BatchYield yield;
        QtFontList fonts;

        std::string protocol; // outlives the surface that names its file by it
        OutputPair pairOf;       // outlives the surface that hands its file over to it
        std::unique_ptr<QtPrintSurface> printer = protocolSurface(protocol, pairOf);
        const bool folderUpfront = presetOutputFolder(o_, exportForm, state);
        // Reports name the program as the form's initialisation names it.
        state.gFehlerOrt = formVariant(exportForm).program();
        ExportRun run(RunPorts{
            .state = state,
            .engine = engine_,
            .vat = vat,
            .errors = errors,
            .messages = messages,
            .yield = yield,
            .printer = *printer,
            .fonts = fonts,
            .display = display,
            .form = exportForm,
            .sapWriter = writer(),
            .outputPair = &pairOf,
            .singleRun = true,
        });
        yield.run = &run;
        const RunOptions options = exportRunOptions(o_, run.open(), run, state, folderUpfront);
        result_.sapPath = options.sapPath();
        if (!o_.printer)
            protocol = o_.pdf.empty() ? options.protocolPdfPath() : o_.pdf;

        // With a margin for file systems that keep coarse times.
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
        runWithProgress(run, options, yield);
        collectResult(run, printer, protocol, start);
    }
    void show(ExportForm, SharedState&) override {}
    void hide(ExportForm) override {}
    void unload(ExportForm) override {}

private:
    ByteSinkWrapper writer() { return writeErrorFrom_ > 0 ? writeError_.wrapper() : ByteSinkWrapper(); }

    // The printer the options name, or a PDF file named `protocol` once
    // the run begins, which `pairOf` puts in place with the SAP file.
    std::unique_ptr<QtPrintSurface> protocolSurface(const std::string& protocol, OutputPair& pairOf)
    {
        if (o_.printer) {
            // An unreachable print system, an unknown printer or one that
            // refuses jobs is found out before anything is written.
            return QtPrintSurface::printer(
                *o_.printer,
                [](const std::string& warning) { std::cerr << "zelsap export: Warnung: " << warning << '\n'; },
                draw());
        }
        // Beside the SAP file, whose folder and name the form knows once loaded.
        return QtPrintSurface::on(
            std::make_unique<PdfNamedAtBegin>([name = &protocol] { return *name; }, writer(), pairOf),
            draw());
    }

    void runWithProgress(ExportRun& run, const RunOptions& options, BatchYield& yield)
    {
        std::optional<ProgressDisplay> progress;
        if (o_.progress)
            yield.progress = &progress.emplace(std::cerr, ::isatty(STDERR_FILENO) == 1, yield.clock());
        run.run(options);
        yield.progress = nullptr;
    }

    // What the run did, once the surface is closed and its file written.
    void collectResult(const ExportRun& run, std::unique_ptr<QtPrintSurface>& printer, const std::string& protocol,
                       std::filesystem::file_time_type start)
    {
        result_.records = run.sapBalance().records;
        result_.sum = run.sapBalance().sum;
        result_.controlTotals = run.sapBalance().controlTotals;
        result_.outcome = run.outcome();
        result_.protocolFailed = printer->documentFailed();
        if (const auto job = printer->printJob())
            result_.printJob = job->description();
        result_.findings = run.checkFindings();
        result_.comparison = run.ledger().comparisonLine();
        printer.reset();
        std::error_code ec;
        // Only a protocol of this run counts; a discarded one leaves an
        // earlier file as it was. A stopped run kept its files beside.
        if (result_.outcome.art == RunOutcome::Art::Paused && !o_.trialRun) {
            result_.sapPath = result_.outcome.sapFile;
            result_.protocolPath = result_.outcome.protocolFile;
        } else if (!protocol.empty() && std::filesystem::exists(protocol, ec)
                   && std::filesystem::last_write_time(protocol, ec) >= start) {
            result_.protocolPath = protocol;
        }
    }

    Engine& engine_;
    const ExportOptions& o_;
    ExportResult& result_;
    std::int64_t writeErrorFrom_;
    WriteFaults writeError_;
};

} // namespace

ExportResult runBatchExport(const ExportOptions& o)
{
    ExportResult result;
    Engine engine;
    const std::vector<Variant> parameter = callParametersFor(o.db, o.statusMonth, o.workstation);

    BatchFormPort forms(engine, o, result);
    rdnZELSAP component(forms);
    strgC = 0;
    auto before = std::signal(SIGINT, onCtrlC);
    // A server that keeps the run waiting is left at once on Ctrl-C too.
    stopServerWaitsWhen([] { return strgC != 0; });
    try {
        if (o.form == ExportForm::frmBeSAP)
            component.BeSAP_Aufruf(parameter);
        else
            component.ZELSAP_Aufruf(parameter);
    } catch (...) {
        stopServerWaitsWhen({});
        std::signal(SIGINT, before);
        throw;
    }
    stopServerWaitsWhen({});
    std::signal(SIGINT, before);
    return result;
}

std::vector<Variant> callParametersFor(const std::string& db, const std::string& statusMonth,
                                         std::int32_t workstation)
{
    const ClientLocation client(db);
    if (const std::string why = client.whyNotThere(); !why.empty())
        throw RuntimeError(3024, why);
    Engine engine;
    {
        // A client database without password gets it before anything reads
        // it, the client record included, as the form's load would give it.
        SharedState state;
        RecordingErrorReporter unused;
        StderrMessageBox messages(false);
        ConnectionContext connection{state, engine, unused, messages, {}};
        DbOeffnenPruefen(connection, db);
    }
    {
        // A client from an older version is refused before anything reads or writes it.
        Database d = engine.openDatabase(db, false, true, connectWithKey(databasePassword()));
        const std::string gaps = missingClientColumnsText(missingClientColumns(d, false));
        if (!gaps.empty())
            throw RuntimeError(jet_error::ItemNotFound, gaps);
    }
    std::vector<Variant> parameter(CallParameterCount);
    parameter[0] = client.parameterName();
    parameter[2] = std::uint8_t{0};
    parameter[4] = std::string("Access 2000;");
    parameter[5] = statusMonth.empty() ? clientStatusMonth(engine, db) : statusMonthFromText(statusMonth);
    parameter[53] = workstation;
    return parameter;
}

BatchQtApplication::BatchQtApplication()
{
    // A batch run has no window; it must not fail for want of a display.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

BatchQtApplication::~BatchQtApplication() = default;

void printResult(const ExportResult& e, std::ostream& out)
{
    if (e.outcome.trialRun)
        out << "Probelauf: nichts geschrieben (SAP-Datei wäre " << sameLine(e.sapPath) << ")\n";
    else
        out << "SAP-Datei: " << sameLine(e.sapPath) << '\n';
    if (!e.protocolPath.empty())
        out << "Protokoll: " << sameLine(e.protocolPath) << '\n';
    if (!e.printJob.empty())
        out << "Protokoll: " << sameLine(e.printJob) << '\n';
    out << "Sätze: " << e.records << '\n';
    out << "Summe: " << Format(e.sum, "#,##0.00") << '\n';
    out << "Kontrollsummen:\n";
    for (const std::string& line : controlTotalsText(e.controlTotals))
        out << "  " << line << '\n';
    out << checkSummaryText(e.findings) << '\n';
    if (e.outcome.skippedRows > 0)
        out << skippedRowsText(e.outcome.skippedRows).substr(1) << '\n';
    if (!e.comparison.empty())
        out << e.comparison << '\n';
    for (const std::string& line : e.outcome.reportLines())
        out << line << '\n';
}

int exitStatus(const RunOutcome& outcome) { return outcome.exitStatus(); }

} // namespace zelsap::app
