#pragma once
// The tokens of a Jet SQL text, as much of them as the dialect layer needs:
// words, bracketed names, quoted texts, numbers and punctuation.
#include "values/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace zelsap {

struct SqlToken {
    enum class Kind { Space, Word, Bracketed, String, Number, Punct };
    Kind kind;
    std::string text;  // as written (String: with its quotes)

    bool isWord(std::string_view word) const;
    bool isPunct(std::string_view punct) const { return kind == Kind::Punct && text == punct; }
    // The content of a String token, quotes removed and doubled quotes undone.
    std::string stringValue() const;
};

using SqlTokens = std::vector<SqlToken>;

// Error 3075 for an unterminated text or name, or a NUL byte.
SqlTokens tokenizeSql(std::string_view text);
std::string joinTokens(const SqlTokens& tokens, std::size_t from = 0, std::size_t to = std::string::npos);
// The index of the next token that is not a space, from `from` on; size() if none.
std::size_t nextSolid(const SqlTokens& tokens, std::size_t from);
// The index of the parenthesis closing the one at `open`; 3075 when missing.
std::size_t matchingParen(const SqlTokens& tokens, std::size_t open);
// The first word `word` at parenthesis depth 0 (relative to `from`) in
// [from, to); npos when there is none.
std::size_t findWordAtTop(const SqlTokens& tokens, std::string_view word, std::size_t from,
                          std::size_t to = std::string::npos);

// The value of a number as written: Long when it is a whole number that
// fits, Double otherwise.
Variant numberLiteral(std::string_view text);

// The text with each number and quoted text replaced by a mark, and their
// values in order: texts that differ only in these share one shape. Scans
// as tokenizeSql does (and fails as it does).
void literalShape(std::string_view text, std::string& shape, std::vector<Variant>& literals);

} // namespace zelsap
