#pragma once
// The value of a call parameter or a database field: the kinds the host's
// Variant array and the recordsets carry, with the conversions the system uses.
#include "values/currency.h"
#include "values/date.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zelsap {

struct Empty {
    friend bool operator==(Empty, Empty) = default;
};
struct Null {
    friend bool operator==(Null, Null) = default;
};

class Variant {
public:
    enum class Kind { Empty, Null, Boolean, Byte, Integer, Long, Currency, Date, Double, String, IntegerArray };

    Variant() = default;
    Variant(Null) : value_(Null{}) {}
    Variant(bool v) : value_(v) {}
    Variant(std::uint8_t v) : value_(v) {}
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(zelsap::Currency v) : value_(v) {}
    Variant(zelsap::Date v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(std::vector<std::int16_t> v) : value_(std::move(v)) {}

    static Variant null() { return Variant(Null{}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumeric() const;
    const char* kindName() const;

    // CStr: numbers with the regional decimal separator, dates in the short
    // date pattern, Boolean as "Wahr"/"Falsch", Empty as "". Error 94 for Null.
    std::string asText() const;
    // CByte: numbers rounded half to even into 0..255 (error 6 outside),
    // numeric texts likewise; error 13 for anything else.
    std::uint8_t asByte() const;
    std::int16_t asInteger() const;
    std::int32_t asLong() const;
    double asDouble() const;
    zelsap::Currency asCurrency() const;
    bool asBoolean() const;
    // CDate: a date, a serial number, or a text in the short date pattern or
    // ISO form; error 13 for anything else.
    zelsap::Date asDate() const;
    const std::vector<std::int16_t>& asIntegerArray() const;

    // Strict equality of kind and value (for tests and change detection).
    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Storage = std::variant<Empty, Null, bool, std::uint8_t, std::int16_t, std::int32_t,
                                 zelsap::Currency, zelsap::Date, double, std::string,
                                 std::vector<std::int16_t>>;
    double numeric() const; // the value of any numeric kind or numeric text
    Storage value_;
};

} // namespace zelsap
