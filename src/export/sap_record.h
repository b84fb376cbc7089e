#pragma once
// One wage-deduction record of the SAP import file, written field by field
// in the layout of payroll/sap_record_layout.h. Whether a personnel number
// or wage code is present, and how a code is written, are the rules of
// values/field_text.h that the protocol shares.
#include "values/currency.h"
#include "values/date.h"
#include "values/regional_settings.h"
#include "values/variant.h"

#include <string>

namespace zelsap {

struct SapRecord {
    Date statusDate;  // ObjRdStatusDatum of the object being exported
    Variant persnr;    // as stored in the tenant row
    Currency amount;   // net amount of the work-table line
    Variant lohncode;  // as stored in the charge item
    Variant aktpas;    // tenant flag; Null counts as passive
};

// The record line without its line end (UTF-8).
std::string SapRecordLine(const SapRecord& record,
                           const RegionalSettings& settings = RegionalSettings::current());

// A field text (UTF-8) that would cut or corrupt the record line: a line
// break, any other control character, or a character Windows-1252 lacks.
bool destroyedRecord(const std::string& fieldUtf8);

} // namespace zelsap
