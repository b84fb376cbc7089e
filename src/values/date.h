#pragma once
// A calendar date kept as a serial day number (day 0 = 30.12.1899, as the
// system's dates count). The zero date stands for "no date".
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace zelsap {

class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromSerial(std::int32_t serial) { return Date(serial); }
    // The day a serial number (with a time as fraction) falls on; nullopt
    // outside 1.1.100 .. 31.12.9999, the range of the system's dates.
    static std::optional<Date> fromSerialNumber(double days);
    // DateSerial: months and days outside their range roll over; day 0 is
    // the last day of the previous month.
    static Date serial(int year, int month, int day);
    static Date today();
    // "YYYY-MM-DD", the stored form; nullopt when the text is not one.
    static std::optional<Date> fromIso(const std::string& text);

    constexpr std::int32_t serialNumber() const { return serial_; }
    constexpr bool isZero() const { return serial_ == 0; }
    int year() const;
    int month() const;
    int day() const;
    std::string toIso() const;

    Date addDays(std::int32_t days) const { return Date(serial_ + days); }
    // DateAdd("m"): the same day in another month, cut to that month's end.
    Date addMonths(int months) const;

    friend constexpr auto operator<=>(Date, Date) = default;
    friend constexpr bool operator==(Date, Date) = default;

private:
    constexpr explicit Date(std::int32_t serial) : serial_(serial) {}
    std::int32_t serial_ = 0;
};

// DateDiff("m", from, to): the number of month boundaries between two dates.
int monthsBetween(Date from, Date to);

// The number of months a charge from start to end is priced for: calendar
// months touched, days ignored (15th to the end of a month is 1, 1 January to
// 31 March is 3). A 16-bit count as the system keeps it; error 6 beyond.
std::int16_t coveredMonths(Date start, Date end);

} // namespace zelsap
