#pragma once
// SHA-256 of a file (OpenSSL libcrypto), as lower-case hex: what the ledger
// records of each SAP file, so that a file changed since its run is known.
#include <optional>
#include <string>

namespace zelsap {

// The hash of the file at `path`; nullopt when it does not exist. Throws a
// RuntimeError 75 when it exists but cannot be read or is no regular file.
std::optional<std::string> sha256File(const std::string& path);

std::string sha256Text(const std::string& bytes);

} // namespace zelsap
