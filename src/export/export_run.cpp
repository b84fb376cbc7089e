// One export run: its checks, its preparation and its end.
#include "export/export_run.h"

#include "component/shared_state.h"
#include "data/work_database.h"
#include "export/background_check.h"
#include "export/plausibility_check.h"
#include "export/run_guards.h"
#include "export/selection_check.h"
#include "files/output_lock.h"

namespace zelsap {

const RunOutcome& ExportRun::run(const RunOptions& options)
{
    o_ = options;
    runStarted_ = false;
    loop_.beginRun();
    fieldAtFault_.reset();
    outcome_ = RunOutcome();
    r_.run.PlazierungZaehler = 30;
    r_.run.gGL = "GL";

    // The selection, and whether it finds any object, are checked before
    // the file is opened, so a typo never empties the file of an earlier run.
    SelectionCheck selection(o_, variant_, r_.run, u_.messages, u_.vat, u_.state.gStatusMonat);
    fieldAtFault_ = selection.run();
    r_.fromNumber = selection.fromNumber();
    r_.toNumber = selection.toNumber();
    if (!fieldAtFault_ && !loop_.QueryObjects())
        fieldAtFault_ = Control::inpVonObnr; // no object in the range
    if (fieldAtFault_ || !checkDataBeforeRun() || !PrepareOutputs())
        return outcome_;
    startPlausibilityCheck();
    reporter_.beginRun(u_.singleRun);
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    if (p.step([&] { sapFile_.open(o_.sapPath()); }))
        performRun();
    // An object-status question answered "Ja" points at the period it asked about.
    fieldAtFault_ = loop_.questionField();
    finishPlausibilityCheck();
    finishRun();
    return outcome_;
}

void ExportRun::refused()
{
    runStarted_ = false;
    fieldAtFault_.reset();
    outcome_ = RunOutcome();
}

void ExportRun::cancel() { loop_.cancel(); }

bool ExportRun::running() const { return u_.state.gLaeuft; }

void ExportRun::finishRun()
{
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    // A finished run puts its SAP file and protocol in place of the earlier
    // ones; one the user stopped keeps what it wrote beside them, under
    // names that cannot be mistaken; a failed one leaves the earlier files
    // as they were, and a trial run keeps only the protocol of a whole run.
    stored_ = OutputPair::Placed();
    bool taken = false;
    if (runStarted_ && !reporter_.stoppingError()) {
        if (!o_.trial)
            taken = placeFiles();
        else if (!u_.state.gAbbruch)
            p.step([&] { stored_.protocol = pairOf().commitProtocol(); });
    }
    determineOutcome();
    // Before the ledger has this run, and while a trial run's records are still there.
    using Art = RunOutcome::Art;
    ledger_.compare(outcome_.art == Art::Done || outcome_.art == Art::DoneWithOmissions, o_.sapPath(),
                    taken ? sapFile_.path() : sapFile_.scratchPath(), r_.sapExport->balance().keyDates);
    pairOf().dropProtocol();
    sapFile_.discard();
    if (runStarted_ && !o_.trial) {
        writeLedger(taken);
        determineOutcome(); // a ledger that could not be written counts as an error of the run
    }
    locks_.clear();
    reporter_.endRun();
}

bool ExportRun::placeFiles()
{
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    if (!p.step([&] { stored_ = sapFile_.commit(pairOf(), u_.state.gAbbruch); }))
        return false;
    if (const auto error = stored_.protocolFailure)
        p.step([&] { throw *error; });
    return true;
}

void ExportRun::writeLedger(bool fileTaken)
{
    LedgerRun run;
    run.sapPath = o_.sapPath();
    if (outcome_.art == RunOutcome::Art::Paused) {
        run.keptSap = stored_.sap;
        run.keptProtocol = stored_.protocol;
    }
    run.failed = outcome_.art == RunOutcome::Art::Failed;
    run.fileInPlace = fileTaken;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    p.step([&] { run.workstation = u_.state.gAufrufParameter[53].asText(); });
    run.period = o_.period;
    run.periodFrom = r_.run.PeriodeVon;
    run.periodTo = r_.run.PeriodeBis;
    run.accounts = variant_.accounts();
    run.fromNumber = r_.fromNumber;
    run.toNumber = r_.toNumber;
    run.balance = &r_.sapExport->balance();
    ledger_.write(run, [this]() -> const RunOutcome& {
        determineOutcome();
        return outcome_;
    });
}

void ExportRun::determineOutcome()
{
    using Art = RunOutcome::Art;
    const SapExport::Balance& balance = r_.sapExport->balance();
    outcome_.records = balance.records;
    outcome_.sum = balance.sum;
    outcome_.omitted = balance.omitted;
    outcome_.messages = reporter_.reportCount();
    outcome_.error = reporter_.reportedErrors();
    outcome_.byQuestion = loop_.questionField().has_value();
    if (const auto& error = reporter_.stoppingError()) {
        outcome_.art = Art::Failed;
        outcome_.cause = error->description();
        outcome_.records = 0;
        outcome_.sum = Currency();
    } else if (!runStarted_) {
        outcome_.art = Art::NotStarted;
    } else if (u_.state.gAbbruch) {
        outcome_.art = Art::Paused;
        outcome_.sapFile = stored_.sap;
        outcome_.protocolFile = stored_.protocol;
    } else {
        const bool reported = outcome_.messages > 0 || !outcome_.error.empty();
        outcome_.art = outcome_.omitted > 0 || reported ? Art::DoneWithOmissions : Art::Done;
    }
    outcome_.trialRun = o_.trial;
}

void ExportRun::startPlausibilityCheck()
{
    checkFindings_ = 0;
    check_.reset();
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    p.step([&] {
        const CheckSelection selection = checkSelection();
        try {
            check_ = std::make_unique<BackgroundCheck>(r_.clientDatabase(), selection);
        } catch (const std::exception&) {
            // Without a connection or a thread of its own the check runs
            // before the run, on the run's connection.
            checkFindings_ = static_cast<std::int64_t>(plausibilityCheck(r_.clientDatabase(), selection).findings.size());
        }
    });
}

void ExportRun::finishPlausibilityCheck()
{
    if (!check_)
        return;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    p.step([&] { checkFindings_ = check_->findings(); });
    check_.reset();
}

void ExportRun::performRun()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    // The VAT table reports through the run's reporter while the run lasts.
    const ScopedVatReporter vatReporter(u_.vat, reporter_);
    // The shared Euro flag is also the stored setting the next run compares
    // its box with: a trial run, which stores nothing, gives it back.
    const FlagRestore euroBack(s.EuroAusweisen, o_.trial);

