#include "data/address_redaction.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace zelsap {

namespace {

constexpr std::string_view Hidden = "***";

struct Span {
    std::size_t begin = 0, end = 0;
};

bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%'; }

// An unquoted value cannot hold a blank or a quote; in a URI "&" ends it.
bool endsValue(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == '"' || c == '\''; }

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return std::nullopt;
}

// Percent-encoding undone where it is well formed; the rest stays.
std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
            if (high && low) {
                out += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The password of a URI's user part: "scheme://user:PASSWORD@host". In a
// message the URI ends at a blank; an address alone is one URI throughout
// (a password may hold a blank or a quote).
void userInfoPasswords(std::string_view text, bool wholeAddress, std::vector<Span>& spans)
{
    for (std::size_t at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
        const std::size_t start = at + 3;
        std::size_t end = start;
        while (end < text.size() && text[end] != '?' &&
               (wholeAddress || !std::isspace(static_cast<unsigned char>(text[end]))))
            ++end;
        const std::size_t userEnd = text.substr(start, end - start).rfind('@');
        if (userEnd == std::string_view::npos)
            continue;
        // The colon may be percent-encoded ("hv%3AGeheim@"): what follows it
        // was meant as a password all the same.
        const std::string_view user = text.substr(start, userEnd);
        std::size_t colon = user.find(':'), after = 1;
        for (std::size_t p = user.find('%'); p != std::string_view::npos; p = user.find('%', p + 1))
            if (p < colon && p + 2 < user.size() && user[p + 1] == '3' && (user[p + 2] == 'A' || user[p + 2] == 'a')) {
                colon = p;
                after = 3;
                break;
            }
        if (colon != std::string_view::npos)
            spans.push_back({start + colon + after, start + userEnd});
    }
}

// Where a quoted value ends: after its closing quote (a backslash escapes).
std::size_t quotedEnd(std::string_view text, std::size_t open)
{
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '\'')
            return i + 1;
    }
    return text.size();
}

// The values of password settings: "password=…", "sslpassword = '…'",
// "?PassWord=…&", "pass%77ord=…".
void settingPasswords(std::string_view text, std::vector<Span>& spans)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isKeyChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t keyStart = i;
        while (i < text.size() && isKeyChar(text[i]))
            ++i;
        const std::string key = lowered(decoded(text.substr(keyStart, i - keyStart)));
        std::size_t v = i;
        while (v < text.size() && text[v] == ' ')
            ++v;
        if (v >= text.size() || text[v] != '=' || key.size() < 8 || key.compare(key.size() - 8, 8, "password") != 0)
            continue;
        ++v;
        while (v < text.size() && text[v] == ' ')
            ++v;
        std::size_t end = v;
        if (end < text.size() && text[end] == '\'')
            end = quotedEnd(text, end);
        else
            while (end < text.size() && !endsValue(text[end]))
                ++end;
        if (end > v)
            spans.push_back({v, end});
        i = end;
    }
}

std::vector<Span> passwordSpans(std::string_view text, bool wholeAddress)
{
    std::vector<Span> spans;
    userInfoPasswords(text, wholeAddress, spans);
    settingPasswords(text, spans);
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    return spans;
}

void replaceAll(std::string& text, const std::string& secret)
{
    if (secret.empty() || secret == Hidden)
        return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + Hidden.size()))
        text.replace(at, secret.size(), Hidden);
}

} // namespace

std::string redactedAddress(std::string_view text, std::string_view address)
{
    std::string out;
    std::size_t copied = 0;
    for (const Span& span : passwordSpans(text, false)) {
        if (span.begin < copied)
            continue; // inside one replaced already
        out.append(text.substr(copied, span.begin - copied));
        out += Hidden;
        copied = span.end;
    }
    out.append(text.substr(copied));
    // Without an address the text is one, as shown by the callers.
    const std::string_view whole = address.empty() ? text : address;
    std::vector<std::string> secrets;
    for (const Span& span : passwordSpans(whole, true)) {
        std::string_view raw = whole.substr(span.begin, span.end - span.begin);
        secrets.emplace_back(raw);
        secrets.push_back(decoded(raw));
        if (raw.size() >= 2 && raw.front() == '\'')
            secrets.emplace_back(raw.substr(1, raw.size() - 2));
    }
    // The longest first, so that a part of a secret never leaves the rest.
    std::sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets)
        replaceAll(out, secret);
    return out;
}

} // namespace zelsap
