/*
 * Decides how each Jet value lands in a column of the new database. fitValue looks at which
 * alternative the value holds and hands it on: floats and doubles go to fitNumber, dates to
 * fitDate and text to fitText, while booleans, whole numbers, money and bytes are handled inline.
 * Each path returns the converted StoredValue or the shared Misfit, which stores NULL and flags
 * the cell. Only a Date/Time number that is no date, or money a REAL cannot hold exactly, throws
 * instead. kindOfDeclared and declaredTypeOf map between declared SQL type names and these kinds.
 */
#include "import/value_fit.h"

#include "import/import_error.h"
#include "import/jet_date.h"

#include <charconv>
#include <cmath>
#include <strings.h>

namespace zelsap {

namespace {

// The single result for every value that does not fit: no value, with misfit set.
const FittedValue Misfit{std::monostate{}, true};

// Writes the shortest text that reads back as the same number; 64 characters is ample for any
// float, double or int64.
template <typename Number>
std::string shortestText(Number number)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// A Single as the decimal number Access shows for it (13.7603, not
// 13.760299682617188).
double singleValue(float value)
{
    // The float's own shortest text is read back as a double, so the double carries only the
    // digits Access shows; if parsing fails, out keeps the float widened as it is.
    const std::string text = shortestText(value);
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Money as REAL, checked to read back as the same ten-thousandths.
double moneyValue(Currency amount)
{
    const double value = amount.toDouble();
    bool exact = false;
    try {
        // fromDouble may throw for a value it cannot take; that counts as not exact and ends in
        // the ImportError below.
        exact = Currency::fromDouble(value) == amount;
    } catch (const std::exception&) {
    }
    if (!exact)
        throw ImportError("Betrag " + amount.toPlainText() + " kann nicht genau gespeichert werden");
    return value;
}

FittedValue wholeNumber(double value)
{
    // Only whole values up to 9.0e15 in size, which is below 2^53, so every accepted double
    // converts to int64 exactly; 3.5 or 1e16 is a misfit.
    if (std::trunc(value) != value || std::fabs(value) > 9.0e15)
        return Misfit;
    return {static_cast<std::int64_t>(value)};
}

template <typename Number>
std::optional<Number> parsed(const std::string& text)
{
    Number number{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "12abc" and "" give nullopt, and so does " 12", since
    // from_chars skips no leading spaces.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

FittedValue fitText(const std::string& text, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::DateTime: return {text};
    case ColumnKind::Integer:
        if (const auto number = parsed<std::int64_t>(text))
            return {*number};
        return Misfit;
    case ColumnKind::Real:
        if (const auto number = parsed<double>(text))
            return {*number};
        return Misfit;
    case ColumnKind::Date:
        // The text is kept as written once it parses as an ISO date; the parsed Date itself is
        // discarded.
        if (Date::fromIso(text))
            return {text};
        return Misfit;
    // No text is taken as binary data.
    case ColumnKind::Blob: return Misfit;
    }
    return Misfit;
}

FittedValue fitDate(JetDateTime value, ColumnKind kind)
{
    const std::optional<JetDateParts> parts = jetDateParts(value.raw);
    if (!parts)
        throw ImportError("Wert " + shortestText(value.raw) + " ist kein Datum");
    switch (kind) {
    // The day is stored either way; a time of day other than midnight is lost, so the cell keeps
    // the day but is flagged as a misfit.
    case ColumnKind::Date: return {parts->date.toIso(), parts->seconds != 0};
    case ColumnKind::DateTime:
    case ColumnKind::Text: return {isoText(*parts)};
    default: return Misfit;
    }
}

FittedValue fitNumber(double value, ColumnKind kind)
{
    if (!std::isfinite(value))
        return Misfit; // SQLite would keep NaN as NULL without a word
    switch (kind) {
    case ColumnKind::Real: return {value};
    case ColumnKind::Integer: return wholeNumber(value);
    // Text columns get the shortest round-trip form of the number.
    case ColumnKind::Text: return {shortestText(value)};
    default: return Misfit;
    }
}

} // namespace

ColumnKind kindOfDeclared(const std::string& declaredType)
{
    const char* type = declaredType.c_str();
    // Exact names only, with case ignored; anything else, such as VARCHAR or an empty type, counts
    // as Text.
    if (strcasecmp(type, "INTEGER") == 0)
        return ColumnKind::Integer;
    if (strcasecmp(type, "REAL") == 0)
        return ColumnKind::Real;
    if (strcasecmp(type, "DATE") == 0)
        return ColumnKind::Date;
    if (strcasecmp(type, "DATETIME") == 0)
        return ColumnKind::DateTime;
    if (strcasecmp(type, "BLOB") == 0)
        return ColumnKind::Blob;
    return ColumnKind::Text;
}

std::string declaredTypeOf(JetType type)
{
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long: return "INTEGER";
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double: return "REAL";
    case JetType::DateTime:
    case JetType::DateTimeExtended: return "DATETIME";
    case JetType::Binary:
    case JetType::OLE: return "BLOB";
    case JetType::Text:
    case JetType::Memo:
    case JetType::Guid:
    case JetType::Numeric: return "TEXT";
    }
    // Reached only for a JetType value outside the listed cases.
    return "TEXT";
}

FittedValue fitValue(const JetValue& value, ColumnKind kind)
{
    if (std::holds_alternative<std::monostate>(value))
        return {std::monostate{}};
    if (const bool* flag = std::get_if<bool>(&value)) {
        // Jet keeps true as -1; the client database as 1.
        if (kind == ColumnKind::Integer)
            return {std::int64_t{*flag ? 1 : 0}};
        // Booleans fit only numeric columns; a Text, Date, DateTime or Blob column takes them as a
        // misfit.
        return kind == ColumnKind::Real ? FittedValue{*flag ? 1.0 : 0.0} : Misfit;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        if (kind == ColumnKind::Integer)
            return {*number};
        if (kind == ColumnKind::Real)
            return {static_cast<double>(*number)};
        return kind == ColumnKind::Text ? FittedValue{std::to_string(*number)} : Misfit;
    }
    if (const auto* amount = std::get_if<Currency>(&value)) {
        if (kind == ColumnKind::Real)
            return {moneyValue(*amount)};
        if (kind == ColumnKind::Integer)
            return amount->raw() % Currency::Scale == 0 ? FittedValue{amount->raw() / Currency::Scale} : Misfit;
        return kind == ColumnKind::Text ? FittedValue{amount->toPlainText()} : Misfit;
    }
    if (const auto* single = std::get_if<float>(&value))
        return fitNumber(singleValue(*single), kind);
    if (const auto* real = std::get_if<double>(&value))
        return fitNumber(*real, kind);
    if (const auto* date = std::get_if<JetDateTime>(&value))
        return fitDate(*date, kind);
    if (const auto* text = std::get_if<std::string>(&value))
        return fitText(*text, kind);
    // The value is read as Bytes only for a Blob column; for every other kind it is a misfit.
    return kind == ColumnKind::Blob ? FittedValue{std::get<Bytes>(value)} : Misfit;
}

} // namespace zelsap