    resetRunCounters();
    settings_.storeForRun(o_, variant_.location("cmdOK_Click"));
    s.EuroAusweisen = o_.euro == 1;
    r_.euro.EuroAusweisen = s.EuroAusweisen;
    r_.separateBlocks = o_.separateBlocks == 1 ? 1 : 0;
    r_.emptyFixedTerm = o_.emptyFixedTerm == 1 ? 1 : 0;

    p.step([&] {
        Recordset& ma = r_.MA_Data.recordset();
        ma.moveFirst();
        r_.run.AllgStatusDatum = ma.field("MandMonStatusDatum").asDate();
    });

    if (reporter_.stoppingError())
        return;
    runStarted_ = true;
    if (!openWorkTables())
        return;
    loop_.process();
    r_.collection->endRun();
    p.step([&] { closeAndRemoveWorkDatabase(workDb_); });
    s.gLaeuft = false;
}

void ExportRun::resetRunCounters()
{
    r_.run.totals = ProtocolTotals();
    u_.display.position("", "");
    r_.run.gPrintSuppressed = false;
    u_.state.gAbbruch = false;
    r_.run.gHeadingRunning = false;
    r_.run.UnitCounter = r_.run.ObjZaehler = r_.run.PrintedUnitCounter = 0;
    r_.run.gPagesNo = 0;
    u_.display.printedUnits(0);
    r_.sapExport->beginRun();
}

bool ExportRun::openWorkTables()
{
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    // Without its work database the run cannot go on.
    p.step([&] {
        try {
            workDb_ = openWorkDatabase(u_.engine, u_.state.gWorkDbPfad);
        } catch (RuntimeError& e) {
            e.markStopsRun();
            throw;
        }
    });
    if (!reporter_.stoppingError())
        r_.collection->ZliTabelleAnlegen(workDb_);
    if (!reporter_.stoppingError())
        return true;
    r_.collection->endRun();
    closeAndRemoveWorkDatabase(workDb_);
    return false;
}

} // namespace zelsap
