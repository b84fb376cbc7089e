// The folder a clerk names for the SAP file, on frmBeSAP's path button or
// on the command line.
#include "export/output_folder.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t PathAccessError = 75;

// Probes the folder by opening the file "Test.dat" in it for reading: true
// when the folder exists (the file need not), false when it does not. Any
// other failure is an error. Never waits: a FIFO of that name would hold
// the open until someone writes to it.
bool folderPresent(const std::string& folder)
{
    const std::string file = folder + "Test.dat";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    const int error = errno;
    struct stat st {};
    if (error == ENOENT)
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (error == ENOTDIR)
        return false;
    throw RuntimeError(PathAccessError,
                       "Fehler beim Zugriff auf Pfad/Datei: " + file + " (" + std::strerror(error) + ")");
}

// Letters compared without regard to case: ASCII and the Latin-1 letters
// (Ä, Ö, Ü, É ...), which is what a folder name of a clerk holds.
std::string lowerCase(std::string text)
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

std::string namedOutputFolder(const std::string& answer, ErrorReporter& errors, MessageBoxPort& messages)
{
    const std::string folder = answer.back() == '/' ? answer : answer + '/';
    // The folder stands even when it is missing; the user is told.
    Procedure probe(errors, "rdnÜberwAusgabe, in cmdPfadSpez_Click");
    probe.step([&] {
        if (!folderPresent(folder))
            messages.show("Pfad nicht gefunden");
    });
    return folder;
}

bool sameFolder(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

} // namespace zelsap
