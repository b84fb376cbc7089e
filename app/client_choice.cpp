/*
 * Opens a client database once, only to prove it is one, and then builds the form's call
 * parameters for it. A RuntimeError from either step becomes a German message window and an empty
 * result. chooseClient repeats a file choice supplied by the caller until a file opens or the
 * choice comes back empty. A file that is no client database therefore leads back to the dialog
 * rather than ending the choice.
 */
#include "client_choice.h"

#include "export_run.h"

#include "data/client_key.h"
#include "data/database.h"
#include "values/runtime_error.h"

namespace zelsap::app {

std::optional<ClientChoice> openClient(const std::string& db, MessageBoxPort& messages,
                                       const std::string& statusMonth, std::int32_t workstation,
                                       const std::string& please)
{
    try {
        // Checked before the call parameters are made, whose password step
        // would report a wrong file in its own words on standard error.
        {
            // The engine and its connection live only inside this block, so the test connection is
            // closed again before callParametersFor is called with the same file.
            Engine engine;
            mustOpenAsClient(engine, db, databasePassword());
        }
        return ClientChoice{db, callParametersFor(db, statusMonth, workstation)};
    } catch (const RuntimeError& e) {
        messages.show("Die Datei \"" + db + "\" lässt sich nicht als Mandantendatenbank öffnen:\n\n"
                           + e.description() + " (Fehler " + std::to_string(e.number()) + ")"
                           + (please.empty() ? std::string() : "\n\n" + please),
                       MsgButtons::OK, MsgIcon::Critical, "SAP Export");
        return std::nullopt;
    }
}

std::optional<ClientChoice> chooseClient(const std::function<std::string()>& choose, MessageBoxPort& messages,
                                          const std::string& statusMonth, std::int32_t workstation)
{
    // Ends only on a cancelled dialog (empty path) or on a file that opens; each failed file has
    // already been reported by openClient.
    for (;;) {
        const std::string db = choose();
        if (db.empty())
            return std::nullopt;
        if (auto choice = openClient(db, messages, statusMonth, workstation, "Bitte die Mandantendatenbank wählen."))
            return choice;
    }
}

} // namespace zelsap::app
