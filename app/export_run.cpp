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
    const char* schritt = std::getenv("ZELSAP_TEST_PROGRESS_STEP_MS");
    if (!schritt || !*schritt)
        return [] { return ProgressDisplay::Clock::now(); };
    const std::chrono::milliseconds step(std::strtoll(schritt, nullptr, 10));
    return [jetzt = ProgressDisplay::Clock::now(), step]() mutable { return jetzt += step; };
}

// The run's yields: Ctrl-C cancels the run as the cancel button answered
// "Ja" would, and the progress is shown now and then.
class BatchYield : public RunYieldPort {
public:
    ExportRun* run = nullptr;
    ProgressDisplay* progress = nullptr;
    ProgressClock uhr = progressClock();
    void DoEvents() override
    {
        if (strgC && run) {
            strgC = 0;
            run->cancel();
        }
        if (!progress || !run)
            return;
        const auto jetzt = uhr();
        if (progress->due(jetzt)) {
            // Only a display: whatever it cannot read now must not reach the
            // run's error report; the next yield shows it again.
            try {
                progress->present(run->progress(), jetzt);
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
    const auto punkt = text.find('.');
    try {
        if (punkt == 2 && text.size() == 7) {
            const int monat = std::stoi(text.substr(0, 2));
            const int jahr = std::stoi(text.substr(3));
            if (monat >= 1 && monat <= 12 && jahr >= 1900)
                return Date::serial(jahr, monat, 1);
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
    const char* direkt = std::getenv("ZELSAP_TEST_DIRECT_DRAWING");
    return direkt && std::string(direkt) == "1" ? QtPrintSurface::Drawing::Direct : QtPrintSurface::Drawing::OwnThread;
}

class BatchFormPort : public FormPort {
public:
    BatchFormPort(Engine& engine, const ExportOptions& o, ExportResult& ergebnis)
        : engine_(engine), o_(o), result_(ergebnis), writeErrorFrom_(writeErrorFrom()),
          writeError_(writeErrorFrom_) {}

    void showModal(ExportForm formular, SharedState& state) override
    {
        StderrMessageBox messages(o_.antwortJa);
        SiblingRegistry siblings;
        registerStreamErrorMessageProgram(siblings, std::cerr);
        ErrorProgramReporter errors(state.gFehlerOrt, state.gProgrammName, siblings, messages);
        MwstTabelle mwst(errors, messages);
        mwst.setLaden(vatLoaderFor(engine_, state.gDbName, databasePassword()));
        SilentRunDisplay display;
        BatchYield yield;
        QtFontList fonts;

        std::string protokoll; // outlives the surface that names its file by it
        OutputPair pairOf;       // outlives the surface that hands its file over to it
        std::unique_ptr<QtPrintSurface> drucker = protocolSurface(protokoll, pairOf);
        const bool ordnerVorab = presetOutputFolder(o_, formular, state);
        // Reports name the program as the form's initialisation names it.
        state.gFehlerOrt = formVariant(formular).program();
        ExportRun run(RunPorts{
            .state = state,
            .engine = engine_,
            .mwst = mwst,
            .errors = errors,
            .messages = messages,
            .yield = yield,
            .printer = *drucker,
            .fonts = fonts,
            .display = display,
            .form = formular,
            .sapWriter = schreiber(),
            .outputPair = &pairOf,
            .singleRun = true,
        });
        yield.run = &run;
        const RunOptions options = exportRunOptions(o_, run.open(), run, state, ordnerVorab);
        result_.sapPfad = options.sapPath();
        if (!o_.drucker)
            protokoll = o_.pdf.empty() ? options.protocolPdfPath() : o_.pdf;

        // With a margin for file systems that keep coarse times.
        const auto beginn = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
        runWithProgress(run, options, yield);
        collectResult(run, drucker, protokoll, beginn);
    }
    void show(ExportForm, SharedState&) override {}
    void hide(ExportForm) override {}
    void unload(ExportForm) override {}

private:
    ByteSinkWrapper schreiber() { return writeErrorFrom_ > 0 ? writeError_.wrapper() : ByteSinkWrapper(); }

    // The printer the options name, or a PDF file named `protokoll` once
    // the run begins, which `pairOf` puts in place with the SAP file.
    std::unique_ptr<QtPrintSurface> protocolSurface(const std::string& protokoll, OutputPair& pairOf)
    {
        if (o_.drucker) {
            // An unreachable print system, an unknown printer or one that
            // refuses jobs is found out before anything is written.
            return QtPrintSurface::printer(
                *o_.drucker,
                [](const std::string& warnung) { std::cerr << "zelsap export: Warnung: " << warnung << '\n'; },
                draw());
        }
        // Beside the SAP file, whose folder and name the form knows once loaded.
        return QtPrintSurface::on(
            std::make_unique<PdfNamedAtBegin>([name = &protokoll] { return *name; }, schreiber(), pairOf),
            draw());
    }

    void runWithProgress(ExportRun& run, const RunOptions& options, BatchYield& yield)
    {
        std::optional<ProgressDisplay> progress;
        if (o_.progress)
            yield.progress = &progress.emplace(std::cerr, ::isatty(STDERR_FILENO) == 1, yield.uhr());
        run.run(options);
        yield.progress = nullptr;
    }

    // What the run did, once the surface is closed and its file written.
    void collectResult(const ExportRun& run, std::unique_ptr<QtPrintSurface>& drucker, const std::string& protokoll,
                       std::filesystem::file_time_type beginn)
    {
        result_.saetze = run.sapBalance().saetze;
        result_.summe = run.sapBalance().summe;
        result_.controlTotals = run.sapBalance().controlTotals;
        result_.outcome = run.outcome();
        result_.protokollFehlgeschlagen = drucker->documentFailed();
        if (const auto auftrag = drucker->printJob())
            result_.druckAuftrag = auftrag->description();
        result_.findings = run.checkFindings();
        result_.vergleich = run.ledger().comparisonLine();
        drucker.reset();
        std::error_code ec;
        // Only a protocol of this run counts; a discarded one leaves an
        // earlier file as it was. A stopped run kept its files beside.
        if (result_.outcome.art == RunOutcome::Art::Paused && !o_.probelauf) {
            result_.sapPfad = result_.outcome.sapFile;
            result_.protokollPfad = result_.outcome.protokollDatei;
        } else if (!protokoll.empty() && std::filesystem::exists(protokoll, ec)
                   && std::filesystem::last_write_time(protokoll, ec) >= beginn) {
            result_.protokollPfad = protokoll;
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
    ExportResult ergebnis;
    Engine engine;
    const std::vector<Variant> parameter = callParametersFor(o.db, o.statusMonat, o.arbeitsplatz);

    BatchFormPort formen(engine, o, ergebnis);
    rdnZELSAP komponente(formen);
    strgC = 0;
    auto vorher = std::signal(SIGINT, onCtrlC);
    // A server that keeps the run waiting is left at once on Ctrl-C too.
    stopServerWaitsWhen([] { return strgC != 0; });
    try {
        if (o.formular == ExportForm::frmBeSAP)
            komponente.BeSAP_Aufruf(parameter);
        else
            komponente.ZELSAP_Aufruf(parameter);
    } catch (...) {
        stopServerWaitsWhen({});
        std::signal(SIGINT, vorher);
        throw;
    }
    stopServerWaitsWhen({});
    std::signal(SIGINT, vorher);
    return ergebnis;
}

std::vector<Variant> callParametersFor(const std::string& db, const std::string& statusMonat,
                                         std::int32_t arbeitsplatz)
{
    const ClientLocation client(db);
    if (const std::string why = client.whyNotThere(); !why.empty())
        throw RuntimeError(3024, why);
    Engine engine;
    {
        // A client database without password gets it before anything reads
        // it, the client record included, as the form's load would give it.
        SharedState state;
        RecordingErrorReporter ungenutzt;
        StderrMessageBox messages(false);
        ConnectionContext verbindung{state, engine, ungenutzt, messages, {}};
        DbOeffnenPruefen(verbindung, db);
    }
    {
        // A client from an older version is refused before anything reads or writes it.
        Database d = engine.openDatabase(db, false, true, connectWithKey(databasePassword()));
        const std::string luecken = missingClientColumnsText(missingClientColumns(d, false));
        if (!luecken.empty())
            throw RuntimeError(jet_error::ItemNotFound, luecken);
    }
    std::vector<Variant> parameter(CallParameterCount);
    parameter[0] = client.parameterName();
    parameter[2] = std::uint8_t{0};
    parameter[4] = std::string("Access 2000;");
    parameter[5] = statusMonat.empty() ? clientStatusMonth(engine, db) : statusMonthFromText(statusMonat);
    parameter[53] = arbeitsplatz;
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
    if (e.outcome.probelauf)
        out << "Probelauf: nichts geschrieben (SAP-Datei wäre " << sameLine(e.sapPfad) << ")\n";
    else
        out << "SAP-Datei: " << sameLine(e.sapPfad) << '\n';
    if (!e.protokollPfad.empty())
        out << "Protokoll: " << sameLine(e.protokollPfad) << '\n';
    if (!e.druckAuftrag.empty())
        out << "Protokoll: " << sameLine(e.druckAuftrag) << '\n';
    out << "Sätze: " << e.saetze << '\n';
    out << "Summe: " << Format(e.summe, "#,##0.00") << '\n';
    out << "Kontrollsummen:\n";
    for (const std::string& zeile : controlTotalsText(e.controlTotals))
        out << "  " << zeile << '\n';
    out << checkSummaryText(e.findings) << '\n';
    if (e.outcome.skippedRows > 0)
        out << skippedRowsText(e.outcome.skippedRows).substr(1) << '\n';
    if (!e.vergleich.empty())
        out << e.vergleich << '\n';
    for (const std::string& zeile : e.outcome.reportLines())
        out << zeile << '\n';
}

int exitStatus(const RunOutcome& outcome) { return outcome.exitStatus(); }

} // namespace zelsap::app
