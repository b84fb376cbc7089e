/*
 * Holds one form's data source: its settings, a kept database and one recordset. Changing the
 * database name or connect text closes the database, which database() reopens shared on next use.
 * refresh reruns the record source into the same recordset, so an unchanged query text can reuse
 * its statement.
 */
#include "data/data_source.h"

#include "data/jet_error.h"

namespace zelsap {

DataSource::DataSource(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

void DataSource::setDatabaseName(std::string path)
{
    // Setting the same path again keeps the open connection and everything prepared on it.
    if (path != databaseName_)
        database_.close();
    databaseName_ = std::move(path);
}

void DataSource::setConnect(std::string connect)
{
    if (connect != connect_)
        database_.close();
    connect_ = std::move(connect);
}

void DataSource::setRecordSource(std::string jetSql) { recordSource_ = std::move(jetSql); }

Database& DataSource::database()
{
    if (!database_.isOpen())
        database_ = engine_.openDatabase(databaseName_, false, false, connect_);
    return database_;
}

void DataSource::refresh()
{
    // A failed refresh leaves no stale result behind to be read as current.
    refreshed_ = false;
    try {
        database().openRecordsetInto(recordset_, recordSource_);
    } catch (...) {
        recordset_.close();
        throw;
    }
    refreshed_ = true;
}

Recordset& DataSource::recordset()
{
    if (!refreshed_)
        throw jetError(jet_error::ObjectInvalid);
    return recordset_;
}

} // namespace zelsap
