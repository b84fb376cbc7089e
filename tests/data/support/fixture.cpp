/*
 * Builds the test databases and turns recordset rows into comparable text. makeFixtureDb creates a
 * database at a path, lays down the client schema, fills it with the sample client and closes it,
 * returning the path for callers to open. shown renders one Variant, and dump walks a recordset to
 * its end, joining the named fields of each row with '|'.
 */
#include "support/fixture.h"

#include "support/sample_client.h"

#include "data/client_schema.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace zelsap::test {

std::string makeFixtureDb(Engine& engine, const std::string& path, const std::string& password)
{
    // An empty password adds no ";pwd=" part to the create string.
    Database db = engine.createDatabase(path, password.empty() ? std::string() : ";pwd=" + password);
    createClientSchema(db);
    SampleClient(db).queryClient();
    // The database is closed so callers open their own connection from the returned path.
    db.close();
    return path;
}

} // namespace zelsap::test

#include <cstdio>

namespace zelsap::test {

std::string shown(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Null: return "Null";
    case Variant::Kind::Empty: return "Empty";
    case Variant::Kind::Date: return value.asDate().toIso();
    case Variant::Kind::String: return value.asText();
    case Variant::Kind::Double:
    case Variant::Kind::Currency: {
        char text[64];
        // Ten significant digits hide float noise: 43.425000000000004 prints as "43.425" and 310.0
        // as "310".
        std::snprintf(text, sizeof text, "%.10g", value.asDouble());
        return text;
    }
    // All other kinds are printed as whole numbers through asLong.
    default: return std::to_string(value.asLong());
    }
}

std::vector<std::string> dump(Recordset& rs, const std::vector<std::string>& fields)
{
    std::vector<std::string> out;
    // The recordset is read up to eof and left there, so dumping it again yields nothing.
    for (; !rs.eof(); rs.moveNext()) {
        std::string line;
        for (const std::string& f : fields)
            line += (line.empty() ? "" : "|") + shown(rs.field(f));
        out.push_back(line);
    }
    return out;
}

} // namespace zelsap::test
