#include "values/text_kuerzen.h"

#include "values/field_text.h"
#include "values/runtime_error.h"

#include <cmath>
#include <vector>

namespace zelsap {
namespace {

// Byte offsets where the characters of a UTF-8 text begin, and its size at the end.
std::vector<std::size_t> characterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

} // namespace

Currency TextShorter::measuredWidth(const std::string& text)
{
    // The width is kept in a whole-number variable, which rounds halves to even.
    const double width = std::nearbyint(measure_.textWidth(RTrim(text)));
    if (!std::isfinite(width) || std::fabs(width) > 32767)
        throwOverflow();
    return Currency::fromUnits(static_cast<std::int64_t>(width));
}

void TextShorter::TextKuerzen(std::string& text, Currency maxWidth)
{
    const std::vector<std::size_t> starts = characterStarts(text);
    const std::size_t characters = starts.size() - 1;
    if (characters > 32767)
        throwOverflow();
    DruckTextLaenge = static_cast<std::int16_t>(characters);
    Currency width = measuredWidth(text);
    while (width > maxWidth && DruckTextLaenge > 1) {
        --DruckTextLaenge;
        text.resize(starts[static_cast<std::size_t>(DruckTextLaenge)]);
        width = measuredWidth(text);
    }
}

} // namespace zelsap
