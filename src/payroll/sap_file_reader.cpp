#include "payroll/sap_file_reader.h"

#include "values/ansi_text.h"
#include "values/runtime_error.h"
#include "payroll/sap_record_layout.h"

#include <algorithm>
#include <fstream>

namespace zelsap {
namespace {

// Records are split from both ends towards the amount, the one field that
// can be told apart by its shape; the order of the layout is what makes
// that work, so a change to it has to come here too.
static_assert(SapRecordFields.size() == 7 && isSapDateField(SapRecordFields[0]) && isSapDateField(SapRecordFields[1])
                  && isSapDateField(SapRecordFields[2]) && SapRecordFields[3] == SapField::PersonnelNumber
                  && SapRecordFields[4] == SapField::Amount && SapRecordFields[5] == SapField::WageCode
                  && SapRecordFields[6] == SapField::ActiveFlag,
              "the reader splits a record in the order of the layout");

bool digits(const std::string& text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The longest date part of the recorded status dates the line starts with.
std::optional<std::size_t> dateLength(const std::string& line, const std::vector<Date>& keyDates)
{
    std::optional<std::size_t> length;
    for (Date d : keyDates) {
        const std::string part = sapDatePrefix(d);
        if (line.starts_with(part) && (!length || part.size() > *length))
            length = part.size();
    }
    return length;
}

} // namespace

std::optional<ParsedRecord> parseSapLine(const std::string& line, const std::vector<Date>& keyDates,
                                           const std::string& dezimaltrenner)
{
    if (line.empty() || (line.back() != SapPassive && line.back() != SapActive) || dezimaltrenner.empty())
        return std::nullopt;
    const auto date = dateLength(line, keyDates);
    if (!date)
        return std::nullopt;
    const std::string middle = line.substr(*date, line.size() - *date - 1);
    // The first separator after ten digits and before two: a personnel
    // number ending in digits runs into the amount, which always has ten.
    constexpr std::size_t integerDigits = SapAmountIntegerDigits;
    constexpr std::size_t decimalDigits = SapAmountDecimals;
    for (std::size_t i = middle.find(dezimaltrenner, integerDigits); i != std::string::npos;
         i = middle.find(dezimaltrenner, i + 1)) {
        const std::size_t decimals = i + dezimaltrenner.size();
        if (!digits(middle, i - integerDigits, integerDigits) || !digits(middle, decimals, decimalDigits))
            continue;
        std::size_t start = i - integerDigits;
        const bool negative = start > 0 && middle[start - 1] == '-';
        if (negative)
            --start;
        ParsedRecord satz;
        satz.persnr = fromWindows1252(middle.substr(0, start));
        satz.lohncode = fromWindows1252(middle.substr(decimals + decimalDigits));
        if (satz.persnr.empty() || satz.lohncode.empty())
            return std::nullopt;
        satz.amount = Currency::parse((negative ? "-" : "") + middle.substr(i - integerDigits, integerDigits) + "."
                                      + middle.substr(decimals, decimalDigits));
        satz.active = line.back() == SapActive;
        return satz;
    }
    return std::nullopt;
}

ParsedSapFile readSapFile(const std::string& path, const std::vector<Date>& keyDates,
                               const std::string& dezimaltrenner)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RuntimeError(75, "Die SAP-Datei " + path + " kann nicht gelesen werden");
    ParsedSapFile read;
    std::string line;
    for (std::int64_t no = 1; std::getline(file, line); ++no) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const auto satz = parseSapLine(line, keyDates, dezimaltrenner))
            read.totals.add(satz->persnr, satz->lohncode, satz->amount);
        else
            read.unreadable.push_back(no);
    }
    if (file.bad())
        throw RuntimeError(75, "Die SAP-Datei " + path + " kann nicht gelesen werden");
    read.totals.sortByKey();
    return read;
}

} // namespace zelsap
