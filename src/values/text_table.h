#pragma once
// A plain text table for the terminal: columns as wide as their widest
// cell (counted in characters, not bytes), text left and amounts right.
#include <cstddef>
#include <string>
#include <vector>

namespace zelsap {

class TextTable {
public:
    enum class Alignment { Links, Right };
    struct Column {
        std::string title;
        Alignment alignment = Alignment::Links;
    };

    explicit TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

    // A row with as many cells as the table has columns (missing ones empty).
    void line(std::vector<std::string> cells);
    // The header and the rows, each line without its line end; the columns
    // are separated by two blanks and trailing blanks are cut.
    std::vector<std::string> lines() const;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> lines_;
};

// Characters of a UTF-8 text.
std::size_t charsCount(const std::string& utf8);

} // namespace zelsap
