// One export run: its checks, the object and unit steps and its end.
#include "export/export_run.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/letzter_monatstag.h"
#include "data/work_database.h"
#include "export/finding.h"
#include "export/plausibility_check.h"
#include "export/run_guards.h"
#include "export/selection_check.h"
#include "protocol/control_totals_page.h"

namespace zelsap {
namespace {

Date letzterTag(Date datum) { return LetzterMonatsTag(datum); }

} // namespace

const RunOutcome& ExportRun::run(const RunOptions& options)
{
    o_ = options;
    laufGestartet_ = false;
    durchFrageAngehalten_ = false;
    abbruchOffen_ = false;
    fieldAtFault_.reset();
    outcome_ = RunOutcome();
    r_.lauf.PlazierungZaehler = 30;
    r_.lauf.gGL = "GL";

    // The selection, and whether it finds any object, are checked before
    // the file is opened, so a typo never empties the file of an earlier run.
    SelectionCheck auswahl(o_, variante_, r_.lauf, u_.messages, u_.mwst, u_.state.gStatusMonat);
    fieldAtFault_ = auswahl.run();
    r_.fromNumber = auswahl.fromNumber();
    r_.toNumber = auswahl.toNumber();
    if (fieldAtFault_ || !ObjekteAbfragen() || !checkDataBeforeRun() || !AusgabenVorbereiten())
        return outcome_;
    startPlausibilityCheck();
    reporter_.beginRun(u_.singleRun);
    Procedure p(reporter_, ort("cmdOK_Click"));
    if (p.step([&] { sapFile_.oeffnen(o_.sapPath()); }))
        performRun();
    finishPlausibilityCheck();
    laufAbschliessen();
    return outcome_;
}

void ExportRun::refused()
{
    laufGestartet_ = false;
    fieldAtFault_.reset();
    outcome_ = RunOutcome();
}

void ExportRun::cancel()
{
    if (!u_.state.gLaeuft)
        return;
    // The unit under way is printed to its end before the run stops
    // (abbruchVollziehen): its records are in the file already, and the
    // protocol kept with them must show every one.
    u_.state.gAbbruch = true;
    abbruchOffen_ = true;
}

void ExportRun::laufAbschliessen()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    // A finished run puts its SAP file and protocol in place of the earlier
    // ones; one the user stopped keeps what it wrote beside them, under
    // names that cannot be mistaken; a failed one leaves the earlier files
    // as they were, and a trial run keeps only the protocol of a whole run.
    abgelegt_ = OutputPair::Placed();
    bool uebernommen = false;
    if (laufGestartet_ && !reporter_.stoppingError()) {
        if (!o_.trial)
            uebernommen = dateienUebernehmen();
        else if (!u_.state.gAbbruch)
            p.step([&] { abgelegt_.protocol = paar().commitProtocol(); });
    }
    determineOutcome();
    // Before the ledger has this run, and while a trial run's records are still there.
    using Art = RunOutcome::Art;
    ledger_.compare(outcome_.art == Art::Fertig || outcome_.art == Art::FertigMitAuslassungen, o_.sapPath(),
                    uebernommen ? sapFile_.pfad() : sapFile_.scratchPfad(), r_.sapExport->bilanz().stichtage);
    paar().dropProtocol();
    sapFile_.verwerfen();
    if (laufGestartet_ && !o_.trial) {
        writeLedger(uebernommen);
        determineOutcome(); // a ledger that could not be written counts as an error of the run
    }
    sperren_.clear();
    reporter_.endRun();
}

bool ExportRun::dateienUebernehmen()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    if (!p.step([&] { abgelegt_ = sapFile_.uebernehmen(paar(), u_.state.gAbbruch); }))
        return false;
    if (const auto fehler = abgelegt_.protocolFailure)
        p.step([&] { throw *fehler; });
    return true;
}

