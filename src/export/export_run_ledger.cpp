// The ledger entry of a run that wrote a SAP file: what payroll needs to
// know which file was sent when, and to compare it with the next one.
#include "export/export_run.h"

#include "values/regional_settings.h"
#include "payroll/ledger.h"
#include "payroll/sap_file_reader.h"
#include "files/sha256.h"

#include <filesystem>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zelsap {
namespace {

const char* modusText(PeriodenOption modus)
{
    switch (modus) {
    case PeriodenOption::Standard: return "Standard";
    case PeriodenOption::Monatsauswahl: return "Monat";
    case PeriodenOption::Periodenauswahl: return "Periode";
    }
    return "";
}

} // namespace

std::string ExportRun::ledgerSapPath() const
{
    return std::filesystem::absolute(o_.sapPath()).lexically_normal().string();
}

void ExportRun::mitLetztemLaufVergleichen(const std::string& dateiDesLaufs)
{
    laufVergleich_.reset();
    laufVergleichZeile_.clear();
    using Art = RunOutcome::Art;
    if (outcome_.art != Art::Fertig && outcome_.art != Art::FertigMitAuslassungen)
        return;
    // The run's pages are drawn and freed by now; what the C library keeps
    // of them goes back before the two files' tables are built, so the peak
    // of a large run is the run's or the comparison's, not both.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // Only a hint for the clerk: what cannot be compared is said, and the
    // run stands as it ended.
    try {
        const std::string sapPfad = ledgerSapPath();
        const std::string& trenner = RegionalSettings::current().decimalSeparator;
        const std::set<Date>& stichtage = r_.sapExport->bilanz().stichtage;
        laufVergleich_ = zelsap::mitLetztemLaufVergleichen(ledgerPathFor(sapPfad), sapPfad, dateiDesLaufs,
                                                           std::vector<Date>(stichtage.begin(), stichtage.end()), trenner);
        if (laufVergleich_)
            laufVergleichZeile_ = vergleichZeile(*laufVergleich_);
    } catch (const RuntimeError& e) {
        laufVergleichZeile_ = "Gegenüber dem letzten Lauf: kein Vergleich möglich (" + e.description() + ")";
    }
}

void ExportRun::writeLedger(bool dateiUebernommen)
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    const auto absolut = [](const std::string& pfad) {
        return std::filesystem::absolute(pfad).lexically_normal().string();
    };
    // A stopped run names the files it kept beside the earlier ones.
    const bool beiseite = outcome_.art == RunOutcome::Art::Angehalten && !abgelegt_.sap.empty();
    const std::string sapPfad = beiseite ? absolut(abgelegt_.sap) : ledgerSapPath();
    const std::string buch = ledgerPathFor(sapPfad);
    const bool fehlgeschlagen = outcome_.art == RunOutcome::Art::Fehlgeschlagen;
    const SapExport::Bilanz& bilanz = r_.sapExport->bilanz();

    LedgerEntry e;
    e.zeit = ledgerTimeNow();
    p.step([&] { e.arbeitsplatz = u_.state.gAufrufParameter[53].asText(); });
    e.benutzer = anmeldename();
    e.modus = modusText(o_.period);
    if (o_.period != PeriodenOption::Standard) {
        e.periodeVon = r_.lauf.PeriodeVon;
        e.periodeBis = r_.lauf.PeriodeBis;
    }
    e.bereichArt = variante_.konten() ? "Konten" : "Objekte";
    e.bereichVon = r_.fromNumber;
    e.bereichBis = r_.toNumber;
    e.datei = sapPfad;
    if (beiseite && !abgelegt_.protocol.empty())
        e.protokoll = absolut(abgelegt_.protocol);
    e.saetze = outcome_.saetze;
    e.summe = outcome_.summe;
    if (!fehlgeschlagen) {
        e.controlTotals = bilanz.controlTotals;
        e.stichtage.assign(bilanz.stichtage.begin(), bilanz.stichtage.end());
    }
    // The SAP file is in place by now: an error of the ledger is reported as
    // an error of the run, never as one that undoes it.
    if (dateiUebernommen
        && p.step([&] { withoutStoppingRun([&] { e.sha256 = sha256Datei(sapPfad).value_or(""); }); })
        && !e.sha256.empty())
        p.step([&] { withoutStoppingRun([&] { dateiArchivieren(sapPfad, buch, e.sha256); }); });
    // The entry tells the run as it ended, a copy that failed included.
    determineOutcome();
    e.ende = outcome_.ledgerEnd();
    e.fehler = outcome_.fehler;
    p.step([&] { withoutStoppingRun([&] { appendToLedger(buch, e); }); });
}

} // namespace zelsap
