/*
 * Builds the German texts of findings: one display name per FindingKind for the count at the end
 * of the check, and the full messages that a run reports and the plausibility check lists alike,
 * so both show the same words. Each text function only joins its arguments with Format, fieldText
 * and std::to_string; none reads or changes data.
 */
#include "export/finding.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {

const char* findingKindName(FindingKind art)
{
    // The switch has one case for each of the FindingKindCount kinds and no default; a value
    // outside the enumerators leaves the switch and reaches the return after it.
    switch (art) {
    case FindingKind::TenantMissing: return "Einheiten ohne Zeile ihres aktuellen Bestandnehmers";
    case FindingKind::KindMissing: return "Einheiten ohne Art";
    case FindingKind::LohncodeMissing: return "Dienstnehmer nur mit Posten ohne Lohncode";
    case FindingKind::CharsInRecord: return "Personalnummern oder Lohncodes mit unzulässigen Zeichen";
    case FindingKind::ItemMultiple: return "mehrfach eingetragene Posten";
    case FindingKind::DateReversed: return "Vorschreibungen mit Ende vor dem Beginn";
    case FindingKind::DateInvalid: return "Vorschreibungen mit ungültigem Datum";
    case FindingKind::VatMidMonth: return "MwSt-Zeilen, die nicht am Monatsersten beginnen";
    case FindingKind::ItemUnknown: return "Vorschreibungen von Posten, die AllgPostenDaten nicht kennt";
    case FindingKind::ObjectStatusLater: return "Objekte mit Status-Monat nach dem des Mandanten";
    case FindingKind::AmountInvalid: return "Beträge oder Prozentsätze, die keine Zahl sind";
    case FindingKind::VatWithoutColumn: return "MwSt-Sätze ohne Spalte in AllgMwstDaten";
    case FindingKind::SchemaGap: return "fehlende Tabellen oder Spalten";
    case FindingKind::StatusMissing: return "Status-Monate, die leer oder kein Datum sind";
    case FindingKind::StatusBeforeVat: return "Status-Monate vor der MwSt-Tabelle";
    case FindingKind::MwstZeileInvalid: return "MwSt-Zeilen mit leerem oder ungültigem Wert";
    case FindingKind::EuroRateInvalid: return "Euro-Kurse, die keine Zahl sind";
    case FindingKind::NameTooLong: return "Namen, die länger als ihr Feld sind";
    case FindingKind::ChargeWithoutValue: return "Vorschreibungen ohne Betrag oder Datum";
    case FindingKind::ChargeTwice: return "doppelt eingetragene Vorschreibungen";
    }
    return "";
}

std::string dateReversedText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr, Date ab,
                              Date to)
{
    // The end date comes first and the start second, following the sentence "endet (to) vor ihrem
    // Beginn (ab)"; for example, poNr 7 yields "…des Postens 7 endet (Format(to)) vor ihrem Beginn
    // (Format(ab))…".
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " endet (" + Format(to) + ") vor ihrem Beginn (" + Format(ab) + "); sie wird nicht gezählt.";
}

std::string vatMidMonthText(Date validFrom)
{
    // The text tells the clerk how such a row is handled: each month counts once, in the section
    // that holds its first day.
    return "Die MwSt-Zeile ab " + Format(validFrom)
        + " beginnt nicht am Monatsersten; jeder Monat wird einmal gezählt, im Abschnitt mit seinem ersten Tag.";
}

std::string dateInvalidText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr,
                               const std::string& field, const std::string& value)
{
    // The field name and its raw value are inserted as given, with the value in single quotes, so
    // an empty value shows as ''.
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " hat kein gültiges Datum (" + field + " '" + value + "'); sie fehlt in der SAP-Datei und im Protokoll.";
}

std::string itemUnknownText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": Vorschreibungen des Postens " + std::to_string(poNr)
        + ", den AllgPostenDaten nicht kennt; sie stehen ohne Text und gehen nicht an SAP.";
}

std::string amountInvalidText(const std::string& wo, const std::string& field, const Variant& value)
{
    // A null Variant prints as " leer" without quotes; any other value goes through fieldText
    // inside quotes. For example, wo "Objekt 00105, Einheit 0012: ", field "Betrag" and the text
    // zwölf give "Objekt 00105, Einheit 0012: Betrag 'zwölf' ist kein gültiger Betrag; …".
    return wo + field + (value.isNull() ? std::string(" leer") : " '" + fieldText(value) + "'")
        + " ist kein gültiger Betrag; damit wird nicht gerechnet.";
}

std::string charsInRecordText(const std::string& wo, const std::string& field)
{
    // wo and field are joined with no separator, so wo must carry its own trailing ": " as in the
    // header's example.
    return wo + field
        + " enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein Zeichen außerhalb "
          "von Windows-1252).";
}

} // namespace zelsap
