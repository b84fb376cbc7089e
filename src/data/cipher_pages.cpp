#include "data/cipher_pages.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace zelsap {

namespace {

// The page format of SQLCipher 3 as Debian 12 ships it (its defaults,
// which the component never changes). SQLCipher 4 changes all of these.
constexpr std::size_t PageSize = 1024;
constexpr std::size_t SaltSize = 16;   // the file's first bytes, not encrypted
constexpr std::size_t IvSize = 16;
constexpr std::size_t MacSize = 20;    // HMAC-SHA1
constexpr std::size_t Reserve = 48;    // IV and MAC, rounded up to the AES block
constexpr int KeyIterations = 64000;   // PBKDF2-HMAC-SHA1 of the key
constexpr int MacKeyIterations = 2;
constexpr unsigned char MacSaltMask = 0x3a;
constexpr std::size_t PagesTried = 64; // enough to pass over a damaged stretch

using Key = std::array<unsigned char, 32>;

bool derive(const void* secret, std::size_t size, const unsigned char* salt, int iterations, Key& out)
{
    return PKCS5_PBKDF2_HMAC_SHA1(static_cast<const char*>(secret), static_cast<int>(size), salt,
                                  static_cast<int>(SaltSize), iterations, static_cast<int>(out.size()),
                                  out.data()) == 1;
}

// HMAC-SHA1 of pages under one key, its inner and outer states made once:
// a whole file is thousands of pages, and keying each anew costs more than
// hashing it.
class PageMac {
public:
    explicit PageMac(const Key& macKey)
    {
        unsigned char inner[64], outer[64];
        for (std::size_t i = 0; i < 64; ++i) {
            const unsigned char k = i < macKey.size() ? macKey[i] : 0;
            inner[i] = k ^ 0x36;
            outer[i] = k ^ 0x5c;
        }
        ok_ = inner_ && outer_ && work_ && EVP_DigestInit_ex(inner_, EVP_sha1(), nullptr) == 1 &&
              EVP_DigestUpdate(inner_, inner, sizeof inner) == 1 && EVP_DigestInit_ex(outer_, EVP_sha1(), nullptr) == 1 &&
              EVP_DigestUpdate(outer_, outer, sizeof outer) == 1;
        OPENSSL_cleanse(inner, sizeof inner);
        OPENSSL_cleanse(outer, sizeof outer);
    }
    ~PageMac()
    {
        EVP_MD_CTX_free(inner_);
        EVP_MD_CTX_free(outer_);
        EVP_MD_CTX_free(work_);
    }
    PageMac(const PageMac&) = delete;
    PageMac& operator=(const PageMac&) = delete;

    bool holds(const unsigned char* page, std::uint32_t number)
    {
        const std::size_t offset = number == 1 ? SaltSize : 0;
        const std::size_t signedSize = PageSize - Reserve + IvSize - offset;
        const unsigned char pageNumber[4] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                                             static_cast<unsigned char>(number >> 16),
                                             static_cast<unsigned char>(number >> 24)};
        unsigned char innerHash[EVP_MAX_MD_SIZE], mac[EVP_MAX_MD_SIZE];
        unsigned int innerSize = 0, macSize = 0;
        return ok_ && EVP_MD_CTX_copy_ex(work_, inner_) == 1 && EVP_DigestUpdate(work_, page + offset, signedSize) == 1 &&
               EVP_DigestUpdate(work_, pageNumber, 4) == 1 && EVP_DigestFinal_ex(work_, innerHash, &innerSize) == 1 &&
               EVP_MD_CTX_copy_ex(work_, outer_) == 1 && EVP_DigestUpdate(work_, innerHash, innerSize) == 1 &&
               EVP_DigestFinal_ex(work_, mac, &macSize) == 1 && macSize == MacSize &&
               CRYPTO_memcmp(mac, page + PageSize - Reserve + IvSize, MacSize) == 0;
    }

private:
    EVP_MD_CTX* inner_ = EVP_MD_CTX_new();
    EVP_MD_CTX* outer_ = EVP_MD_CTX_new();
    EVP_MD_CTX* work_ = EVP_MD_CTX_new();
    bool ok_ = false;
};

bool deriveMacKey(const Key& cipherKey, const unsigned char* salt, Key& macKey)
{
    std::array<unsigned char, SaltSize> macSalt{};
    for (std::size_t i = 0; i < SaltSize; ++i)
        macSalt[i] = salt[i] ^ MacSaltMask;
    return derive(cipherKey.data(), cipherKey.size(), macSalt.data(), MacKeyIterations, macKey);
}

} // namespace

std::uint32_t firstDamagedPage(int fd, const std::array<unsigned char, 32>& cipherKey)
{
    constexpr std::size_t PagesPerRead = 256;
    std::vector<unsigned char> pages(PageSize * PagesPerRead);
    Key macKey{};
    std::optional<PageMac> mac;
    std::uint32_t number = 0;
    off_t offset = 0;
    for (;;) {
        std::size_t filled = 0;
        while (filled < pages.size()) {
            const ssize_t n = ::pread(fd, pages.data() + filled, pages.size() - filled, offset + static_cast<off_t>(filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += static_cast<std::size_t>(n);
        }
        offset += static_cast<off_t>(filled);
        if (!mac) {
            if (filled < PageSize || !deriveMacKey(cipherKey, pages.data(), macKey))
                return 1;
            mac.emplace(macKey);
            OPENSSL_cleanse(macKey.data(), macKey.size());
        }
        for (std::size_t at = 0; at + PageSize <= filled; at += PageSize)
            if (!mac->holds(pages.data() + at, ++number))
                return number;
        if (filled % PageSize != 0)
            return number + 1;
        if (filled < pages.size())
            break;
    }
    return 0;
}

bool anyPageAuthenticates(const std::string& path, const std::string& key)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> pages(PageSize * PagesTried);
    in.read(reinterpret_cast<char*>(pages.data()), static_cast<std::streamsize>(pages.size()));
    const std::size_t count = static_cast<std::size_t>(in.gcount()) / PageSize;
    if (count == 0)
        return false;
    Key cipherKey{}, macKey{};
    const bool derived = derive(key.data(), key.size(), pages.data(), KeyIterations, cipherKey) &&
                         deriveMacKey(cipherKey, pages.data(), macKey);
    bool found = false;
    if (derived) {
        PageMac mac(macKey);
        for (std::size_t n = 1; !found && n <= count; ++n)
            found = mac.holds(pages.data() + (n - 1) * PageSize, static_cast<std::uint32_t>(n));
    }
    OPENSSL_cleanse(cipherKey.data(), cipherKey.size());
    OPENSSL_cleanse(macKey.data(), macKey.size());
    return found;
}

} // namespace zelsap
