#include "import/access_import.h"

#include "files/output_lock.h"
#include "files/scratch_file.h"
#include "values/runtime_error.h"
#include "data/client_schema.h"
#include "data/transaction.h"
#include "import/import_error.h"
#include "import/value_fit.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zelsap {

namespace {

bool sameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

struct ClientTable {
    std::string name;
    std::vector<ColumnInfo> columns;
    bool found = false;
};

// Where each column of a source table goes.
struct TablePlan {
    std::string name; // in the new database
    std::vector<std::string> columns;
    std::vector<ColumnKind> kinds;
    std::vector<std::string> types;
};

// The client column of that name, if the table is a client table and has it.
const ColumnInfo* clientColumn(const ClientTable* client, const std::string& name)
{
    if (client)
        for (const ColumnInfo& info : client->columns)
            if (sameName(info.name, name))
                return &info;
    return nullptr;
}

class Importer {
public:
    Importer(ImportSource& source, const ImportOptions& options, ImportObserver& observer)
        : source_(source), options_(options), observer_(observer)
    {
    }

    ImportReport run(const std::string& target)
    {
        std::error_code ec;
        if (!options_.replace && std::filesystem::exists(target, ec))
            throw ImportError("Die Zieldatei existiert bereits, nichts geändert (--force ersetzt sie): " + target);
        // The lock keeps the scratch file from being taken for one of an
        // import that died; holding it, those of dead imports are ours to remove.
        const std::string resolved = resolvedOutputPath(target);
        OutputLock lock;
        std::string heldBy;
        if (!lock.tryLock(resolved, LockHolder::ofThisProcess("Übernahme"), heldBy))
            throw ImportError("Die Zieldatei wird gerade geschrieben" + (heldBy.empty() ? "" : " von " + heldBy) +
                              ", nichts geändert: " + target);
        removeStaleScratchFiles(resolved);
        ScratchFile scratch(target);
        scratch.vacate();
        Engine engine;
        try {
            db_ = createClientDatabase(engine, scratch.path(), options_.clientPassword);
            for (const std::string& name : tableNames(db_))
                clientTables_.push_back({name, tableColumns(db_, name)});
            for (const JetTable& table : source_.tables())
                importTable(table);
            for (std::string& warning : source_.warnings())
                report_.warnings.push_back(std::move(warning));
            for (std::string& note : source_.notes())
                report_.notes.push_back(std::move(note));
            if (observer_.cancelled())
                throw ImportCancelled();
        } catch (...) {
            db_.close(); // before the scratch file goes
            throw;
        }
        db_.close();
        for (const ClientTable& client : clientTables_)
            if (!client.found)
                report_.missingTables.push_back(client.name);
        if (options_.replace)
            scratch.commit();
        else if (!scratch.commitAsNew())
            throw ImportError("Die Zieldatei existiert bereits, nichts geändert (--force ersetzt sie): " + target);
        return report_;
    }

private:
    ClientTable* clientTable(const std::string& name)
    {
        for (ClientTable& client : clientTables_)
            if (sameName(client.name, name))
                return &client;
        return nullptr;
    }

    TablePlan plan(const JetTable& table, ClientTable* client)
    {
        TablePlan plan{client ? client->name : table.name, {}, {}, {}};
        std::vector<ColumnInfo> added;
        for (const JetColumn& column : table.columns) {
            const ColumnInfo* known = clientColumn(client, column.name);
            const ColumnInfo info = known ? *known : ColumnInfo{column.name, declaredTypeOf(column.type), false};
            if (!known)
                added.push_back(info);
            plan.columns.push_back(info.name);
            plan.kinds.push_back(kindOfDeclared(info.type));
            plan.types.push_back(info.type);
        }
        if (client) {
            for (const ColumnInfo& info : added)
                addColumn(db_, plan.name, info);
            for (const ColumnInfo& info : client->columns)
                if (std::none_of(plan.columns.begin(), plan.columns.end(),
                                 [&](const std::string& name) { return sameName(name, info.name); }))
                    report_.missingColumns.push_back({client->name, info.name});
        } else {
            createTable(db_, plan.name, added);
        }
        return plan;
    }

