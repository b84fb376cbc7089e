/*
 * Lays out rows of text as aligned columns. line() fits each row to the column count. lines()
 * sizes each column to its widest cell, counting UTF-8 characters, and renders the title row and
 * then every row. Cells are padded by alignment, with two blanks between columns.
 */
#include "values/text_table.h"

#include <algorithm>

namespace zelsap {

std::size_t charsCount(const std::string& utf8)
{
    // Counts lead bytes only, so "ä" counts as one character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void TextTable::line(std::vector<std::string> cells)
{
    // Extra cells are dropped and missing ones become empty, so lines() can index every column of
    // every row.
    cells.resize(columns_.size());
    lines_.push_back(std::move(cells));
}

std::vector<std::string> TextTable::lines() const
{
    std::vector<std::size_t> width(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        width[i] = charsCount(columns_[i].title);
        for (const auto& z : lines_)
            width[i] = std::max(width[i], charsCount(z[i]));
    }
    auto set = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            // Never negative, since each width is at least the length of every cell in its column.
            const std::string fill(width[i] - charsCount(cells[i]), ' ');
            if (i > 0)
                text += "  ";
            text += columns_[i].alignment == Alignment::Right ? fill + cells[i] : cells[i] + fill;
        }
        // For a line of blanks only, npos + 1 is 0, so the line becomes empty.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    std::vector<std::string> title;
    for (const Column& s : columns_)
        title.push_back(s.title);
    std::vector<std::string> text{set(title)};
    for (const auto& z : lines_)
        text.push_back(set(z));
    return text;
}

} // namespace zelsap
