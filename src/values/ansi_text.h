#pragma once
// Text in the Windows-1252 character set, as the SAP file is written and as
// the system's letter test sees characters. Our strings are UTF-8.
#include <string>

namespace zelsap {

// UTF-8 to Windows-1252 bytes. A character the code page cannot hold is an
// error 5 naming that character, never a silent "?": a payroll file must not
// carry a name other than the one in the books. Malformed UTF-8 is error 5 too.
std::string toWindows1252(const std::string& utf8);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const std::string& text);

// Windows-1252 bytes to UTF-8. The five bytes without a character in the
// code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as the platform's conversion does, so they survive a
// round trip.
std::string fromWindows1252(const std::string& bytes);

// True when the Windows-1252 byte is a letter by the platform's alphabetic
// classification.
bool isWindows1252Letter(unsigned char byte);

// IstBuchstabe: the first character of the text is a letter of the
// Windows-1252 alphabet. An empty text, or one whose first character the code
// page cannot hold, has no such letter.
bool IstBuchstabe(const std::string& text);

} // namespace zelsap
