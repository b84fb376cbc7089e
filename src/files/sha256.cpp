#include "files/sha256.h"

#include "values/digits.h"
#include "values/runtime_error.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zelsap {
namespace {

constexpr std::int32_t PathAccessError = 75;

class Hash {
public:
    Hash() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free)
    {
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1)
            throw RuntimeError(7, "SHA-256 ist nicht verfügbar");
    }
    void too(const char* data, std::size_t length) { EVP_DigestUpdate(ctx_.get(), data, length); }
    std::string hex()
    {
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx_.get(), value, &length);
        std::string text;
        appendHex(text, value, length);
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

} // namespace

std::string sha256Text(const std::string& bytes)
{
    Hash h;
    h.too(bytes.data(), bytes.size());
    return h.hex();
}

std::optional<std::string> sha256File(const std::string& path)
{
    // Not blocking: a named pipe is refused as no file, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw RuntimeError(PathAccessError, path + " kann nicht gelesen werden: " + std::strerror(errno));
    }
    // A device would be read for ever: only a file has a hash.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RuntimeError(PathAccessError, path + " ist keine gewöhnliche Datei");
    }
    Hash h;
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw RuntimeError(PathAccessError, path + " kann nicht gelesen werden: " + std::strerror(error));
        }
        if (n == 0)
            break;
        h.too(puffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return h.hex();
}

} // namespace zelsap
