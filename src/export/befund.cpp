/*
 * Builds the German texts for findings: befundArtName gives each kind of finding its heading, and
 * each ...Text function assembles one message from the object and unit number texts, an item
 * number and the dates or values involved. The functions keep no state and can be called in any
 * order.
 */
#include "export/befund.h"

#include "values/field_text.h"
#include "values/format.h"

namespace zelsap {

const char* befundArtName(BefundArt art)
{
    // Every enumerator has its own heading; a value outside the listed enumerators leaves the
    // switch and gets the empty string below.
    switch (art) {
    case BefundArt::MieterFehlt: return "Einheiten ohne Zeile ihres aktuellen Bestandnehmers";
    case BefundArt::ArtFehlt: return "Einheiten ohne Art";
    case BefundArt::LohncodeFehlt: return "Dienstnehmer nur mit Posten ohne Lohncode";
    case BefundArt::ZeichenImSatz: return "Personalnummern oder Lohncodes mit unzulässigen Zeichen";
    case BefundArt::PostenMehrfach: return "mehrfach eingetragene Posten";
    case BefundArt::DatumVerkehrt: return "Vorschreibungen mit Ende vor dem Beginn";
    case BefundArt::DatumUngueltig: return "Vorschreibungen mit ungültigem Datum";
    case BefundArt::MwstMonatsmitte: return "MwSt-Zeilen, die nicht am Monatsersten beginnen";
    case BefundArt::PostenUnbekannt: return "Vorschreibungen von Posten, die AllgPostenDaten nicht kennt";
    case BefundArt::ObjektStatusSpaeter: return "Objekte mit Status-Monat nach dem des Mandanten";
    case BefundArt::BetragUngueltig: return "Beträge oder Prozentsätze, die keine Zahl sind";
    case BefundArt::MwstOhneSpalte: return "MwSt-Sätze ohne Spalte in AllgMwstDaten";
    case BefundArt::SchemaLuecke: return "fehlende Tabellen oder Spalten";
    }
    return "";
}

// The end date is printed before the start date, as the sentence reads: the charge ends (bis)
// before it begins (ab). The item number is written as a plain decimal.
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

// feld and wert appear exactly as given, wert in single quotes, so the raw text that failed to
// parse as a date is shown.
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

// wo is prefixed verbatim and must bring its own separator, e.g. "Objekt 7, Posten 12: "; feld
// follows with no space. A Null value reads as " leer", anything else as its field text in quotes.
std::string betragUngueltigText(const std::string& wo, const std::string& feld, const Variant& wert)
{
    return wo + feld + (wert.isNull() ? std::string(" leer") : " '" + fieldText(wert) + "'")
        + " ist kein gültiger Betrag; damit wird nicht gerechnet.";
}

// Uses the same wo and feld convention as betragUngueltigText: wo carries the trailing separator.
std::string zeichenImSatzText(const std::string& wo, const std::string& feld)
{
    return wo + feld
        + " enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein Zeichen außerhalb "
          "von Windows-1252).";
}

} // namespace zelsap
