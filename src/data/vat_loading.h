#pragma once
// Loading the VAT-rate history from the client database (MwstDatenLaden).
#include "common/mwst_tabelle.h"
#include "data/database.h"
#include "ui/message_box.h"

#include <string>
#include <vector>

namespace zelsap {

// Reads AllgMwstDaten newest first through a connection of its own. An
// empty table shows "Schwerer Fehler, Mwst-Daten leer! Bitte Datenbank
// Updaten!" and yields the default row; a missing column (3265) shows
// "Datenbank-Fehler - falsche Versionsnummer, benötigte Felder fehlen.",
// any other error its description titled "Laufzeitfehler: " + number.
// After an error the rows read so far are kept; none gives the default row.
std::vector<MwstZeile> MwstDatenLaden(Engine& engine, const std::string& clientDbPath,
                                      const std::string& password, MessageBoxPort& messages);

// A loader for MwstTabelle that reads the given client database.
MwstTabelle::Laden vatLoaderFor(Engine& engine, std::string clientDbPath, std::string password);

} // namespace zelsap
