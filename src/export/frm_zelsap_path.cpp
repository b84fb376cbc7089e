// The path button of frmBeSAP: the user names the folder the SAP file is
// written into; a changed folder is kept in setting 350.
#include "export/frm_zelsap.h"

#include "common/field_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr const char* PfadFrage =
    "genaue Pfad-Spezifikation für die SAP-Ausgabe-Datei auf der Festplatte, Drive,Pfad (ohne Datei-Kurznamen):"
    "\n\n"
    "Achtung: Verzeichnis nur ändern wenn Ihnen die RD-Dateienzusammenhänge bekannt sind !";

constexpr std::int32_t PfadZugriffsfehler = 75;

// Probes the folder by opening the file "Test.dat" in it for reading: true
// when the folder exists (the file need not), false when it does not. Any
// other failure is an error.
bool ordnerVorhanden(const std::string& ordner)
{
    const std::string datei = ordner + "Test.dat";
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    const int fehler = errno;
    struct stat st {};
    if (fehler == ENOENT)
        return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (fehler == ENOTDIR)
        return false;
    throw RuntimeError(PfadZugriffsfehler,
                       "Fehler beim Zugriff auf Pfad/Datei: " + datei + " (" + std::strerror(fehler) + ")");
}

// Letters compared without regard to case: ASCII and the Latin-1 letters
// (Ä, Ö, Ü, É ...), which is what a folder name of a clerk holds.
std::string kleinGeschrieben(std::string text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            text[i] = static_cast<char>(c + 0x20);
        } else if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                text[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return text;
}

} // namespace

void FrmZelsap::cmd_pfad_Click()
{
    if (!variante_.konten())
        return;
    Procedure p(reporter_, ort("cmd_pfad_Click"));
    const std::string antwort = u_.eingabeBox ? Trim(u_.eingabeBox->ask(PfadFrage, "Pfad-Spezifikation", AusgabePfad))
                                              : std::string();
    // An empty answer, or the input box cancelled, keeps the folder.
    if (!antwort.empty()) {
        AusgabePfad = antwort.back() == '/' ? antwort : antwort + '/';
        // The folder stands even when it is missing; the user is told.
        Procedure probe(reporter_, "rdnÜberwAusgabe, in cmdPfadSpez_Click");
        probe.step([&] {
            if (!ordnerVorhanden(AusgabePfad))
                u_.messages.show("Pfad nicht gefunden");
        });
        // Compared with what is stored now, so that a folder changed and
        // changed back is stored again.
        if (kleinGeschrieben(AusgabePfad) == kleinGeschrieben(pfadGespeichert_))
            vorgemerkt_.erase(350);
        else if (u_.einLauf)
            einstellungVormerken(350, AusgabePfad);
        else if (p.step([&] { EinstellungSetzen(AEData, 350, AusgabePfad); }))
            pfadGespeichert_ = AusgabePfad;
    }
    txt_dateiname_Change();
}

} // namespace zelsap
