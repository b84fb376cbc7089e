// The Jet functions the system's SQL texts call, as SQLite user functions.
#include "data/jet_dialect.h"

#include "values/regional_settings.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <optional>
#include <string>

namespace zelsap {

std::optional<Date> jetDateValue(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    // last cannot be npos here, because first found a non-blank character.
    text = text.substr(first, last - first + 1);
    // The ISO form wins only when all ten of its characters parse and are followed by the end, a
    // space or a 'T'. So a date with a time keeps just the date, and any other text goes to the
    // regional short-date pattern.
    if (text.size() >= 10)
        if (auto iso = Date::fromIso(text.substr(0, 10)); iso && (text.size() == 10 || text[10] == ' ' || text[10] == 'T'))
            return iso;
    return RegionalSettings::current().parseShortDate(text);
}

namespace {

// DateValue(text): the date of a text in the regional short date pattern
// (or ISO), in the stored form.
void dateValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* arg = argv[0];
    std::optional<Date> date;
    switch (sqlite3_value_type(arg)) {
    case SQLITE_NULL: sqlite3_result_null(context); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number is read as a serial day number, so DateValue of a stored serial gives its ISO
        // date. A value outside the date range becomes an SQL error rather than Null.
        date = Date::fromSerialNumber(sqlite3_value_double(arg));
        if (!date) {
            sqlite3_result_error(context, "DateValue: Zahl außerhalb des Datumsbereichs", -1);
            return;
        }
        break;
    default: {
        // Text and blob values both come here. A null pointer from SQLite is treated as empty
        // text, which the trimming step rejects.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arg));
        date = jetDateValue(text ? text : "");
        if (!date) {
            const std::string message = std::string("DateValue: kein Datum: '") + (text ? text : "") + "'";
            sqlite3_result_error(context, message.c_str(), -1);
            return;
        }
    }
    }
    const std::string iso = date->toIso();
    // SQLITE_TRANSIENT makes SQLite copy the text, because iso is destroyed when the function
    // returns.
    sqlite3_result_text(context, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
}

// Int(x): Jet's, toward minus infinity, as a real.
void intFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* arg = argv[0];
    if (sqlite3_value_type(arg) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The numeric type also accepts text that looks like a number. floor rounds toward minus
    // infinity: -2.5 gives -3.0, 2.5 gives 2.0, and integer input also comes back as a real.
    const int type = sqlite3_value_numeric_type(arg);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_error(context, "Int: keine Zahl", -1);
        return;
    }
    sqlite3_result_double(context, std::floor(sqlite3_value_double(arg)));
}

} // namespace

void registerJetFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC lets SQLite treat a call with constant arguments as a constant and use
    // these functions in indexed expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "DateValue", 1, flags, nullptr, dateValue, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "Int", 1, flags, nullptr, intFunction, nullptr, nullptr, nullptr);
}

} // namespace zelsap
