#pragma once
// Runs of the zelsap program and of other programs, what they write, and
// the text of the protocols they print.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelsap::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with the arguments, without the environment variables
// named in `without` and with the settings NAME=VALUE in `with`; its standard
// output and error go through `scratch`.
ProgramResult execute(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& scratch, const std::vector<std::string>& without = {},
                    const std::vector<std::string>& with = {});

// Runs the zelsap program so.
ProgramResult zelsap(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const std::vector<std::string>& without = {}, const std::vector<std::string>& with = {});

// The text of a PDF file, laid out (pdftotext -layout).
std::string pdfText(const std::filesystem::path& pdf);
// A protocol line with runs of blanks squeezed to one and none at its end.
std::string squeezed(const std::string& line);
// Its non-empty lines, each squeezed.
std::vector<std::string> pdfLines(const std::filesystem::path& pdf);
// The golden file NAME of tests/app/golden as bytes; nullopt when missing.
std::optional<std::string> goldenFile(const std::string& name);
std::filesystem::path goldenFolder();
// A protocol's text without the page header's print date, the only thing
// that changes from day to day.
std::string withoutPrintDate(const std::string& text);

// The lines of the first object totals after the line holding `ab`, from
// the heading's next line to "Objekt gesamt:".
std::vector<std::string> objectTotals(const std::vector<std::string>& lines, const std::string& ab = {});

} // namespace zelsap::test
