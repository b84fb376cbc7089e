#include "export/befund.h"

#include "common/format.h"

namespace zelsap {

const char* befundArtName(BefundArt art)
{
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

std::string zeichenImSatzText(const std::string& wo, const std::string& feld)
{
    return wo + feld
        + " enthält ein Zeichen, das den SAP-Satz zerstört (Zeilenumbruch, Steuerzeichen oder ein Zeichen außerhalb "
          "von Windows-1252).";
}

} // namespace zelsap
