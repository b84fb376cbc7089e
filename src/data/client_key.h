#pragma once
// The key of the client database, from where the office keeps it: a key
// file (the command's --key-file, else the setting ZELSAP_DB_KEY_FILE),
// else the setting ZELSAP_DB_PASSWORD, else the component's constant. The
// key is never shown, logged or written anywhere; only its source is named.
#include "values/runtime_error.h"

#include <string>

namespace zelsap {

struct ClientKey {
    std::string key;
    // Where it came from, as messages name it: "Schlüsseldatei /pfad",
    // "ZELSAP_DB_PASSWORD" or "eingebauter Schlüssel".
    std::string source;
};

// The key in the order above. A key file that is refused (see readKeyFile)
// is an error, never a reason to fall back to a weaker source.
ClientKey clientKey();

// The database password of the component: clientKey().key.
std::string databasePassword();

// The key file a command was given (--key-file); it comes before the
// setting ZELSAP_DB_KEY_FILE for the rest of the process. Empty: none.
void setKeyFile(const std::string& path);

// The first line of a key file. Refused (error 3031, naming the path and,
// where it is the reason, the mode in octal) unless it is a regular file,
// not a symbolic link, owned by this user, with no permission for group or
// others, and its first line is not empty. Every byte of that line (less
// its line end) is the key; a key the engine would take as a raw key
// (x'…' with 64 or 96 hex digits) is refused.
ClientKey readKeyFile(const std::string& path);

// The error of a client database that the key does not open: names the
// database and the key's source (found by comparing with the configured
// sources), never the key. A file whose salt is damaged looks the same,
// so the text says both.
RuntimeError wrongKeyError(const std::string& path, const std::string& key);

} // namespace zelsap
