#include "data/client_rekey.h"

#include "data/client_location.h"
#include "data/jet_error.h"
#include "data/sql_connection.h"

#include <filesystem>

namespace zelsap {

std::string rekeyClientDatabase(Engine& engine, const std::string& path, const std::string& oldKey,
                                const std::string& newKey, const std::function<bool()>& cancelled)
{
    if (!ClientLocation(path).usesClientKey())
        throw jetError(jet_error::NotAValidPassword, {}, "eine Datenbank auf einem Server hat keinen Schlüssel");
    if (const std::string why = notARegularFile(path); !why.empty())
        throw RuntimeError(jet_error::CannotOpen, why + ".");
    // The rewrite replaces the file by name: through a link it would put a
    // second, re-keyed client in the link's place and leave the real one
    // with the old key. The file the link names is re-keyed where it is.
    std::error_code ec;
    std::string file = path;
    if (std::filesystem::is_symlink(path, ec)) {
        file = std::filesystem::canonical(path, ec).string();
        if (ec)
            throw RuntimeError(jet_error::CannotOpen, path + ": der Link lässt sich nicht auflösen (" + ec.message() + ").");
    }
    Database db = engine.openDatabase(file, true, false, connectWithKey(oldKey));
    embeddedConnection(db).stopWhen(cancelled);
    try {
        db.setPassword(oldKey, newKey);
    } catch (const AfterReplacementError& error) {
        throw RekeyedError(error.number(), error.description());
    }
    db.close();
    return file;
}

} // namespace zelsap
