// Failing syncs of chosen files below a whole program: loaded with
// LD_PRELOAD beside the failing VFS, it fails every fsync of a file whose
// path holds the text of
//   ZELSAP_TEST_FAIL_FSYNC   e.g. ".wsasap.txt.zelsap-" (the SAP file's scratch file)
// with EIO, as a failing device or a lost network share would.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    const char* part = std::getenv("ZELSAP_TEST_FAIL_FSYNC");
    if (part && *part) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char path[4096];
        const ssize_t n = ::readlink(link, path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            if (std::strstr(path, part)) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd);
}
