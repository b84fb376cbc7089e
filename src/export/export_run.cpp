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
    r_.lauf.PlazierungZaehler = 30;
    r_.lauf.gGL = "GL";

    // The selection, and whether it finds any object, are checked before
    // the file is opened, so a typo never empties the file of an earlier run.
    SelectionCheck auswahl(o_, variant_, r_.lauf, u_.messages, u_.mwst, u_.state.gStatusMonat);
    fieldAtFault_ = auswahl.run();
    r_.fromNumber = auswahl.fromNumber();
    r_.toNumber = auswahl.toNumber();
    if (!fieldAtFault_ && !loop_.QueryObjects())
        fieldAtFault_ = Control::inpVonObnr; // no object in the range
    if (fieldAtFault_ || !checkDataBeforeRun() || !PrepareOutputs())
        return outcome_;
    startPlausibilityCheck();
    reporter_.beginRun(u_.singleRun);
    Procedure p(reporter_, ort("cmdOK_Click"));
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
    Procedure p(reporter_, ort("cmdOK_Click"));
    // A finished run puts its SAP file and protocol in place of the earlier
    // ones; one the user stopped keeps what it wrote beside them, under
    // names that cannot be mistaken; a failed one leaves the earlier files
    // as they were, and a trial run keeps only the protocol of a whole run.
    stored_ = OutputPair::Placed();
    bool uebernommen = false;
    if (runStarted_ && !reporter_.stoppingError()) {
        if (!o_.trial)
            uebernommen = takeFiles();
        else if (!u_.state.gAbbruch)
            p.step([&] { stored_.protocol = pairOf().commitProtocol(); });
    }
    determineOutcome();
    // Before the ledger has this run, and while a trial run's records are still there.
    using Art = RunOutcome::Art;
    ledger_.compare(outcome_.art == Art::Done || outcome_.art == Art::DoneWithOmissions, o_.sapPath(),
                    uebernommen ? sapFile_.pfad() : sapFile_.scratchPath(), r_.sapExport->balance().stichtage);
    pairOf().dropProtocol();
    sapFile_.discard();
    if (runStarted_ && !o_.trial) {
        writeLedger(uebernommen);
        determineOutcome(); // a ledger that could not be written counts as an error of the run
    }
    lock_.clear();
    reporter_.endRun();
}

bool ExportRun::takeFiles()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    if (!p.step([&] { stored_ = sapFile_.commit(pairOf(), u_.state.gAbbruch); }))
        return false;
    if (const auto fehler = stored_.protocolFailure)
        p.step([&] { throw *fehler; });
    return true;
}

void ExportRun::writeLedger(bool dateiUebernommen)
{
    LedgerRun lauf;
    lauf.sapPath = o_.sapPath();
    if (outcome_.art == RunOutcome::Art::Paused) {
        lauf.keptSap = stored_.sap;
        lauf.keptProtocol = stored_.protocol;
    }
    lauf.failed = outcome_.art == RunOutcome::Art::Failed;
    lauf.fileInPlace = dateiUebernommen;
    Procedure p(reporter_, ort("cmdOK_Click"));
    p.step([&] { lauf.workstation = u_.state.gAufrufParameter[53].asText(); });
    lauf.period = o_.period;
    lauf.periodFrom = r_.lauf.PeriodeVon;
    lauf.periodTo = r_.lauf.PeriodeBis;
    lauf.accounts = variant_.accounts();
    lauf.fromNumber = r_.fromNumber;
    lauf.toNumber = r_.toNumber;
    lauf.balance = &r_.sapExport->balance();
    ledger_.write(lauf, [this]() -> const RunOutcome& {
        determineOutcome();
        return outcome_;
    });
}

