#pragma once
// The tables of a client database as the component reads them, and a
// believable demo client to fill them with.
#include "data/database.h"

#include <string>
#include <vector>

namespace zelsap {

// The tables of a client database, in the order they are created.
const std::vector<std::string>& clientTableNames();

// Creates the tables and indexes of a client database on an open, empty
// database (all in one transaction).
void createClientSchema(Database& db);

// Creates a new encrypted client database with the schema. Refuses (error
// 58, "Datei existiert bereits") to touch an existing file. A server
// address names an existing database that must not hold a client yet
// (error 3204); its password is the server's business.
Database createClientDatabase(Engine& engine, const std::string& path, const std::string& password);

// Fills an empty client database with a small Viennese client: objects
// with units, tenants (some employees with personnel numbers), charge items
// with and without wage codes, keys, dispatch addresses, VAT history,
// accounts of the account master, client record and settings. The demo year is `year`.
void fillDemoData(Database& db, int year = 2024);

// The name in the demo client's record, by which `zelsap demo` knows a
// client it made.
inline constexpr const char* DemoClientName = "Hausverwaltung Praterstern GmbH";

} // namespace zelsap
