#include "export/finding.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {

const char* findingKindName(FindingKind art)
{
    switch (art) {
    case FindingKind::TenantMissing: return "Einheiten ohne Zeile ihres aktuellen Bestandnehmers";
    case FindingKind::ArtFehlt: return "Einheiten ohne Art";
    case FindingKind::LohncodeFehlt: return "Dienstnehmer nur mit Posten ohne Lohncode";
    case FindingKind::ZeichenImSatz: return "Personalnummern oder Lohncodes mit unzulässigen Zeichen";
    case FindingKind::PostenMehrfach: return "mehrfach eingetragene Posten";
    case FindingKind::DatumVerkehrt: return "Vorschreibungen mit Ende vor dem Beginn";
    case FindingKind::DatumUngueltig: return "Vorschreibungen mit ungültigem Datum";
    case FindingKind::MwstMonatsmitte: return "MwSt-Zeilen, die nicht am Monatsersten beginnen";
    case FindingKind::PostenUnbekannt: return "Vorschreibungen von Posten, die AllgPostenDaten nicht kennt";
    case FindingKind::ObjektStatusSpaeter: return "Objekte mit Status-Monat nach dem des Mandanten";
    case FindingKind::BetragUngueltig: return "Beträge oder Prozentsätze, die keine Zahl sind";
    case FindingKind::MwstOhneSpalte: return "MwSt-Sätze ohne Spalte in AllgMwstDaten";
    case FindingKind::SchemaLuecke: return "fehlende Tabellen oder Spalten";
    case FindingKind::StatusFehlt: return "Status-Monate, die leer oder kein Datum sind";
    case FindingKind::StatusVorMwst: return "Status-Monate vor der MwSt-Tabelle";
    case FindingKind::MwstZeileUngueltig: return "MwSt-Zeilen mit leerem oder ungültigem Wert";
    case FindingKind::EuroKursUngueltig: return "Euro-Kurse, die keine Zahl sind";
    case FindingKind::NameZuLang: return "Namen, die länger als ihr Feld sind";
    case FindingKind::VorschreibungOhneWert: return "Vorschreibungen ohne Betrag oder Datum";
    case FindingKind::VorschreibungDoppelt: return "doppelt eingetragene Vorschreibungen";
    }
    return "";
}

std::string datumVerkehrtText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr, Date ab,
                              Date bis)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " endet (" + Format(bis) + ") vor ihrem Beginn (" + Format(ab) + "); sie wird nicht gezählt.";
}

std::string mwstMonatsmitteText(Date gueltigAb)
{
    return "Die MwSt-Zeile ab " + Format(gueltigAb)
        + " beginnt nicht am Monatsersten; jeder Monat wird einmal gezählt, im Abschnitt mit seinem ersten Tag.";
}

std::string datumUngueltigText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr,
                               const std::string& feld, const std::string& wert)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": die Vorschreibung des Postens " + std::to_string(poNr)
        + " hat kein gültiges Datum (" + feld + " '" + wert + "'); sie fehlt in der SAP-Datei und im Protokoll.";
}

std::string postenUnbekanntText(const std::string& objNrText, const std::string& beNrText, std::int32_t poNr)
{
    return "Objekt " + objNrText + ", Einheit " + beNrText + ": Vorschreibungen des Postens " + std::to_string(poNr)
        + ", den AllgPostenDaten nicht kennt; sie stehen ohne Text und gehen nicht an SAP.";
}

std::string betragUngueltigText(const std::string& wo, const std::string& feld, const Variant& wert)
{
    return wo + feld + (wert.isNull() ? std::string(" leer") : " '" + fieldText(wert) + "'")
        + " ist kein gültiger Betrag; damit wird nicht gerechnet.";
}

std::string zeichenImSatzText(const std::string& wo, const std::string& feld)
{
    return wo + feld
        + " enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein Zeichen außerhalb "
          "von Windows-1252).";
}

} // namespace zelsap
