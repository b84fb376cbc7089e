/*
 * Counts the characters of UTF-8 text for the fixed metrics, and gives a listed printer's name by
 * position.
 */
#include "protocol/support/fixed_metrics_surface.h"

#include "common/runtime_error.h"

namespace zelsap::test {

std::size_t FixedMetricsSurface::chars(const std::string& utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes (10xxxxxx) are skipped, so a two-byte "ä" counts once.
        if ((c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

std::string ListPrinterCollection::deviceName(int position) const
{
    // Any position outside 0 to count()-1 raises the subscript error.
    if (position < 0 || position >= count())
        throw RuntimeError(vb_error::SubscriptOutOfRange, "Index außerhalb des gültigen Bereichs");
    return names[static_cast<std::size_t>(position)];
}

} // namespace zelsap::test
