/*
 * Unmasks, edits and remasks the first header page of an Access file in place. Both setters go
 * through editJetHeader, which hands their lambda the plain page and whether it is Jet 3.
 */
#include "support/jet_header_edit.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zelsap::test {

namespace {

// RC4 over `data` with Jet's header key 0x6B39DAC7 (little-endian bytes).
void rc4(unsigned char* data, std::size_t length)
{
    const unsigned char key[] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    // Each call schedules from the same key, so every call yields the same keystream and applying
    // rc4 twice restores the bytes.
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i & 3]) & 255;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 255];
    }
}

} // namespace

void editJetHeader(const std::string& path, const std::function<void(unsigned char* page, bool jet3)>& edit)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<unsigned char> page(0x300);
    file.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size()));
    // With no file, or fewer than 0x300 readable bytes, this throws before anything is written.
    if (!file)
        throw std::runtime_error("kein Access-Kopf: " + path);
    const bool jet3 = page[0x14] == 0;
    // The unmasking and the remasking must cover the same length, 126 bytes from 0x18 for Jet 3,
    // else 128.
    const std::size_t masked = jet3 ? 126 : 128;
    rc4(page.data() + 0x18, masked);
    edit(page.data(), jet3);
    // The same keystream masks again what the first call unmasked; bytes the edit left alone come
    // back unchanged.
    rc4(page.data() + 0x18, masked);
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
}

void writeJetPassword(const std::string& path, const std::string& asciiPassword)
{
    editJetHeader(path, [&](unsigned char* page, bool jet3) {
        unsigned char* field = page + 0x42;
        if (jet3) {
            std::memset(field, 0, 20);
            std::memcpy(field, asciiPassword.data(), asciiPassword.size());
            return;
        }
        double created = 0;
        std::memcpy(&created, page + 0x72, sizeof created);
        // The double's whole part, taken as 32 bits. Its four bytes, low first, mask the 40 bytes
        // in turn: byte 5, the high half of character 2, is 0 XOR byte 1 of days.
        const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(created));
        for (std::size_t i = 0; i < 40; ++i) {
            const std::size_t character = i / 2;
            const unsigned char byte =
                (i % 2 == 0 && character < asciiPassword.size()) ? static_cast<unsigned char>(asciiPassword[character]) : 0;
            field[i] = static_cast<unsigned char>(byte ^ ((days >> (8 * (i % 4))) & 0xff));
        }
    });
}

void writeJetCodePage(const std::string& path, unsigned codePage)
{
    editJetHeader(path, [&](unsigned char* page, bool) {
        // Little-endian: 1252 (0x04E4) puts 0xE4 at 0x3c and 0x04 at 0x3d.
        page[0x3c] = static_cast<unsigned char>(codePage & 0xff);
        page[0x3d] = static_cast<unsigned char>(codePage >> 8);
    });
}

} // namespace zelsap::test
