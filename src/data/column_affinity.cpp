#include "data/column_affinity.h"

#include "data/sql_connection.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace zelsap {

namespace {

std::string upper(const char* text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool sqlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t digitsFrom(std::string_view s, std::size_t& i)
{
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    return i - start;
}

// A text that a numeric column would take as a number: optional spaces, a
// sign, digits with an optional point, an optional exponent, spaces.
bool numericText(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && sqlSpace(s[i]))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = digitsFrom(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += digitsFrom(s, i);
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digitsFrom(s, i) == 0)
            return false;
    }
    while (i < s.size() && sqlSpace(s[i]))
        ++i;
    return i == s.size();
}

// A real in a column of numeric, integer or real affinity is kept as an
// integer when it is one (a real column reads it as a real again).
std::optional<Variant> realAfterWrite(double value, Affinity affinity)
{
    if (std::isnan(value))
        return std::nullopt; // SQLite stores it as NULL
    if (affinity == Affinity::Text)
        return std::nullopt; // SQLite's own number format
    if (affinity == Affinity::Blob)
        return Variant(value);
    constexpr double Bound = 9.0e18; // well inside 64 bits; beyond it, ask the database
    if (std::abs(value) > Bound)
        return std::isinf(value) ? std::optional<Variant>(Variant(value)) : std::nullopt;
    if (value != std::trunc(value))
        return Variant(value);
    const auto whole = static_cast<std::int64_t>(value);
    return affinity == Affinity::Real ? Variant(static_cast<double>(whole)) : integerField(whole);
}

std::optional<Variant> integerAfterWrite(std::int64_t value, Affinity affinity, ColumnKind kind)
{
    if (affinity == Affinity::Text)
        return textField(std::to_string(value), kind);
    if (affinity == Affinity::Real)
        return Variant(static_cast<double>(value));
    return integerField(value);
}

std::optional<Variant> textAfterWrite(std::string text, Affinity affinity, ColumnKind kind)
{
    if (affinity != Affinity::Text && affinity != Affinity::Blob && numericText(text))
        return std::nullopt;
    return textField(std::move(text), kind);
}

} // namespace

Affinity affinityOf(const char* declared)
{
    if (!declared)
        return Affinity::Unknown;
    const std::string type = upper(declared);
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT"))
        return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return Affinity::Text;
    if (has("BLOB") || type.empty())
        return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

ColumnKind kindOf(const char* declared)
{
    if (!declared) // an expression: a date shows by its stored form
        return ColumnKind::Date;
    const std::string type = upper(declared);
    return type.rfind("DATE", 0) == 0 || type == "TIME" || type == "TIMESTAMP" ? ColumnKind::Date : ColumnKind::Plain;
}

Variant integerField(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<std::int32_t>(value));
    return Variant(static_cast<double>(value));
}

Variant textField(std::string text, ColumnKind kind)
{
    if (kind == ColumnKind::Date)
        if (auto date = Date::fromIso(text))
            return Variant(*date);
    return Variant(std::move(text));
}

// Follows what bindParameter hands to SQLite for each kind.
std::optional<Variant> fieldAfterWrite(const Variant& value, Affinity affinity, ColumnKind kind)
{
    using K = Variant::Kind;
    if (affinity == Affinity::Unknown)
        return std::nullopt;
    switch (value.kind()) {
    case K::Empty:
    case K::Null: return Variant::null();
    case K::Boolean: return integerAfterWrite(value.asBoolean() ? 1 : 0, affinity, kind);
    case K::Byte:
    case K::Integer:
    case K::Long: return integerAfterWrite(value.asLong(), affinity, kind);
    case K::Currency: return realAfterWrite(value.asCurrency().toDouble(), affinity);
    case K::Double: return realAfterWrite(value.asDouble(), affinity);
    case K::Date: {
        // An ISO date with four-digit year is never a number and reads as
        // the same date from a date column, whatever its affinity.
        const Date date = value.asDate();
        const int year = date.year();
        if (kind == ColumnKind::Date && year >= 1000 && year <= 9999)
            return Variant(date);
        return textAfterWrite(storedDate(date), affinity, kind);
    }
    case K::String: return textAfterWrite(value.asText(), affinity, kind);
    case K::IntegerArray: return std::nullopt;
    }
    return std::nullopt;
}

bool sameStored(const Variant& current, const Variant& stored)
{
    if (!(current == stored))
        return false;
    // 0.0 and -0.0 compare equal but are not the same stored value.
    return stored.kind() != Variant::Kind::Double ||
           std::signbit(stored.asDouble()) == std::signbit(current.asDouble());
}

} // namespace zelsap
