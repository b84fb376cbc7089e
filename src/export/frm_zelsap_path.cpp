// The path button of frmBeSAP: the user names the folder the SAP file is
// written into; a changed folder is kept in setting 350.
#include "export/frm_zelsap.h"

#include "export/output_folder.h"
#include "ui/input_box.h"
#include "values/field_text.h"

namespace zelsap {
namespace {

constexpr const char* PathQuestion =
    "genaue Pfad-Spezifikation für die SAP-Ausgabe-Datei auf der Festplatte, Drive,Pfad (ohne Datei-Kurznamen):"
    "\n\n"
    "Achtung: Verzeichnis nur ändern wenn Ihnen die RD-Dateienzusammenhänge bekannt sind !";

} // namespace

void FrmZelsap::cmd_pfad_Click()
{
    if (!variant_.accounts())
        return;
    const std::string answer = u_.inputBox ? Trim(u_.inputBox->ask(PathQuestion, "Pfad-Spezifikation", AusgabePfad))
                                              : std::string();
    // An empty answer, or the input box cancelled, keeps the folder.
    if (!answer.empty()) {
        AusgabePfad = namedOutputFolder(answer, run_.reporter(), u_.messages);
        // Compared with what is stored now, so that a folder changed and
        // changed back is stored again.
        if (!sameFolder(AusgabePfad, run_.settings().storedFolder()))
            run_.settings().store(350, AusgabePfad, variant_.location("cmd_pfad_Click"));
    }
    txt_dateiname_Change();
}

} // namespace zelsap
