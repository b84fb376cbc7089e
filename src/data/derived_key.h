#pragma once
// SQLCipher turns a passphrase into the key of one file with PBKDF2 over
// the file's salt: tens of thousands of hash rounds on every open. A run
// opens the client database several times with one passphrase, so the key
// derived for a salt is kept in this process's memory (never written
// anywhere) and handed to SQLCipher as a raw key on the next open.
// Internal to the data layer.
#include <array>
#include <string>

namespace zelsap {

// The raw key text ("x'…'", as sqlite3_key takes it) of the encrypted file
// at `path` under `passphrase`, derived on the first call for the file's
// salt and taken from memory after that. Empty when the file has no salt
// to derive with (missing, too short, or a database without encryption):
// the caller then keys with the passphrase itself. The caller wipes the
// text once SQLCipher has it.
std::string rawKeyFor(const std::string& path, const std::string& passphrase);

// The same key as bytes, for checking the file's pages (cipher_pages.h);
// false when there is none (as rawKeyFor's empty text). The caller wipes it.
using DerivedKey = std::array<unsigned char, 32>;
bool derivedKeyBytes(const std::string& path, const std::string& passphrase, DerivedKey& key);

// Drops what was derived for the file's current salt under `passphrase`
// (a raw key that did not open it is not trusted again).
void forgetRawKey(const std::string& path, const std::string& passphrase);

} // namespace zelsap
