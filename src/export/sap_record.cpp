#include "export/sap_record.h"

#include "common/format.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace zelsap {
namespace {

// A text of digits only (a leading sign allowed, blanks around ignored).
std::optional<long long> wholeNumber(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos)
        return std::nullopt;
    std::string digits = text.substr(begin, end - begin + 1);
    std::size_t i = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (i == digits.size() || digits.size() - i > 18)
        return std::nullopt;
    for (std::size_t k = i; k < digits.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(digits[k])))
            return std::nullopt;
    return std::stoll(digits);
}

bool isTrue(const Variant& flag)
{
    if (flag.isNull() || flag.isEmpty())
        return false;
    if (flag.kind() == Variant::Kind::String) {
        const auto number = wholeNumber(flag.asText());
        return number && *number != 0;
    }
    return flag.asBoolean();
}

} // namespace

bool SapFeldVorhanden(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return false;
    return !(value.kind() == Variant::Kind::String && value.asText().empty());
}

std::string LohncodeText(const Variant& lohncode, const RegionalSettings& settings)
{
    if (lohncode.isNull() || lohncode.isEmpty())
        return {};
    if (lohncode.kind() == Variant::Kind::String) {
        const std::string text = lohncode.asText();
        if (const auto number = wholeNumber(text))
            return Format(*number, "0000", settings);
        return text;
    }
    if (lohncode.isNumeric())
        return Format(std::llround(lohncode.asDouble()), "0000", settings);
    return lohncode.asText();
}

std::string SapRecordZeile(const SapRecord& record, const RegionalSettings& settings)
{
    const Date datum = record.statusDatum;
    std::string zeile = Format(datum, "DD", settings);
    zeile += std::to_string(datum.month() - 1);
    zeile += Format(datum, "YY", settings);
    zeile += record.persnr.asText();
    zeile += Format(record.betrag, "0000000000.00", settings);
    zeile += LohncodeText(record.lohncode, settings);
    zeile += isTrue(record.aktpas) ? "1" : "0";
    return zeile;
}

} // namespace zelsap
