#pragma once
// The VAT of an amount at a percentage, to the cent: the one rule for a
// month's VAT of a charge and a line's VAT in the protocol.
#include "values/currency.h"

namespace zelsap {

// betrag × prozent / 100, rounded to whole cents, halves away from zero,
// computed exactly on the fixed-point values (12,35 at 10 % is 1,24).
Currency vatOnCent(Currency amount, Currency percent);

} // namespace zelsap
