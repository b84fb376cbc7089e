#pragma once
// --key-file PATH, the option of every command that opens or writes a
// client database file: its key comes from that file instead of the
// settings (ZELSAP_DB_KEY_FILE, ZELSAP_DB_PASSWORD) or the built-in key.
#include <CLI/CLI.hpp>

#include <string>

namespace zelsap::app {

// Adds the option; `what` says which client database the key is for.
void keyFileOption(CLI::App& command, const std::string& what);

// Whether the key of a client database file can be had; a key file that is
// refused is reported on standard error under the command's name. A
// database on a server needs no key.
bool clientKeyUsable(const std::string& command, const std::string& database);

} // namespace zelsap::app
