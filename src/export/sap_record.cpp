/*
 * Builds one SAP import line by appending the text of each field in the order SapRecordFields
 * lists. It also tests a field text for bytes that would break such a line: the text is converted
 * to Windows-1252 first, so both a character that code page cannot hold and a control byte mark
 * the record as destroyed.
 */
#include "export/sap_record.h"

#include "values/ansi_text.h"
#include "values/field_text.h"
#include "values/format.h"
#include "values/runtime_error.h"
#include "payroll/sap_record_layout.h"

namespace zelsap {

bool destroyedRecord(const std::string& fieldUtf8)
{
    std::string bytes;
    try {
        bytes = toWindows1252(fieldUtf8);
    } catch (const RuntimeError&) {
        // A failed conversion means the text holds a character Windows-1252 has no byte for.
        return true;
    }
    for (const unsigned char c : bytes) {
        // The five bytes Windows-1252 leaves free hold the C1 control characters.
        const bool c1 = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        // The C0 range, DEL and the C1 bytes all count, so a tab or a carriage return destroys the
        // record just as a line feed does.
        if (c < 0x20 || c == 0x7F || c1)
            return true;
    }
    return false;
}

std::string SapRecordLine(const SapRecord& record, const RegionalSettings& settings)
{
    std::string line;
    for (const SapField field : SapRecordFields) {
        switch (field) {
        case SapField::StatusDay:
        case SapField::DeductionMonth:
        case SapField::StatusYear: line += sapDateFieldText(field, record.statusDate); break;
        case SapField::PersonnelNumber: line += record.persnr.asText(); break;
        case SapField::Amount: line += Format(record.amount, SapAmountPattern, settings); break;
        case SapField::WageCode: line += codeText(record.lohncode, settings); break;
        // Any aktpas that isTrueFlag does not accept writes SapPassive.
        case SapField::ActiveFlag: line += isTrueFlag(record.aktpas) ? SapActive : SapPassive; break;
        }
    }
    return line;
}

} // namespace zelsap
