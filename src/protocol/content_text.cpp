/*
 * Text helpers for the protocol: fixed-width item texts, plain SQL numbers, deduction-month text
 * and error locations.
 */
#include "protocol/content_text.h"

#include "values/format.h"
#include "protocol/run_context.h"

namespace zelsap::content {

std::string onCharWidth(const std::string& text, std::size_t chars)
{
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes are skipped, so a multi-byte character counts once.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (counted == chars)
            return text.substr(0, i);
        ++counted;
    }
    return text + std::string(chars - counted, ' ');
}

std::string sqlNumber(Currency value)
{
    std::string text = value.toPlainText();
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        // Trailing zeros are cut only after a decimal point: "12.50" gives "12.5", "12.00" gives
        // "12", and "100" keeps its zeros.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string deductionMonthText(Date statusDate)
{
    // The month is written minus one, like the SAP record's field, so a March date shows 2 between
    // the day and the year.
    return Format(statusDate, "DD") + "." + std::to_string(statusDate.month() - 1) + "."
           + Format(statusDate, "YYYY");
}

std::string errorLocation(const RunContext& ctx, const char* prefix, const char* procedure)
{
    return std::string(prefix) + ctx.FormAbbreviation() + ", in " + procedure;
}

} // namespace zelsap::inhalt
