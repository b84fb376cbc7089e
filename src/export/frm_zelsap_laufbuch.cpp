// The ledger entry of a run that wrote a SAP file: what payroll needs to
// know which file was sent when, and to compare it with the next one.
#include "export/frm_zelsap.h"

#include "values/regional_settings.h"
#include "payroll/laufbuch.h"
#include "payroll/sap_datei_lesen.h"
#include "payroll/sha256.h"

#include <filesystem>

namespace zelsap {
namespace {

LaufEnde laufEnde(const LaufAusgang& ausgang, bool durchFrage)
{
    switch (ausgang.art) {
    case LaufAusgang::Art::Fertig: return LaufEnde::Beendet;
    case LaufAusgang::Art::FertigMitAuslassungen: return LaufEnde::Unvollstaendig;
    case LaufAusgang::Art::Angehalten: return durchFrage ? LaufEnde::Angehalten : LaufEnde::Abgebrochen;
    case LaufAusgang::Art::NichtGestartet:
    case LaufAusgang::Art::Fehlgeschlagen: break;
    }
    return LaufEnde::Fehlgeschlagen;
}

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

std::string FrmZelsap::laufbuchSapPfad() const
{
    return std::filesystem::absolute(AusgabePfad + txt_dateiname).lexically_normal().string();
}

void FrmZelsap::mitLetztemLaufVergleichen(const std::string& dateiDesLaufs)
{
    laufVergleich_.reset();
    laufVergleichZeile_.clear();
    using Art = LaufAusgang::Art;
    if (ausgang_.art != Art::Fertig && ausgang_.art != Art::FertigMitAuslassungen)
        return;
    // Only a hint for the clerk: what cannot be compared is said, and the
    // run stands as it ended.
    try {
        const std::string sapPfad = laufbuchSapPfad();
        const std::string& trenner = RegionalSettings::current().decimalSeparator;
        const std::set<Date>& stichtage = sapExport_->bilanz().stichtage;
        const GeleseneSapDatei dieser =
            sapDateiLesen(dateiDesLaufs, std::vector<Date>(stichtage.begin(), stichtage.end()), trenner);
        laufVergleich_ = zelsap::mitLetztemLaufVergleichen(laufbuchPfadFuer(sapPfad), sapPfad, dieser.saetze, trenner);
        if (laufVergleich_)
            laufVergleichZeile_ = vergleichZeile(*laufVergleich_);
    } catch (const RuntimeError& e) {
        laufVergleichZeile_ = "Gegenüber dem letzten Lauf: kein Vergleich möglich (" + e.description() + ")";
    }
}

void FrmZelsap::laufbuchSchreiben(bool dateiUebernommen)
{
    Procedure p(melder_, ort("cmdOK_Click"));
    const auto absolut = [](const std::string& pfad) {
        return std::filesystem::absolute(pfad).lexically_normal().string();
    };
    // A stopped run names the files it kept beside the earlier ones.
    const bool beiseite = ausgang_.art == LaufAusgang::Art::Angehalten && !abgelegt_.sap.empty();
    const std::string sapPfad = beiseite ? absolut(abgelegt_.sap) : laufbuchSapPfad();
    const std::string buch = laufbuchPfadFuer(sapPfad);
    const bool fehlgeschlagen = ausgang_.art == LaufAusgang::Art::Fehlgeschlagen;
    const SapExport::Bilanz& bilanz = sapExport_->bilanz();

    LaufbuchEintrag e;
    e.zeit = laufbuchZeitJetzt();
    p.step([&] { e.arbeitsplatz = u_.state.gAufrufParameter[53].asText(); });
    e.benutzer = anmeldename();
    e.modus = modusText(periodenAuswahl);
    if (periodenAuswahl != PeriodenOption::Standard) {
        e.periodeVon = lauf_.PeriodeVon;
        e.periodeBis = lauf_.PeriodeBis;
    }
    e.bereichArt = variante_.konten() ? "Konten" : "Objekte";
    e.bereichVon = trimmedVonObnr_;
    e.bereichBis = trimmedBisObnr_;
    e.datei = sapPfad;
    if (beiseite && !abgelegt_.protocol.empty())
        e.protokoll = absolut(abgelegt_.protocol);
    e.saetze = ausgang_.saetze;
    e.summe = ausgang_.summe;
    if (!fehlgeschlagen) {
        e.kontrollsummen = bilanz.kontrollsummen;
        e.stichtage.assign(bilanz.stichtage.begin(), bilanz.stichtage.end());
    }
    e.ende = laufEnde(ausgang_, durchFrageAngehalten_);
    e.fehler = melder_.gemeldet();
    // The SAP file is in place by now: an error of the ledger is reported as
    // an error of the run, never as one that undoes it.
    if (dateiUebernommen
        && p.step([&] { withoutStoppingRun([&] { e.sha256 = sha256Datei(sapPfad).value_or(""); }); })
        && !e.sha256.empty())
        p.step([&] { withoutStoppingRun([&] { dateiArchivieren(sapPfad, buch, e.sha256); }); });
    p.step([&] { withoutStoppingRun([&] { laufbuchAnhaengen(buch, e); }); });
}

} // namespace zelsap
