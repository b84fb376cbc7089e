// The ledger entry of a run that wrote a SAP file: what payroll needs to
// know which file was sent when, and to compare it with the next one.
#include "export/frm_zelsap.h"

#include "payroll/laufbuch.h"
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

// The SAP file is in place by now: an error of the ledger is reported as an
// error of the run, never as one that undoes it.
template <typename Schritt>
void ohneAbbruch(Schritt schritt)
{
    try {
        schritt();
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(), e.description());
    }
}

} // namespace

void FrmZelsap::laufbuchSchreiben(bool dateiUebernommen)
{
    Procedure p(melder_, ort("cmdOK_Click"));
    const auto absolut = [](const std::string& pfad) {
        return std::filesystem::absolute(pfad).lexically_normal().string();
    };
    // A stopped run names the files it kept beside the earlier ones.
    const bool beiseite = ausgang_.art == LaufAusgang::Art::Angehalten && !abgelegt_.sap.empty();
    const std::string sapPfad = absolut(beiseite ? abgelegt_.sap : AusgabePfad + txt_dateiname);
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
    if (dateiUebernommen && p.step([&] { ohneAbbruch([&] { e.sha256 = sha256Datei(sapPfad).value_or(""); }); })
        && !e.sha256.empty())
        p.step([&] { ohneAbbruch([&] { dateiArchivieren(sapPfad, buch, e.sha256); }); });
    p.step([&] { ohneAbbruch([&] { laufbuchAnhaengen(buch, e); }); });
}

} // namespace zelsap
