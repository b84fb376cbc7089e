/*
 * Finds the key of the client database in a fixed order: a key file given by the command, else the
 * file named by ZELSAP_DB_KEY_FILE, else ZELSAP_DB_PASSWORD, else the built-in constant. A key
 * file is opened without following a link and checked on the open descriptor for type, owner and
 * mode. Only its first line is kept, and the read buffer is wiped. A key in raw-key form is
 * refused whether it comes from a file or from the setting. wrongKeyError asks clientKey again so
 * that it can name where a failing key came from without showing the key.
 */
#include "data/client_key.h"

#include "data/jet_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelsap {

namespace {

constexpr const char* BuiltInKey = "wandertasche5";
// Only this much of a key file is read, so a first line longer than 64 KiB is cut to this length.
constexpr std::size_t KeyFileLimit = 64 * 1024;

std::string& commandKeyFile()
{
    // Process-wide and empty until setKeyFile is called; empty means no key file was given by the
    // command.
    static std::string path;
    return path;
}

std::string setting(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both read as "", so both count as not set.
    return value ? value : "";
}

std::string fileSource(const std::string& path) { return "Schlüsseldatei " + path; }

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw RuntimeError(jet_error::NotAValidPassword, "Schlüsseldatei " + path + " abgelehnt: " + why);
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Checked on the open file itself, so that nothing can be put in its place
// between the check and the read.
void checkKeyFile(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        refuse(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        refuse(path, "keine gewöhnliche Datei");
    if (st.st_uid != ::geteuid())
        refuse(path, "sie gehört nicht dem Benutzer, der zelsap startet (Besitzer " + std::to_string(st.st_uid) +
                         ", Modus " + octal(st.st_mode) + ")");
    // Any group or other permission bit refuses the file: 0640 leaves 040 and is refused, while
    // 0600 passes.
    if ((st.st_mode & 077) != 0)
        refuse(path, "Modus " + octal(st.st_mode) + ", nur ihr Besitzer darf sie lesen (chmod 600 " + path + ")");
}

// The engine takes a key of the form x'…' with 64 or 96 hex digits as the
// raw key itself, not as a passphrase: such a key would open a client
// differently from how its bytes say. It is refused, never passed on.
bool takenAsRawKey(const std::string& key)
{
    // 67 is x, a quote, 64 digits and the closing quote, and 99 is the same with 96 digits. Only
    // the length and the first two characters are tested.
    return (key.size() == 67 || key.size() == 99) && (key[0] == 'x' || key[0] == 'X') && key[1] == '\'';
}

constexpr const char* RawKeyRefusal =
    "der Schlüssel hat die Form x'…' eines Rohschlüssels, den die Datenbank anders nähme, als er geschrieben ist";

std::string firstLine(int fd, const std::string& path)
{
    std::string text(KeyFileLimit, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(path, std::strerror(errno));
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    // Without a newline, find gives npos and the whole text read is the key. For "abc\r\nrest",
    // end is 3 once the \r is dropped.
    std::size_t end = std::min(text.find('\n'), filled);
    if (end > 0 && text[end - 1] == '\r')
        --end;
    std::string key = text.substr(0, end);
    // The rest of the file is no business of ours: not kept in memory either.
    ::explicit_bzero(text.data(), text.size());
    if (key.empty())
        refuse(path, "die erste Zeile ist leer");
    if (takenAsRawKey(key)) {
        ::explicit_bzero(key.data(), key.size());
        refuse(path, RawKeyRefusal);
    }
    return key;
}

} // namespace

void setKeyFile(const std::string& path) { commandKeyFile() = path; }

ClientKey readKeyFile(const std::string& path)
{
    // O_NOFOLLOW makes a link fail with ELOOP, which is reported as a link. O_NONBLOCK keeps a
    // FIFO from blocking the open; checkKeyFile then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        refuse(path, error == ELOOP ? "ein symbolischer Verweis, keine Datei" : std::strerror(error));
    }
    // The descriptor is closed on success and on every refusal, and the error is thrown again.
    try {
        checkKeyFile(fd, path);
        ClientKey key{firstLine(fd, path), fileSource(path)};
        ::close(fd);
        return key;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

ClientKey clientKey()
{
    std::string file = commandKeyFile();
    if (file.empty())
        file = setting("ZELSAP_DB_KEY_FILE");
    // Once a file is named, a refusal throws rather than falling back to the setting or the
    // constant.
    if (!file.empty())
        return readKeyFile(file);
    if (const std::string password = setting("ZELSAP_DB_PASSWORD"); !password.empty()) {
        if (takenAsRawKey(password))
            throw RuntimeError(jet_error::NotAValidPassword,
                               std::string("Einstellung ZELSAP_DB_PASSWORD abgelehnt: ") + RawKeyRefusal);
        return {password, "ZELSAP_DB_PASSWORD"};
    }
    return {BuiltInKey, "eingebauter Schlüssel"};
}

std::string databasePassword() { return clientKey().key; }

RuntimeError wrongKeyError(const std::string& path, const std::string& key)
{
    std::string source = "der übergebene Schlüssel";
    // clientKey can throw for a refused key file; the source then stays the generic wording.
    try {
        if (const ClientKey configured = clientKey(); configured.key == key)
            source = configured.source;
        else if (key == BuiltInKey)
            source = "eingebauter Schlüssel";
    } catch (const RuntimeError&) {
    }
    return RuntimeError(jet_error::NotAValidPassword,
                        "Der Schlüssel passt nicht zu dieser Mandantendatenbank, oder ihr Anfang ist beschädigt (was "
                        "von beidem, lässt sich an der Datei nicht unterscheiden): " + path + " (Schlüssel: " + source + ")");
}

} // namespace zelsap
