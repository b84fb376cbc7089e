#pragma once
// How the system reads text fields: VB's Trim/RTrim (blanks only), the
// "present" test (not Null, not the empty text) that decides whether a
// personnel number or wage code exists, flags, and numeric codes printed
// "0000". The SAP file and the protocol both go through these, so the
// protocol's "ja" marks exactly the lines the file holds.
#include "values/regional_settings.h"
#include "values/variant.h"

#include <string>

namespace zelsap {

std::string RTrim(std::string text);
std::string Trim(const std::string& text);

// A field as text; Null and Empty give "".
std::string fieldText(const Variant& value);

// Not Null, not Empty and not the empty text.
bool isPresent(const Variant& value);

// A stored flag: true for a non-zero number or a text of a non-zero whole
// number; Null, Empty and any other text are false.
bool isTrueFlag(const Variant& value);

// A code such as a wage code or personnel number: a whole number (blanks
// around it ignored) in "0000"; any other text as stored; "" when missing.
std::string codeText(const Variant& value, const RegionalSettings& settings = RegionalSettings::current());

} // namespace zelsap
