#pragma once
// Changes the header of a copy of an Access file the way Jet writes it, for
// tests: the obfuscated part is unmasked, edited and masked again. Written
// from the published header layout, independently of the import's reader.
#include <functional>
#include <string>

namespace zelsap::test {

// Calls `edit` with the unmasked header page (0x300 bytes) of the file at
// `path` and writes it back masked.
void editJetHeader(const std::string& path, const std::function<void(unsigned char* page, bool jet3)>& edit);

// Writes a database password into the header: Jet 3 as bytes (Windows-1252,
// here ASCII), Jet 4 as UTF-16LE masked with the creation date.
void writeJetPassword(const std::string& path, const std::string& asciiPassword);

// Sets the header's code page (Jet 3 text is stored in it).
void writeJetCodePage(const std::string& path, unsigned codePage);

} // namespace zelsap::test
