/*
 * Splits Jet SQL text into spaces, words, bracketed names, quoted texts, numbers and punctuation,
 * each token keeping its exact bytes so that joinTokens of all of them gives the input back.
 * literalShape scans by the same rules but keeps no tokens: it writes each number and quoted text
 * as a mark into a shape and collects their values, so statements differing only in literals share
 * one shape. Both scanners refuse a NUL byte before reading anything and throw SqlSyntax on an
 * unterminated quote. The remaining helpers walk a token list by parenthesis depth.
 */
#include "data/sql_tokens.h"

#include "data/jet_error.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <strings.h>

namespace zelsap {

namespace {

// The marks that stand for a lifted number or text in a shape, and the one
// that escapes such a byte where the text itself holds it: without it a
// text holding the mark would share its shape with a text holding a literal.
constexpr char NumberMark = '\x01';
constexpr char StringMark = '\x02';
constexpr char EscapeMark = '\x03';

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter stays inside its word.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Returns the index just past the closing byte; `start` is the opening one. In 'it''s' the doubled
// quote is skipped and the text ends after the last quote. For ']' the first one always closes.
std::size_t quotedEnd(std::string_view text, std::size_t start, char close)
{
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] != close)
            continue;
        if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
            ++i; // a doubled quote stands for one
            continue;
        }
        return i + 1;
    }
    throw jetError(jet_error::SqlSyntax, {}, "nicht abgeschlossener Text oder Name");
}

// An exponent is taken only when a digit follows it, sign allowed: "1e5" is one number, but "1e"
// ends before the 'e', which then starts a word.
std::size_t numberEnd(std::string_view text, std::size_t i)
{
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            i = j;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
        }
    }
    return i;
}

// SQLite reads a text only up to a NUL byte: the rest would be dropped
// without a word.
void refuseNul(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        throw jetError(jet_error::SqlSyntax, {}, "Nullzeichen im Text");
}

} // namespace

// Lengths must match first, so "FROMX" is not the word FROM; the comparison ignores ASCII case.
bool SqlToken::isWord(std::string_view word) const
{
    return kind == Kind::Word && text.size() == word.size() &&
           ::strncasecmp(text.data(), word.data(), word.size()) == 0;
}

// Expects a String token, with a quote at each end. Each inner byte is copied, and the byte after
// a quote is skipped as its double, so 'it''s' gives it's.
std::string SqlToken::stringValue() const
{
    std::string out;
    const char quote = text.front();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        out += text[i];
        if (text[i] == quote)
            ++i;
    }
    return out;
}

SqlTokens tokenizeSql(std::string_view text)
{
    using K = SqlToken::Kind;
    refuseNul(text);
    SqlTokens tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        K kind = K::Punct;
        // The first byte alone decides the token's kind; anything not matched becomes one byte of
        // punctuation.
        if (std::isspace(c)) {
            kind = K::Space;
            while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])))
                ++end;
        } else if (c == '\'' || c == '"') {
            kind = K::String;
            end = quotedEnd(text, i, static_cast<char>(c));
        } else if (c == '[' || c == '`') {
            // SQLite also reads `name` as a name: a quote inside it must
            // not open a text here.
            kind = K::Bracketed;
            end = quotedEnd(text, i, c == '[' ? ']' : '`');
        } else if (std::isdigit(c) || (c == '.' && i + 1 < text.size() &&
                                       std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            kind = K::Number;
            end = numberEnd(text, i);
        } else if (wordChar(c)) {
            kind = K::Word;
            while (end < text.size() && wordChar(static_cast<unsigned char>(text[end])))
                ++end;
        } else if (end < text.size()) {
            // Only these pairs become one token; `end < text.size()` ensures a second byte exists.
            const std::string_view two = text.substr(i, 2);
            if (two == "<=" || two == ">=" || two == "<>" || two == "!=" || two == "||")
                end = i + 2;
        }
        tokens.push_back({kind, std::string(text.substr(i, end - i))});
        i = end;
    }
    return tokens;
}

// Only text without '.', 'e' or 'E' can be a Long: "2147483647" is one, "2147483648" becomes a
// Double. No sign reaches here, because '-' is always its own token.
Variant numberLiteral(std::string_view text)
{
    if (text.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(value));
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return Variant(value);
}

// Both quote kinds are lifted. The shape keeps the quote byte after the mark, so 'x' and "x"
// differ in shape while 'x' and 'y' do not. Words, bracketed names and spaces are copied as they
// stand.
void literalShape(std::string_view text, std::string& shape, std::vector<Variant>& literals)
{
    shape.clear();
    literals.clear();
    refuseNul(text);
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        if (c == '\'' || c == '"') {
            end = quotedEnd(text, i, static_cast<char>(c));
            std::string value;
            // Reserves the inner length, doubled quotes included, which is enough for the
            // undoubled value.
            value.reserve(end - i - 2);
            for (std::size_t j = i + 1; j + 1 < end; ++j) {
                value += text[j];
                if (text[j] == static_cast<char>(c))
                    ++j;
            }
            literals.emplace_back(std::move(value));
            shape += StringMark;
            shape += static_cast<char>(c);
        } else if (c == '[' || c == '`') {
            end = quotedEnd(text, i, c == '[' ? ']' : '`');
            shape.append(text.substr(i, end - i));
        } else if (std::isdigit(c) || (c == '.' && i + 1 < text.size() &&
                                       std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            end = numberEnd(text, i);
            literals.push_back(numberLiteral(text.substr(i, end - i)));
            shape += NumberMark;
        } else if (wordChar(c)) {
            while (end < text.size() && wordChar(static_cast<unsigned char>(text[end])))
                ++end;
            shape.append(text.substr(i, end - i));
        } else {
            // Escaping a raw mark byte keeps text that holds one from matching the shape of a
            // lifted literal.
            if (c == NumberMark || c == StringMark || c == EscapeMark)
                shape += EscapeMark;
            shape += static_cast<char>(c);
        }
        i = end;
    }
}

std::string joinTokens(const SqlTokens& tokens, std::size_t from, std::size_t to)
{
    std::string out;
    // The end is clamped to the token count, so the default `to` joins through the last token.
    for (std::size_t i = from; i < tokens.size() && i < to; ++i)
        out += tokens[i].text;
    return out;
}

std::size_t nextSolid(const SqlTokens& tokens, std::size_t from)
{
    // When only spaces remain, the result is size().
    while (from < tokens.size() && tokens[from].kind == SqlToken::Kind::Space)
        ++from;
    return from;
}

std::size_t matchingParen(const SqlTokens& tokens, std::size_t open)
{
    // `open` should be a "(": its own token raises depth to 1, so in "( a ( b ) )" the last ")" is
    // the one returned.
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].isPunct("("))
            ++depth;
        else if (tokens[i].isPunct(")") && --depth == 0)
            return i;
    }
    throw jetError(jet_error::SqlSyntax, {}, "fehlende schließende Klammer");
}

std::size_t findWordAtTop(const SqlTokens& tokens, std::string_view word, std::size_t from, std::size_t to)
{
    int depth = 0;
    // Depth is counted from `from`, so a word inside parentheses opened after that point is never
    // matched.
    for (std::size_t i = from; i < tokens.size() && i < to; ++i) {
        if (tokens[i].isPunct("("))
            ++depth;
        else if (tokens[i].isPunct(")"))
            --depth;
        else if (depth == 0 && tokens[i].isWord(word))
            return i;
    }
    return std::string::npos;
}

} // namespace zelsap