    void importTable(const JetTable& table)
    {
        ClientTable* client = clientTable(table.name);
        if (!client && options_.onlyClientTables) {
            report_.skippedTables.push_back(table.name);
            return;
        }
        if (client)
            client->found = true;
        const TablePlan target = plan(table, client);
        std::map<std::size_t, ImportReport::Misfit> misfits;
        std::vector<StoredValue> stored(target.columns.size());
        std::int64_t row = 0;
        Transaction transaction(db_);
        RowInserter inserter(db_, target.name, target.columns);
        source_.readRows(table, [&](const std::vector<JetValue>& values) {
            if (observer_.cancelled())
                throw ImportCancelled();
            ++row;
            for (std::size_t i = 0; i < values.size(); ++i) {
                FittedValue fitted = fittedValue(table, target, i, row, values[i]);
                if (fitted.misfit) {
                    auto& misfit = misfits.try_emplace(i, ImportReport::Misfit{target.name, target.columns[i],
                                                                               target.types[i], 0, row})
                                       .first->second;
                    ++misfit.count;
                }
                stored[i] = std::move(fitted.value);
            }
            insert(inserter, table, row, stored);
        });
        transaction.commit();
        checkRows(table, target.name, row);
        if (table.valuesOf)
            report_.notes.push_back(table.valuesOf->table + "." + table.valuesOf->column + " (" +
                                    table.valuesOf->kind + "): " + std::to_string(row) +
                                    " Werte in die Tabelle „" + target.name + "“ übernommen");
        for (auto& [column, misfit] : misfits)
            report_.misfits.push_back(std::move(misfit));
        report_.tables.push_back({target.name, row});
        observer_.tableImported(target.name, row);
    }

    static std::string where(const JetTable& table, std::int64_t row)
    {
        return "Tabelle „" + table.name + "“, Zeile " + std::to_string(row);
    }

    static FittedValue fittedValue(const JetTable& table, const TablePlan& target, std::size_t column,
                                   std::int64_t row, const JetValue& value)
    {
        try {
            return fitValue(value, target.kinds[column]);
        } catch (const ImportError& error) {
            throw ImportError(where(table, row) + ", Spalte „" + table.columns[column].name + "“: " + error.what() +
                              ". Nichts geschrieben.");
        }
    }

    static void insert(RowInserter& inserter, const JetTable& table, std::int64_t row,
                       const std::vector<StoredValue>& values)
    {
        try {
            inserter.insert(values);
        } catch (const RuntimeError& error) {
            throw ImportError(where(table, row) + ": " + error.description() + ". Nichts geschrieben.");
        }
    }

    // The rows written must be the rows read. The count the table
    // definition states is only kept up to date by Access when it closes
    // the file cleanly: a differing count is told, the rows read are kept.
    void checkRows(const JetTable& table, const std::string& name, std::int64_t read)
    {
        const std::int64_t written = countRows(db_, name);
        if (written != read)
            throw ImportError("Tabelle „" + table.name + "“: " + std::to_string(read) + " Zeilen gelesen, " +
                              std::to_string(written) + " geschrieben. Nichts geschrieben.");
        if (table.statedRows && *table.statedRows != read)
            report_.warnings.push_back("Tabelle „" + name + "“: laut Datei " + std::to_string(*table.statedRows) +
                                       " Zeilen, gelesen und übernommen " + std::to_string(read) +
                                       " (die Zahl in der Datei ist veraltet oder Zeilen sind beschädigt)");
    }

    ImportSource& source_;
    const ImportOptions& options_;
    ImportObserver& observer_;
    Database db_;
    std::vector<ClientTable> clientTables_;
    ImportReport report_;
};

} // namespace

ImportReport importTables(ImportSource& source, const std::string& target, const ImportOptions& options,
                          ImportObserver& observer)
{
    try {
        return Importer(source, options, observer).run(target);
    } catch (const RuntimeError& error) {
        throw ImportError("Die neue Mandantendatenbank kann nicht geschrieben werden: " + error.description() +
                          " Nichts geschrieben.");
    }
}

} // namespace zelsap
