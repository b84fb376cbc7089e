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

bool ziffern(const std::string& text, std::size_t von, std::size_t anzahl)
{
    if (von + anzahl > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(von),
                       text.begin() + static_cast<std::ptrdiff_t>(von + anzahl),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The longest date part of the recorded status dates the line starts with.
std::optional<std::size_t> dateLength(const std::string& zeile, const std::vector<Date>& stichtage)
{
    std::optional<std::size_t> laenge;
    for (Date d : stichtage) {
        const std::string teil = sapDatePrefix(d);
        if (zeile.starts_with(teil) && (!laenge || teil.size() > *laenge))
            laenge = teil.size();
    }
    return laenge;
}

} // namespace

std::optional<ParsedRecord> parseSapLine(const std::string& zeile, const std::vector<Date>& stichtage,
                                           const std::string& dezimaltrenner)
{
    if (zeile.empty() || (zeile.back() != SapPassive && zeile.back() != SapActive) || dezimaltrenner.empty())
        return std::nullopt;
    const auto datum = dateLength(zeile, stichtage);
    if (!datum)
        return std::nullopt;
    const std::string mitte = zeile.substr(*datum, zeile.size() - *datum - 1);
    // The first separator after ten digits and before two: a personnel
    // number ending in digits runs into the amount, which always has ten.
    constexpr std::size_t integerDigits = SapAmountIntegerDigits;
    constexpr std::size_t decimalDigits = SapAmountDecimals;
    for (std::size_t i = mitte.find(dezimaltrenner, integerDigits); i != std::string::npos;
         i = mitte.find(dezimaltrenner, i + 1)) {
        const std::size_t dezimalen = i + dezimaltrenner.size();
        if (!ziffern(mitte, i - integerDigits, integerDigits) || !ziffern(mitte, dezimalen, decimalDigits))
            continue;
        std::size_t beginn = i - integerDigits;
        const bool negativ = beginn > 0 && mitte[beginn - 1] == '-';
        if (negativ)
            --beginn;
        ParsedRecord satz;
        satz.persnr = fromWindows1252(mitte.substr(0, beginn));
        satz.lohncode = fromWindows1252(mitte.substr(dezimalen + decimalDigits));
        if (satz.persnr.empty() || satz.lohncode.empty())
            return std::nullopt;
        satz.betrag = Currency::parse((negativ ? "-" : "") + mitte.substr(i - integerDigits, integerDigits) + "."
                                      + mitte.substr(dezimalen, decimalDigits));
        satz.aktiv = zeile.back() == SapActive;
        return satz;
    }
    return std::nullopt;
}

ParsedSapFile readSapFile(const std::string& pfad, const std::vector<Date>& stichtage,
                               const std::string& dezimaltrenner)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei)
        throw RuntimeError(75, "Die SAP-Datei " + pfad + " kann nicht gelesen werden");
    ParsedSapFile gelesen;
    std::string zeile;
    for (std::int64_t nr = 1; std::getline(datei, zeile); ++nr) {
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (const auto satz = parseSapLine(zeile, stichtage, dezimaltrenner))
            gelesen.summen.add(satz->persnr, satz->lohncode, satz->betrag);
        else
            gelesen.unlesbar.push_back(nr);
    }
    if (datei.bad())
        throw RuntimeError(75, "Die SAP-Datei " + pfad + " kann nicht gelesen werden");
    gelesen.summen.sortByKey();
    return gelesen;
}

} // namespace zelsap
