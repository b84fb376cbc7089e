#include "data/client_connection.h"

#include "files/scratch_file.h"

#include "data/client_columns.h"
#include "data/jet_error.h"

#include <algorithm>
#include <array>

namespace zelsap {

namespace {

constexpr const char* Access2000 = "Access 2000;";
constexpr const char* AccessAlt = "Access;";

// "Access 2000;" stays; anything else becomes "Access;" in place.
std::string normalisedPrefix(Variant& parameter)
{
    if (parameter.kind() == Variant::Kind::String && parameter.asText() == Access2000)
        return Access2000;
    parameter = Variant(AccessAlt);
    return AccessAlt;
}

std::string normalisedPrefix(std::string& connect)
{
    if (connect != Access2000)
        connect = AccessAlt;
    return connect;
}

} // namespace

Variant DatenquellenVerbinden(ConnectionContext& context, const std::vector<DataSource*>& dataSources,
                              const std::string& location)
{
    Procedure procedure(context.reporter, location);
    bool first = true;
    for (DataSource* source : dataSources) {
        if (first) {
            procedure.step([&] { DbOeffnenPruefen(context, source->databaseName()); });
            first = false;
        }
        procedure.step([&] {
            const std::string prefix = context.state.gProgrammName == "RDNDokImport"
                                           ? normalisedPrefix(context.dokImportConnect)
                                           : normalisedPrefix(context.state.gAufrufParameter[4]);
            source->setConnect(prefix + "pwd=" + databasePassword() + ";");
        });
    }
    return Variant();
}

void DbOeffnenPruefen(ConnectionContext& context, const std::string& path)
{
    // A server keeps its own logins: a database there has no password to set.
    if (isServerAddress(path)) {
        context.engine.openDatabase(path).close();
        return;
    }
    // A rewrite of the file with a new key that died left its copy beside
    // it: client data that nobody else removes.
    removeStaleScratchFilesWhenFree(path);
    try {
        Database db = context.engine.openDatabase(path, false, false, connectWithKey(databasePassword()));
        db.close();
    } catch (const RuntimeError&) {
        DbPasswortSetzen(context, path);
    }
}

void DbPasswortSetzen(ConnectionContext& context, const std::string& path)
{
    // An encrypted file, a missing one or one in use elsewhere: nothing to
    // do now, and nothing the user could act on.
    static constexpr std::array<std::int32_t, 6> quiet = {jet_error::NotAValidPassword, 3001, 3621, 3704,
                                                          jet_error::FileNotFound, jet_error::ExclusiveInUse};
    Database db;
    try {
        db = context.engine.openDatabase(path, true, false, ";PWD=");
        // Known to be a client database before a byte of it is written:
        // another program's database stays as it is.
        const std::vector<std::string> gaps = missingClientColumns(db, false);
        if (lacksClientTables(gaps))
            throw RuntimeError(jet_error::UnrecognizedFormat, notAClientDatabaseText(path));
        if (!gaps.empty())
            throw RuntimeError(jet_error::ItemNotFound, missingClientColumnsText(gaps));
        db.setPassword("", databasePassword());
        db.close();
    } catch (const RuntimeError& error) {
        db.close();
        if (std::find(quiet.begin(), quiet.end(), error.number()) != quiet.end())
            return;
        context.messages.show("The following error has occured.\n\nError Number: " + std::to_string(error.number()) +
                                  "\nError Source: Set_DBPassword\nError Description: " + error.description(),
                              MsgButtons::OK, MsgIcon::Critical, "An Error has Occured!");
    }
}

} // namespace zelsap
