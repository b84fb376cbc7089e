// Dates as text: the stored ISO form, the regional short date, Format's
// date patterns, DateSerial and the SQL function DateValue. A date that is
// read prints back to itself, and every date lies in the years 100..9999.
#include "values/date.h"
#include "values/format.h"
#include "values/regional_settings.h"
#include "values/variant.h"
#include "data/jet_dialect.h"
#include "fuzz_check.h"

#include <sqlcipher/sqlite3.h>

#include <array>
#include <functional>
#include <cstring>

using namespace zelsap;
using zelsap::fuzz::check;

namespace {

// Rebuilding the date from its own year, month and day must give the same date, so a parsed date
// carries no stray time or overflowed day.
void checkInRange(Date date, const std::string& from)
{
    check(date.year() >= 100 && date.year() <= 9999, "a date outside the years 100..9999 from " + from);
    check(Date::serial(date.year(), date.month(), date.day()) == date, "a date is not its own day from " + from);
}

void checkIso(const std::string& text)
{
    const auto date = Date::fromIso(text);
    if (!date)
        return;
    checkInRange(*date, text);
    check(date->toIso() == text, "ISO date does not print back: " + text);
}

void checkShortDate(const std::string& text)
{
    // Each text is tried against all four patterns, each with fresh settings that differ only in
    // the pattern.
    static const std::array<const char*, 4> patterns{"dd.MM.yyyy", "d.M.yy", "yyyy-MM-dd", "MM/dd/yyyy"};
    for (const char* pattern : patterns) {
        RegionalSettings settings;
        settings.shortDatePattern = pattern;
        std::optional<Date> date;
        // An empty allowed list makes any raised error fail the fuzzer; a text that simply is no
        // date leaves date empty.
        fuzz::returnsOrRaises({}, [&] { date = settings.parseShortDate(text); });
        if (!date)
            continue;
        checkInRange(*date, text);
        const std::string printed = settings.formatShortDate(*date);
        const bool twoDigitYear = std::strstr(pattern, "yyyy") == nullptr;
        // A two-digit pattern drops the century when printing, so the round trip is checked only
        // for years 1930..2029.
        if (!twoDigitYear || (date->year() >= 1930 && date->year() <= 2029))
            check(settings.parseShortDate(printed) == date,
                  "short date does not read back: " + text + " -> " + printed + " in " + pattern);
        // Makes these settings current, so the text-to-date conversion of Variant reads with the
        // same pattern.
        RegionalSettingsScope scope(settings);
        check(Variant(text).asDate() == *date, "CDate differs from the short date: " + text);
    }
}

void checkPattern(const std::string& pattern)
{
    // A leap day and the first and last day of the allowed range.
    for (const Date date : {Date::serial(2024, 2, 29), Date::serial(100, 1, 1), Date::serial(9999, 12, 31)})
        fuzz::returnsOrRaises({vb_error::InvalidProcedureCall, vb_error::TypeMismatch},
                              [&] { Format(date, pattern); });
    // Here the fuzzed text is the value and the pattern is fixed.
    fuzz::returnsOrRaises({vb_error::InvalidProcedureCall, vb_error::TypeMismatch, vb_error::Overflow},
                          [&] { Format(Variant(pattern), "mm.yyyy"); });
}

sqlite3* memoryDatabase()
{
    // Opened once with the Jet functions registered and reused for every input.
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        registerJetFunctions(handle);
        return handle;
    }();
    return db;
}

// DateValue of a bound value: an ISO date of the years 100..9999, or an error.
void checkDateValue(const std::function<void(sqlite3_stmt*)>& bind, const std::string& what)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(memoryDatabase(), "SELECT DateValue(?1)", -1, &statement, nullptr);
    bind(statement);
    // A NULL result counts as no date; any other result must read as an ISO date.
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto date = Date::fromIso(text ? text : "");
        check(date.has_value(), "DateValue gives no ISO date for " + what + ": " + (text ? text : ""));
    }
    sqlite3_finalize(statement);
}

void checkSerial(std::int32_t year, std::int32_t month, std::int32_t day)
{
    Date date;
    // Overflow is the only accepted error; a returned date must be in range.
    if (fuzz::returnsOrRaises({vb_error::Overflow}, [&] { date = Date::serial(year, month, day); }))
        checkInRange(date, "DateSerial(" + std::to_string(year) + ", " + std::to_string(month) + ", " +
                               std::to_string(day) + ")");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::textOf(data, size));
    checkIso(text);
    checkShortDate(text);
    checkPattern(text);
    checkDateValue([&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); },
                   "'" + text + "'");
    // Twelve bytes give three 32-bit numbers for DateSerial; the first eight are also read as a
    // double.
    if (size >= 12) {
        std::int32_t numbers[3];
        std::memcpy(numbers, data, sizeof numbers);
        checkSerial(numbers[0], numbers[1], numbers[2]);
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkDateValue([&](sqlite3_stmt* s) { sqlite3_bind_double(s, 1, value); }, "a number");
    }
    return 0;
}
