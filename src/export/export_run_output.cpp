// The output files of a run: checked and locked before anything is
// written, released when the run has put them in place.
#include "export/output_check.h"
#include "export/export_run.h"

#include "component/shared_state.h"
#include "files/output_lock.h"
#include "files/scratch_file.h"
#include "payroll/ledger.h"
#include "protocol/print_surface.h"
#include "ui/message_box.h"

#include <filesystem>

#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t PathAccessError = 75; // "Fehler beim Zugriff auf Pfad/Datei"
constexpr std::int32_t InUsage = 70;        // "Zugriff verweigert"

} // namespace

bool ExportRun::PrepareOutputs()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    std::vector<NamedFile> ausgaben{{o_.sapPath(), "Die SAP-Datei"}};
    if (const std::string protokoll = u_.printer.outputFile(); !protokoll.empty())
        ausgaben.push_back({protokoll, "Das Protokoll"});
    const std::string ledger = ledgerPathFor(o_.sapPath());
    std::string fehler = checkOutputs(
        ausgaben, {{u_.state.gDbName, "die Mandantendatenbank"}, {u_.state.gWorkDbPfad, "die Arbeitsdatenbank"},
                   {ledger, "das Laufbuch"}});
    // A run that could not record itself would replace the SAP file unrecorded.
    if (fehler.empty() && !o_.trial)
        fehler = checkLedger(ledger);
    if (!fehler.empty()) {
        p.step([&] { throw RuntimeError(PathAccessError, fehler); });
        return false;
    }

    LockHolder halter = LockHolder::ofThisProcess({});
    p.step([&] { halter.workstation = u_.state.gAufrufParameter[53].asText(); });
    lock_.clear();
    std::vector<std::string> reste;
    for (const NamedFile& a : ausgaben) {
        const std::string ziel = resolvedOutputPath(a.pfad);
        OutputLock sperre;
        std::string gehaltenVon;
        bool frei = false;
        if (!p.step([&] { frei = sperre.tryLock(ziel, halter, gehaltenVon); }))
            break;
        if (!frei) {
            p.step([&] {
                throw RuntimeError(InUsage, a.name + " " + a.pfad + " wird gerade von einem anderen Export geschrieben: "
                                                    + (gehaltenVon.empty() ? "einem anderen Arbeitsplatz" : gehaltenVon)
                                                    + ". Bitte warten, bis dieser Export beendet ist.");
            });
            break;
        }
        lock_.push_back(std::move(sperre));
        for (std::string& rest : removeStaleScratchFiles(ziel))
            reste.push_back(std::move(rest));
    }
    // A run that died may have left whole files: the clerk learns that they are gone.
    if (!reste.empty()) {
        std::string namen;
        for (const std::string& rest : reste)
            namen += (namen.empty() ? "" : ", ") + rest;
        u_.messages.show("Dateien eines unterbrochenen Laufs entfernt: " + namen, MsgButtons::OK, MsgIcon::Exclamation,
                         "SAP Export");
    }
    if (lock_.size() == ausgaben.size())
        return true;
    lock_.clear();
    return false;
}

} // namespace zelsap
