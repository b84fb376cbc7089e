#pragma once
// The header page of an Access file: format, code page, page-encryption key
// and the database password. Jet obfuscates part of the header with a fixed
// RC4 key; Jet 4 and later also mask the password with the file's creation
// date. libmdb does not check a password at all, so the import does it here
// before it reads anything else.
#include <cstdint>
#include <optional>
#include <string>

namespace zelsap {

enum class JetVersion { Jet3, Jet4, Ace };

struct JetHeader {
    JetVersion version = JetVersion::Jet3;
    std::uint16_t codePage = 0;
    std::uint32_t pageKey = 0; // non-zero: RC4-encrypted pages
    // Office 2007 and later encryption, which libmdb cannot read.
    bool officeEncryption = false;
    // The stored password as bytes: Jet 3 in the code page, Jet 4 UTF-16LE;
    // trailing zeros cut off. Empty: no password.
    std::string password;
};

// Reads and decodes the header; ImportError when the file is not an Access
// database or cannot be read.
JetHeader readJetHeader(const std::string& path);

enum class PasswordCheck { Open, Matches, Missing, Wrong };

// Compares a password given by the user (UTF-8; none, or empty, when not
// given) with the file's.
PasswordCheck checkPassword(const JetHeader& header, const std::optional<std::string>& given);

} // namespace zelsap
