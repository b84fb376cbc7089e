// The protocol's PDF streams are compressed by Qt's PDF engine at zlib's
// default level (6), a large part of the drawing thread's time. Level 3
// gives the same streams, byte for byte once inflated, for about an eighth
// less CPU time of the whole export and a file about a fifth larger. Qt
// has no setting for it: the program takes zlib's deflateInit_ for itself
// and turns the default level into 3; a caller that asks for a level of
// its own gets it. Only the zelsap program is built with this (the
// libraries and the benchmark floor compress as Qt does).
#include <zlib.h>

namespace {
constexpr int ProtocolStreamLevel = 3;
constexpr int DefaultMemoryLevel = 8; // zlib's own for deflateInit
} // namespace

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char* version,
                                                                   int streamSize)
{
    if (level == Z_DEFAULT_COMPRESSION)
        level = ProtocolStreamLevel;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, DefaultMemoryLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}
