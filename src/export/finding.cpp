#include "export/finding.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {

const char* findingKindName(FindingKind art)
{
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
                              Date bis)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " endet (" + Format(bis) + ") vor ihrem Beginn (" + Format(ab) + "); sie wird nicht gezählt.";
}

std::string vatMidMonthText(Date gueltigAb)
{
    return "Die MwSt-Zeile ab " + Format(gueltigAb)
        + " beginnt nicht am Monatsersten; jeder Monat wird einmal gezählt, im Abschnitt mit seinem ersten Tag.";
}

std::string dateInvalidText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr,
                               const std::string& feld, const std::string& wert)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " hat kein gültiges Datum (" + feld + " '" + wert + "'); sie fehlt in der SAP-Datei und im Protokoll.";
}

std::string itemUnknownText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": Vorschreibungen des Postens " + std::to_string(poNr)
        + ", den AllgPostenDaten nicht kennt; sie stehen ohne Text und gehen nicht an SAP.";
}

std::string amountInvalidText(const std::string& wo, const std::string& feld, const Variant& wert)
{
    return wo + feld + (wert.isNull() ? std::string(" leer") : " '" + fieldText(wert) + "'")
        + " ist kein gültiger Betrag; damit wird nicht gerechnet.";
}

std::string charsInRecordText(const std::string& wo, const std::string& feld)
{
    return wo + feld
        + " enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein Zeichen außerhalb "
          "von Windows-1252).";
}

} // namespace zelsap
