#include "values/text_table.h"

#include <algorithm>

namespace zelsap {

std::size_t charsCount(const std::string& utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void TextTable::zeile(std::vector<std::string> zellen)
{
    zellen.resize(columns_.size());
    lines_.push_back(std::move(zellen));
}

std::vector<std::string> TextTable::lines() const
{
    std::vector<std::size_t> breite(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        breite[i] = charsCount(columns_[i].titel);
        for (const auto& z : lines_)
            breite[i] = std::max(breite[i], charsCount(z[i]));
    }
    auto setzen = [&](const std::vector<std::string>& zellen) {
        std::string text;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::string fill(breite[i] - charsCount(zellen[i]), ' ');
            if (i > 0)
                text += "  ";
            text += columns_[i].ausrichtung == Alignment::Right ? fill + zellen[i] : zellen[i] + fill;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    std::vector<std::string> titel;
    for (const Column& s : columns_)
        titel.push_back(s.titel);
    std::vector<std::string> text{setzen(titel)};
    for (const auto& z : lines_)
        text.push_back(setzen(z));
    return text;
}

} // namespace zelsap
