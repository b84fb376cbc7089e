#include "export/sap_record.h"

#include "values/ansi_text.h"
#include "values/field_text.h"
#include "values/format.h"
#include "values/runtime_error.h"
#include "payroll/sap_record_layout.h"

namespace zelsap {

bool destroyedRecord(const std::string& feldUtf8)
{
    std::string bytes;
    try {
        bytes = toWindows1252(feldUtf8);
    } catch (const RuntimeError&) {
        return true;
    }
    for (const unsigned char c : bytes) {
        // The five bytes Windows-1252 leaves free hold the C1 control characters.
        const bool c1 = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        if (c < 0x20 || c == 0x7F || c1)
            return true;
    }
    return false;
}

std::string SapRecordLine(const SapRecord& record, const RegionalSettings& settings)
{
    std::string zeile;
    for (const SapField field : SapRecordFields) {
        switch (field) {
        case SapField::StatusDay:
        case SapField::DeductionMonth:
        case SapField::StatusYear: zeile += sapDateFieldText(field, record.statusDatum); break;
        case SapField::PersonnelNumber: zeile += record.persnr.asText(); break;
        case SapField::Amount: zeile += Format(record.betrag, SapAmountPattern, settings); break;
        case SapField::WageCode: zeile += codeText(record.lohncode, settings); break;
        case SapField::ActiveFlag: zeile += isTrueFlag(record.aktpas) ? SapActive : SapPassive; break;
        }
    }
    return zeile;
}

} // namespace zelsap
