#pragma once
// Data that makes an export wrong or silently incomplete. The plausibility
// check lists such findings before a run; a run that meets one while it
// gathers charges reports it with the same text and goes on.
#include "values/date.h"
#include "values/runtime_error.h"
#include "values/variant.h"

#include <cstdint>
#include <string>

namespace zelsap {

enum class FindingKind {
    TenantMissing,         // the unit's current tenant has no tenant row
    KindMissing,            // the unit has no kind (BeArt Null)
    LohncodeMissing,       // an employee is charged only items without wage code
    CharsInRecord,       // personnel number or wage code would break a record
    ItemMultiple,      // an item listed more than once for the same time
    DateReversed,       // a charge row that ends before it starts
    DateInvalid,      // a charge row whose date is no date
    VatMidMonth,     // a VAT row that starts inside a month
    ItemUnknown,     // a charge of an item missing from AllgPostenDaten
    ObjectStatusLater, // an object's status month after the client's
    AmountInvalid,     // an amount or percentage that is no amount ('zwölf')
    VatWithoutColumn,      // a VAT percentage without a rate column
    SchemaGap,        // a table or column the run reads is missing
    StatusMissing,         // a status month that is empty or no date (client or object)
    StatusBeforeVat,       // a status month before the first VAT row
    MwstZeileInvalid,  // a VAT row with a rate or date that is empty or none
    EuroRateInvalid,   // a Euro rate that is no number
    NameTooLong,          // a tenant name longer than a text field holds
    ChargeWithoutValue, // a charge row without amount, start or end: no selection finds it
    ChargeTwice,  // the same charge row twice: deducted twice
};
inline constexpr std::size_t FindingKindCount = 20;

struct Finding {
    FindingKind art;
    std::string text;
};

// The name of a kind in the count at the end of the check.
const char* findingKindName(FindingKind art);

inline RuntimeError findingError(const std::string& text) { return RuntimeError(FindingErrorNumber, text); }

// The texts a run reports and the check lists alike.
std::string dateReversedText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr, Date ab,
                              Date to);
std::string vatMidMonthText(Date validFrom);
std::string dateInvalidText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr,
                               const std::string& field, const std::string& value);
std::string itemUnknownText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr);
// `wo` ("Objekt 00105, Einheit 0012: "), the column and its value as stored.
std::string amountInvalidText(const std::string& wo, const std::string& field, const Variant& value);
// `wo` ("Objekt 00105, Einheit 0012: ") and the field ("die Personalnummer")
// of a text that would break a record (export/sap_record.h).
std::string charsInRecordText(const std::string& wo, const std::string& field);

} // namespace zelsap
