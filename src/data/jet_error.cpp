/*
 * Turns a Jet error number into the RuntimeError that leaves the storage layer, with the number's
 * German standard text. standardText maps each number to its text, and any number without a case
 * falls to one generic text. jetError puts the subject into that text's single "%s" slot and
 * appends the engine's own text in parentheses, passing both through redactedAddress first.
 */
#include "data/jet_error.h"

#include "data/address_redaction.h"

#include <string_view>

namespace zelsap {

namespace {

// The standard text of a number; "%s" stands for the subject.
std::string_view standardText(std::int32_t number)
{
    // The "%s" here is no printf format. jetError finds and replaces it as plain text, so a
    // subject that holds "%s" or "%d" is never expanded. Texts without the slot drop the subject.
    // Each view points into a string literal, so it outlives the call.
    switch (number) {
    case jet_error::PermissionDenied: return "Zugriff verweigert: '%s'.";
    case jet_error::PathFileAccess: return "Fehler beim Zugriff auf Pfad/Datei '%s'.";
    case jet_error::UpdateWithoutEdit: return "Update oder CancelUpdate ohne AddNew oder Edit.";
    case jet_error::NoCurrentRecord: return "Kein aktueller Datensatz.";
    case jet_error::DuplicateKey:
        return "Die von Ihnen vorgenommenen Änderungen an der Tabelle konnten nicht vorgenommen "
               "werden, da der Index, Primärschlüssel oder die Beziehung mehrfach vorkommende "
               "Werte enthalten würde.";
    case jet_error::FileNotFound: return "Datei '%s' nicht gefunden.";
    case jet_error::NotUpdatable:
        return "Aktualisieren nicht möglich. Datenbank oder Objekt ist schreibgeschützt.";
    case jet_error::NotAValidPassword: return "Kein zulässiges Kennwort.";
    case jet_error::PathNotFound:
        return "'%s' ist kein zulässiger Pfad. Stellen Sie sicher, dass der Pfadname richtig "
               "geschrieben ist.";
    case jet_error::FileInUse:
        return "Datei '%s' konnte nicht verwendet werden; Datei wird bereits verwendet.";
    case jet_error::SqlSyntax: return "Syntaxfehler in der SQL-Anweisung.";
    case jet_error::TooFewParameters: return "Zu wenig Parameter.";
    case jet_error::InputTableNotFound:
        return "Das Datenbankmodul findet die Eingabetabelle oder Abfrage '%s' nicht.";
    case jet_error::TableExists: return "Tabelle '%s' existiert bereits.";
    case jet_error::CharactersAfterEnd: return "Zeichen nach Ende der SQL-Anweisung gefunden.";
    case jet_error::Locked: return "Aktualisieren nicht möglich; momentan gesperrt.";
    case jet_error::ItemNotFound: return "Element '%s' in dieser Auflistung nicht gefunden.";
    case jet_error::NullNotAllowed: return "Das Feld '%s' darf keine Null sein.";
    case jet_error::ValidationRule:
        return "Ein oder mehrere Werte werden von der Gültigkeitsregel verhindert.";
    case jet_error::UnrecognizedFormat: return "Nicht erkanntes Datenbankformat '%s'.";
    case jet_error::ExclusiveInUse:
        return "Die Datenbank '%s' ist von einem anderen Programm oder Benutzer geöffnet und kann nicht "
               "exklusiv geöffnet werden.";
    case jet_error::TableNotFound: return "Tabelle '%s' ist nicht vorhanden.";
    case jet_error::ObjectInvalid: return "Objekt ist ungültig oder nicht mehr festgelegt.";
    case jet_error::DataTypeMismatch: return "Datentypen in Kriterienausdruck unverträglich.";
    case jet_error::DatabaseCorrupt: return "Die Datenbank '%s' ist beschädigt.";
    case jet_error::CannotOpen: return "Die Datei '%s' kann nicht geöffnet werden.";
    case jet_error::DatabaseExists: return "Die Datenbank '%s' existiert bereits.";
    case jet_error::FileExists: return "Datei '%s' existiert bereits.";
    case jet_error::UnknownField: return "Das Feld '%s' wird nicht erkannt.";
    case jet_error::CriteriaSyntax: return "Syntaxfehler in Ausdruck.";
    case jet_error::ConnectionFailed: return "Verbindung zum Datenbankserver '%s' fehlgeschlagen.";
    case jet_error::WriteConflict:
        return "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.";
    case jet_error::DiskFull: return "Der Datenträger ist voll: '%s' kann nicht weitergeschrieben werden.";
    case jet_error::DeviceIo:
        return "Ein-/Ausgabefehler des Datenträgers bei '%s' (ist er voll oder defekt?).";
    case jet_error::NoPermission: return "Keine Berechtigung auf '%s'.";
    // Reached by every number without a case, including Unexpected (3000) and any number a caller
    // makes up. The text is then generic, but the number passed in is kept on the error.
    default: return "Fehler des Datenbankmoduls.";
    }
}

} // namespace

// Example: FileNotFound with subject "kunden.db" and no engine text gives "Datei 'kunden.db' nicht
// gefunden.", assuming redaction leaves a plain file name as it is.
RuntimeError jetError(std::int32_t number, const std::string& subject, const std::string& engineText)
{
    // The subject may be a server address, and the engine's text may quote it.
    std::string text(standardText(number));
    // Only the first "%s" is replaced, and no standard text has a second one.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, redactedAddress(subject));
    // The engine text gets the subject as a second argument, so redaction knows which address to
    // look for in it. With an empty engine text nothing is appended, not even "()".
    if (!engineText.empty())
        text += " (" + redactedAddress(engineText, subject) + ")";
    // The number travels with the text so that callers can compare it against the jet_error
    // constants.
    return RuntimeError(number, text);
}

} // namespace zelsap
