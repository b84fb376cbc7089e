#include "client_choice.h"

#include "export_run.h"

#include "common/runtime_error.h"

namespace zelsap::app {

std::optional<ClientChoice> chooseClient(const std::function<std::string()>& waehlen, MessageBoxPort& meldungen,
                                          const std::string& statusMonat, std::int32_t arbeitsplatz)
{
    for (;;) {
        const std::string db = waehlen();
        if (db.empty())
            return std::nullopt;
        try {
            return ClientChoice{db, callParametersFor(db, statusMonat, arbeitsplatz)};
        } catch (const RuntimeError& e) {
            meldungen.show("Die Datei \"" + db + "\" lässt sich nicht als Mandantendatenbank öffnen:\n\n"
                               + e.description() + " (Fehler " + std::to_string(e.number())
                               + ")\n\nBitte die Mandantendatenbank wählen.",
                           MsgButtons::OK, MsgIcon::Critical, "SAP Export");
        }
    }
}

} // namespace zelsap::app
