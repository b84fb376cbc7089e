#include "data/client_rekey.h"

#include "data/jet_error.h"
#include "data/sql_connection.h"

namespace zelsap {


void rekeyClientDatabase(Engine& engine, const std::string& path, const std::string& oldKey,
                         const std::string& newKey, const std::function<bool()>& cancelled)
{
    if (isServerAddress(path))
        throw jetError(jet_error::NotAValidPassword, {}, "eine Datenbank auf einem Server hat keinen Schlüssel");
    Database db = engine.openDatabase(path, true, false, ";pwd=" + oldKey);
    embeddedConnection(db).stopWhen(cancelled);
    db.setPassword(oldKey, newKey);
    db.close();
}

} // namespace zelsap