void ExportRun::writeLedger(bool dateiUebernommen)
{
    LedgerRun lauf;
    lauf.sapPath = o_.sapPath();
    if (outcome_.art == RunOutcome::Art::Angehalten) {
        lauf.keptSap = abgelegt_.sap;
        lauf.keptProtocol = abgelegt_.protocol;
    }
    lauf.failed = outcome_.art == RunOutcome::Art::Fehlgeschlagen;
    lauf.fileInPlace = dateiUebernommen;
    Procedure p(reporter_, ort("cmdOK_Click"));
    p.step([&] { lauf.workstation = u_.state.gAufrufParameter[53].asText(); });
    lauf.period = o_.period;
    lauf.periodFrom = r_.lauf.PeriodeVon;
    lauf.periodTo = r_.lauf.PeriodeBis;
    lauf.accounts = variante_.konten();
    lauf.fromNumber = r_.fromNumber;
    lauf.toNumber = r_.toNumber;
    lauf.balance = &r_.sapExport->bilanz();
    ledger_.write(lauf, [this]() -> const RunOutcome& {
        determineOutcome();
        return outcome_;
    });
}

void ExportRun::determineOutcome()
{
    using Art = RunOutcome::Art;
    const SapExport::Bilanz& bilanz = r_.sapExport->bilanz();
    outcome_.saetze = bilanz.saetze;
    outcome_.summe = bilanz.summe;
    outcome_.ausgelassen = bilanz.ausgelassen;
    outcome_.meldungen = reporter_.reportCount();
    outcome_.fehler = reporter_.reportedErrors();
    outcome_.durchFrage = durchFrageAngehalten_;
    if (const auto& fehler = reporter_.stoppingError()) {
        outcome_.art = Art::Fehlgeschlagen;
        outcome_.ursache = fehler->description();
        outcome_.saetze = 0;
        outcome_.summe = Currency();
    } else if (!laufGestartet_) {
        outcome_.art = Art::NichtGestartet;
    } else if (u_.state.gAbbruch) {
        outcome_.art = Art::Angehalten;
        outcome_.sapFile = abgelegt_.sap;
        outcome_.protokollDatei = abgelegt_.protocol;
    } else {
        const bool gemeldet = outcome_.meldungen > 0 || !outcome_.fehler.empty();
        outcome_.art = outcome_.ausgelassen > 0 || gemeldet ? Art::FertigMitAuslassungen : Art::Fertig;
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

bool ExportRun::ObjekteAbfragen()
{
    SharedState& s = u_.state;
    s.gAbbruch = false; // a cancel of an earlier run does not stop this one
    Procedure p(reporter_, ort("cmdOK_Click"));
    const bool abfrageOk = p.step([&] {
        r_.OO_Data.setRecordSource(std::string("SELECT ") + "ObjNummer," + "ObjTypus," + "ObjAnschrift," + "ObjPlz,"
                                + "ObjNationalitätSymb," + "ObjOrt," + "ObjNutzflSchlNr," + "ObjRdStatusDatum,"
                                + "ObjGueltigBisDatum, " + "ObjDaten.ObjUID, " + "ObjDaten.ObjReName, "
                                + "ObjDaten.ObjReStr, " + "ObjDaten.ObjRePost, " + "ObjDaten.ObjReOrt "
                                + "FROM ObjDaten" + " WHERE " + objektBedingung() + " AND ObjMonübKz <> 1 "
                                + "ORDER By ObjNummer");
        r_.OO_Data.refresh();
    });
    u_.yield.DoEvents();
    u_.display.normalPointer();
    const bool leer = !abfrageOk || r_.OO_Data.recordset().recordCount() == 0;
    if (!leer && !s.gAbbruch)
        return true;
    s.gObjEnde = true;
    if (leer) {
        u_.display.normalPointer();
        u_.messages.show("Keine Objekte zum Exportieren gefunden");
    }
    fieldAtFault_ = Steuerelement::inpVonObnr;
    return false;
}

void ExportRun::performRun()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, ort("cmdOK_Click"));
    // The VAT table reports through the run's reporter while the run lasts.
    const ScopedVatReporter vatReporter(u_.mwst, reporter_);
    // The shared Euro flag is also the stored setting the next run compares
    // its box with: a trial run, which stores nothing, gives it back.
    const FlagRestore euroZurueck(s.EuroAusweisen, o_.trial);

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
    laufGestartet_ = true;
    if (!openWorkTables())
        return;
    VerarbeitungStart();
    p.step([&] { u_.printer.setCurrentY((r_.lauf.gSeitenLimit + Currency::fromUnits(1)).toDouble()); });
    objektSchleife();
    abbruchVollziehen();
    if (!s.gAbbruch)
        finishObjects();
    abbruchVollziehen();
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
    r_.lauf.BeZaehler = r_.lauf.ObjZaehler = r_.lauf.GedruckteBeZaehler = 0;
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

void ExportRun::finishObjects()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    if (r_.lauf.BeZaehler == 0 && r_.lauf.ObjZaehler == 0)
        u_.messages.show("Mit dieser Auswahl keine Bestandseinheiten für Zinsliste gefunden");
    if (u_.state.KontrollsummenDrucken && !reporter_.stoppingError()) {
        // A page of its own, continuing neither the units nor the totals.
        r_.lauf.objSummenLaufen = r_.lauf.beZeilenLaufen = false;
        p.step([&] { controlTotalsPage(*rahmen_, r_.sapExport->bilanz().controlTotals); });
    }
    // The records are on the disk before the protocol is handed on.
    p.step([&] { sapFile_.sichern(); });
    if (!u_.state.gAbbruch)
        VerarbeitungEnde();
}