void ExportRun::determineOutcome()
{
    using Art = RunOutcome::Art;
    const SapExport::Balance& balance = r_.sapExport->balance();
    outcome_.saetze = balance.saetze;
    outcome_.summe = balance.summe;
    outcome_.ausgelassen = balance.ausgelassen;
    outcome_.meldungen = reporter_.reportCount();
    outcome_.fehler = reporter_.reportedErrors();
    outcome_.durchFrage = loop_.questionField().has_value();
    if (const auto& fehler = reporter_.stoppingError()) {
        outcome_.art = Art::Failed;
        outcome_.ursache = fehler->description();
        outcome_.saetze = 0;
        outcome_.summe = Currency();
    } else if (!runStarted_) {
        outcome_.art = Art::NotStarted;
    } else if (u_.state.gAbbruch) {
        outcome_.art = Art::Paused;
        outcome_.sapFile = stored_.sap;
        outcome_.protokollDatei = stored_.protocol;
    } else {
        const bool gemeldet = outcome_.meldungen > 0 || !outcome_.fehler.empty();
        outcome_.art = outcome_.ausgelassen > 0 || gemeldet ? Art::DoneWithOmissions : Art::Done;
    }
    outcome_.probelauf = o_.trial;
}

void ExportRun::startPlausibilityCheck()
{
    checkFindings_ = 0;
    check_.reset();
    Procedure p(reporter_, ort("cmdOK_Click"));
    p.step([&] {
        const CheckSelection auswahl = checkSelection();
        try {
            check_ = std::make_unique<BackgroundCheck>(r_.clientDatabase(), auswahl);
        } catch (const std::exception&) {
            // Without a connection or a thread of its own the check runs
            // before the run, on the run's connection.
            checkFindings_ = static_cast<std::int64_t>(plausibilityCheck(r_.clientDatabase(), auswahl).findings.size());
        }
    });
}

void ExportRun::finishPlausibilityCheck()
{
    if (!check_)
        return;
    Procedure p(reporter_, ort("cmdOK_Click"));
    p.step([&] { checkFindings_ = check_->findings(); });
    check_.reset();
}

void ExportRun::performRun()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, ort("cmdOK_Click"));
    // The VAT table reports through the run's reporter while the run lasts.
    const ScopedVatReporter vatReporter(u_.mwst, reporter_);
    // The shared Euro flag is also the stored setting the next run compares
    // its box with: a trial run, which stores nothing, gives it back.
    const FlagRestore euroBack(s.EuroAusweisen, o_.trial);

    resetRunCounters();
    settings_.storeForRun(o_, ort("cmdOK_Click"));
    s.EuroAusweisen = o_.euro == 1;
    r_.euro.EuroAusweisen = s.EuroAusweisen;
    r_.separateBlocks = o_.separateBlocks == 1 ? 1 : 0;
    r_.emptyFixedTerm = o_.emptyFixedTerm == 1 ? 1 : 0;

    p.step([&] {
        Recordset& ma = r_.MA_Data.recordset();
        ma.moveFirst();
        r_.lauf.AllgStatusDatum = ma.field("MandMonStatusDatum").asDate();
    });

    if (reporter_.stoppingError())
        return;
    runStarted_ = true;
    if (!openWorkTables())
        return;
    loop_.process();
    r_.sammlung->endRun();
    p.step([&] { closeAndRemoveWorkDatabase(workDb_); });
    s.gLaeuft = false;
}

void ExportRun::resetRunCounters()
{
    r_.lauf.summen = ProtocolTotals();
    u_.display.position("", "");
    r_.lauf.gDruckUnterdrueckt = false;
    u_.state.gAbbruch = false;
    r_.lauf.gUeberschriftLaeuft = false;
    r_.lauf.UnitCounter = r_.lauf.ObjZaehler = r_.lauf.PrintedUnitCounter = 0;
    r_.lauf.gSeitenNr = 0;
    u_.display.printedUnits(0);
    r_.sapExport->beginRun();
}

bool ExportRun::openWorkTables()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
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
        r_.sammlung->ZliTabelleAnlegen(workDb_);
    if (!reporter_.stoppingError())
        return true;
    r_.sammlung->endRun();
    closeAndRemoveWorkDatabase(workDb_);
    return false;
}

} // namespace zelsap
