#pragma once
// Module allgFeldChk: shortens a text until its printed width fits a column,
// so that long tenant names do not run into the next column of the protocol.
#include "values/currency.h"
#include "values/text_measure.h"

#include <cstdint>
#include <string>

namespace zelsap {

class TextShorter {
public:
    explicit TextShorter(TextMeasure& measure) : measure_(measure) {}

    // Cuts `text` (UTF-8, shortened in place) character by character from
    // the end until the width of what is left, without trailing blanks and
    // rounded to whole millimetres, is at most `maxWidth` millimetres; never
    // below one character. Sets DruckTextLaenge to the characters kept.
    void TextKuerzen(std::string& text, Currency maxWidth);

    // Characters of the text last shortened (trailing blanks included).
    std::int16_t DruckTextLaenge = 0;

private:
    Currency measuredWidth(const std::string& text);
    TextMeasure& measure_;
};

} // namespace zelsap
