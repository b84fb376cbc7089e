#pragma once
// Text of Jet 4 and ACE files: UTF-16LE, or its compressed form (a leading
// FF FE, then runs of one-byte Latin-1 characters and of UTF-16 units, each
// zero byte switching between them). Characters outside the Basic
// Multilingual Plane are stored as surrogate pairs and come out whole; a
// lone surrogate, which no character can be, as U+FFFD.
#include <cstddef>
#include <string>

namespace zelsap {

std::string jet4Text(const unsigned char* bytes, std::size_t length);

// A Date/Time Extended value (Access 2019): "days:ticks:7", the days since
// 1.1.0001 and the time of day in 100 ns, 19 digits each. As
// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" with the fraction of a second where
// there is one; empty when the text is no such value.
std::string extendedDateText(const std::string& stored);

} // namespace zelsap
