#pragma once
// Connecting a form's data sources to the client database, and giving a
// client database without password the component's password.
#include "common/error_reporter.h"
#include "values/variant.h"
#include "component/shared_state.h"
#include "data/client_key.h"
#include "data/data_source.h"
#include "data/database.h"
#include "ui/message_box.h"

#include <string>
#include <vector>

namespace zelsap {

// What the connection procedures need of the component.
struct ConnectionContext {
    SharedState& state;
    Engine& engine;
    ErrorReporter& reporter;
    MessageBoxPort& messages;
    // The shared connect text used instead of call parameter 4 when
    // gProgrammName is "RDNDokImport".
    std::string dokImportConnect;
};

// Connects the data sources of a form, in their order, each of which has
// its database name set: checks the database once (DbOeffnenPruefen on the
// first one's name), then sets each Connect to prefix + "pwd=" + password +
// ";". The prefix is call parameter 4 when it is exactly "Access 2000;";
// otherwise "Access;", which is written back into the parameter. Errors are
// reported under `location` (the calling form's location text). The result
// is Empty; callers ignore it.
Variant DatenquellenVerbinden(ConnectionContext& context, const std::vector<DataSource*>& dataSources,
                              const std::string& location);

// Opens and closes the database once with the password; when that fails,
// DbPasswortSetzen gives it the password.
void DbOeffnenPruefen(ConnectionContext& context, const std::string& path);

// Encrypts a database without password with the component's password: into
// a new file that replaces the old one only when complete. Errors 3031,
// 3001, 3621, 3704, 3024 and 3356 (an encrypted file, a missing file, a
// file in use) end it quietly; any other error is shown in a message box
// titled "An Error has Occured!".
void DbPasswortSetzen(ConnectionContext& context, const std::string& path);

} // namespace zelsap
