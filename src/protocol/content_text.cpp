#include "protocol/content_text.h"

#include "values/format.h"
#include "protocol/run_context.h"

namespace zelsap::inhalt {

std::string onCharWidth(const std::string& text, std::size_t zeichen)
{
    std::size_t gezaehlt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (gezaehlt == zeichen)
            return text.substr(0, i);
        ++gezaehlt;
    }
    return text + std::string(zeichen - gezaehlt, ' ');
}

std::string sqlNumber(Currency value)
{
    std::string text = value.toPlainText();
    const auto punkt = text.find('.');
    if (punkt != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string deductionMonthText(Date statusDatum)
{
    return Format(statusDatum, "DD") + "." + std::to_string(statusDatum.month() - 1) + "."
           + Format(statusDatum, "YYYY");
}

std::string errorLocation(const RunContext& ctx, const char* prefix, const char* prozedur)
{
    return std::string(prefix) + ctx.FormAbbreviation() + ", in " + prozedur;
}

} // namespace zelsap::inhalt
