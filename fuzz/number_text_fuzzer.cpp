// Amounts and numbers as text: a parsed amount prints back to the same
// value, formats read back to the amount rounded to the cent, doubles
// survive their shortest text, and money read as a double from the
// database (at most four decimals) comes back exactly.
#include "values/currency.h"
#include "values/format.h"
#include "values/number_text.h"
#include "values/variant.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstring>

using namespace zelsap;
using zelsap::fuzz::check;

namespace {

// "#,##0.00" as the Austrian settings print it, back to a plain text.
std::string plainOfFormatted(const std::string& formatted)
{
    std::string out;
    for (const char c : formatted)
        if (c != '.')
            out += c == ',' ? '.' : c;
    return out;
}

void checkAmountText(const std::string& text)
{
    Currency amount;
    if (!fuzz::returnsOrRaises({vb_error::Overflow, vb_error::TypeMismatch}, [&] { amount = Currency::parse(text); }))
        return;
    const std::string plain = amount.toPlainText();
    check(Currency::parse(plain) == amount, "amount does not read back: " + text + " -> " + plain);
    if (const auto value = textToDouble(text))
        check(std::fabs(amount.toDouble() - *value) <= 0.00005 + std::fabs(*value) * 1e-15,
              "amount and number of one text differ: " + text + " -> " + plain);

    Currency cents;
    if (!fuzz::returnsOrRaises({vb_error::Overflow}, [&] { cents = amount.roundedToCents(); }))
        return;
    const std::string formatted = Format(amount, "#,##0.00", RegionalSettings::austrian());
    check(Currency::parse(plainOfFormatted(formatted)) == cents,
          "formatted amount does not read back to the cent: " + text + " -> " + formatted);
    if (cents >= Currency() && cents < Currency::fromUnits(10000000000))
        check(Format(amount, "0000000000.00", RegionalSettings::austrian()).size() == 13,
              "SAP amount field not 13 characters: " + text);
}

void checkNumberText(const std::string& text)
{
    const auto value = textToDouble(text);
    if (!value)
        return;
    check(std::isfinite(*value), "a number that is not finite: " + text);
    const std::string shortest = doubleToText(*value, 17);
    check(textToDouble(shortest) == value, "number does not read back: " + text + " -> " + shortest);
}

// Money stored as REAL: any amount of up to 15 significant digits.
void checkStoredAmount(std::int64_t raw)
{
    const Currency amount = Currency::fromRaw(raw % 1000000000000000);
    check(Currency::fromDouble(amount.toDouble()) == amount, "stored amount changes: " + amount.toPlainText());
    Variant text(Variant(amount).asText());
    check(text.asCurrency() == amount, "amount as text changes: " + amount.toPlainText());
}

void checkDouble(double value)
{
    Currency amount;
    if (!fuzz::returnsOrRaises({vb_error::Overflow}, [&] { amount = Currency::fromDouble(value); }))
        return;
    // Decided on the double's 15-digit text, so off by at most its last digit.
    check(std::fabs(amount.toDouble() - value) <= 0.00005 + std::fabs(value) * 1e-14,
          "double to amount is off: " + doubleToText(value, 17) + " -> " + amount.toPlainText());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::textOf(data, size));
    checkAmountText(text);
    checkNumberText(text);
    if (size >= 8) {
        std::int64_t raw = 0;
        double value = 0;
        std::memcpy(&raw, data, 8);
        std::memcpy(&value, data, 8);
        checkStoredAmount(raw);
        checkDouble(value);
    }
    return 0;
}
