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
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    std::vector<NamedFile> outputs{{o_.sapPath(), "Die SAP-Datei"}};
    if (const std::string protocol = u_.printer.outputFile(); !protocol.empty())
        outputs.push_back({protocol, "Das Protokoll"});
    const std::string ledger = ledgerPathFor(o_.sapPath());
    std::string error = checkOutputs(
        outputs, {{u_.state.gDbName, "die Mandantendatenbank"}, {u_.state.gWorkDbPfad, "die Arbeitsdatenbank"},
                   {ledger, "das Laufbuch"}});
    // A run that could not record itself would replace the SAP file unrecorded.
    if (error.empty() && !o_.trial)
        error = checkLedger(ledger);
    if (!error.empty()) {
        p.step([&] { throw RuntimeError(PathAccessError, error); });
        return false;
    }

    LockHolder halter = LockHolder::ofThisProcess({});
    p.step([&] { halter.workstation = u_.state.gAufrufParameter[53].asText(); });
    locks_.clear();
    std::vector<std::string> leftovers;
    for (const NamedFile& a : outputs) {
        const std::string target = resolvedOutputPath(a.path);
        OutputLock lock;
        std::string heldFrom;
        bool free = false;
        if (!p.step([&] { free = lock.tryLock(target, halter, heldFrom); }))
            break;
        if (!free) {
            p.step([&] {
                throw RuntimeError(InUsage, a.name + " " + a.path + " wird gerade von einem anderen Export geschrieben: "
                                                    + (heldFrom.empty() ? "einem anderen Arbeitsplatz" : heldFrom)
                                                    + ". Bitte warten, bis dieser Export beendet ist.");
            });
            break;
        }
        locks_.push_back(std::move(lock));
        for (std::string& rest : removeStaleScratchFiles(target))
            leftovers.push_back(std::move(rest));
    }
    // A run that died may have left whole files: the clerk learns that they are gone.
    if (!leftovers.empty()) {
        std::string names;
        for (const std::string& rest : leftovers)
            names += (names.empty() ? "" : ", ") + rest;
        u_.messages.show("Dateien eines unterbrochenen Laufs entfernt: " + names, MsgButtons::OK, MsgIcon::Exclamation,
                         "SAP Export");
    }
    if (locks_.size() == outputs.size())
        return true;
    locks_.clear();
    return false;
}

} // namespace zelsap