void ExportRun::objektSchleife()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, ort("cmdOK_Click"));
    Recordset& oo = r_.OO_Data.recordset();
    s.gObjEnde = false;
    p.step([&] { oo.moveFirst(); });
    while (!s.gObjEnde) {
        ObjVerarbeitung();
        // Only once the object is done, so that its units and totals read
        // the rows as a trial does; a trial writes nothing.
        if (!o_.trial)
            r_.sammlung->MwstKorrekturenSchreiben(ort("ObjVerarbeitung"));
        if (s.gAbbruch)
            break;
        p.step([&] { oo.moveNext(); });
        u_.yield.DoEvents();
        if (oo.eof()) {
            s.gObjEnde = true;
            if (r_.lauf.BeZaehler > 0 && !s.gAbbruch) {
                p.step([&] { oo.moveLast(); });
                p.step([&] { inhalt_->GesamtSelect(); });
            }
        }
    }
}

bool ExportRun::objektStatusFrage(const std::string& objStatus, const std::string& eingabe, Date eingabeDatum,
                                  const std::string& hinweis, Steuerelement fokus)
{
    const std::string text = "Objekt-Nr: " + r_.lauf.ObjNrText + "\n" + objStatus + "\n" + "eingegebenes \"" + eingabe
        + "\"  " + Format(eingabeDatum, "mm.yy") + "\n\n" + hinweis + "\n\n" + "Abbrechen ... \"JA\" klicken" + "\n"
        + "Nicht Abbrechen ... \"NEIN\" klicken";
    if (u_.messages.show(text, MsgButtons::YesNo, MsgIcon::None, "Hinweis") != MsgResult::Yes)
        return false;
    fieldAtFault_ = fokus;
    u_.state.gObjEnde = true;
    u_.state.gAbbruch = true;
    durchFrageAngehalten_ = true;
    AbgebrochenVermerken();
    VerarbeitungEnde();
    return true;
}

void ExportRun::ObjVerarbeitung()
{
    Procedure p(reporter_, ort("ObjVerarbeitung"));
    Recordset& oo = r_.OO_Data.recordset();
    p.step([&] { r_.lauf.ObjNrText = Format(static_cast<long long>(oo.field("ObjNummer").asLong()), "00000"); });
    Date objStatus;
    p.step([&] { objStatus = oo.field("ObjRdStatusDatum").asDate(); });
    if (!objectPeriod(p, objStatus))
        return;
    u_.display.position(r_.lauf.ObjNrText, "");

    r_.lauf.ObjBeZaehler = 0;
    // The previous object's totals are over: its continuation note must not
    // head this object's first page.
    r_.lauf.objSummenLaufen = false;
    r_.lauf.summen.mwstNichtAusgewiesen = Currency();
    p.step([&] { rahmen_->ObjektBeginnen(); });
    p.step([&] { r_.sammlung->PostenSummenVorbereiten(); });

    if (!p.step([&] {
            r_.BE_Data.setRecordSource(unitsOfObjectSql(o_.period, r_.lauf.ObjNrText, o_.fromUnit, o_.toUnit,
                                                     kontenEinheitenBedingung()));
            r_.BE_Data.refresh();
        }))
        return;
    Recordset& be = r_.BE_Data.recordset();
    if (be.recordCount() > 0) {
        ++r_.lauf.ObjZaehler;
        // A confirmed cancel stops at the next unit.
        while (!be.eof() && !u_.state.gAbbruch) {
            BeVerarbeitung();
            if (!p.step([&] { be.moveNext(); }))
                break;
            u_.yield.DoEvents();
        }
    }
    if (!u_.state.gAbbruch && r_.lauf.ObjBeZaehler > 0) {
        r_.lauf.objSummenVerarb = true;
        p.step([&] { inhalt_->ObjektSummenBildenAlleBe(); });
        r_.lauf.objSummenVerarb = false;
    }
}

bool ExportRun::objectPeriod(Procedure& p, Date objStatus)
{
    r_.lauf.modus = o_.period;
    if (o_.period == PeriodenOption::Standard) {
        r_.lauf.ObjStatusDatum = objStatus;
        r_.lauf.PeriodeVon = objStatus;
        p.step([&] { r_.lauf.PeriodeBis = letzterTag(objStatus); });
        return true;
    }
    if (r_.lauf.PeriodeVon > objStatus
        && objektStatusFrage("Objekt-Status-MM.JJ:  " + Format(objStatus, "mm.yy"), r_.lauf.AuswahlText,
                             r_.lauf.PeriodeVon, "Hinweis: AuswahlPeriode ist größer dem Objekt-Monatsstatus.",
                             Steuerelement::inpAuswPeriode))
        return false;
    if (o_.period == PeriodenOption::Periodenauswahl && r_.lauf.PeriodeBis > letzterTag(objStatus)
        && objektStatusFrage("Objekt-Status MM.JJ:  " + Format(objStatus, "mm.yy"), "Auswahl bis MM.JJ:",
                             r_.lauf.PeriodeBis, "Hinweis: Auswahl bis Periode ist größer dem Objekt-Monatsstatus.",
                             Steuerelement::inpAuswPeriodeBis))
        return false;
    return true;
}

void ExportRun::BeVerarbeitung()
{
    Procedure p(reporter_, ort("BeVerarbeitung"));
    Recordset& be = r_.BE_Data.recordset();
    p.step([&] { r_.lauf.BeNrText = Format(static_cast<long long>(be.field("BeBeNr").asLong()), "0000"); });
    p.step([&] { r_.lauf.BnNrText = Format(static_cast<long long>(be.field("BeAktuellBnNr").asLong()), "00"); });
    p.step([&] {
        const long beNr = std::stol(r_.lauf.BeNrText);
        r_.lauf.gDruckUnterdrueckt = beNr < r_.lauf.VonBeNr || beNr > r_.lauf.BisBeNr;
    });
    p.step([&] {
        const Variant mwst = be.field("BnMwstProzent");
        r_.lauf.BeMwst = Currency();
        u_.mwst.BeMwst = r_.lauf.BeMwst;
        try {
            r_.lauf.BeMwst = mwst.isNull() ? Currency() : mwst.asCurrency();
        } catch (const RuntimeError&) {
            throw findingError(betragUngueltigText("Objekt " + r_.lauf.ObjNrText + ", Einheit " + r_.lauf.BeNrText + ": ",
                                                   "BnMwstProzent", mwst));
        }
        u_.mwst.BeMwst = r_.lauf.BeMwst;
    });
    u_.display.position(r_.lauf.ObjNrText, r_.lauf.BeNrText);
    p.step([&] { r_.lauf.BeMwstText = Format(r_.lauf.BeMwst, "00"); });
    p.step([&] {
        const Variant name = be.field("BnName");
        r_.lauf.BnNameText = name.isNull() ? std::string() : RTrim(name.asText());
    });
    p.step([&] { inhalt_->BeZinslistendruck(); });
    // After a confirmed cancel nothing is printed any more.
    if (!u_.state.gAbbruch)
        r_.lauf.gDruckUnterdrueckt = false;
}

} // namespace zelsap
