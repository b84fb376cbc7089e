#pragma once
// A named data source of a form (BE_Data, VO_Data1, ...): a database name,
// a connect text and one current query, whose recordset the callers read
// after refresh. The database is opened (shared) at the first refresh and
// kept; the same query text with other literal values reuses its prepared
// statement.
#include "data/database.h"
#include "data/recordset.h"

#include <string>

namespace zelsap {

class DataSource {
public:
    DataSource(Engine& engine, std::string name);

    const std::string& name() const { return name_; }

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string path);
    const std::string& connect() const { return connect_; }
    void setConnect(std::string connect);
    const std::string& recordSource() const { return recordSource_; }
    void setRecordSource(std::string jetSql);

    // Runs the record source; the recordset then holds its result on the
    // first row. Open errors of the database (3024, 3031, ...) and query
    // errors surface here.
    void refresh();
    // The result of the last refresh; error 3420 before the first one.
    Recordset& recordset();
    bool refreshed() const { return refreshed_; }
    // The database of this data source (opened on demand).
    Database& database();

private:
    Engine& engine_;
    std::string name_;
    std::string databaseName_;
    std::string connect_;
    std::string recordSource_;
    Database database_;
    Recordset recordset_;
    bool refreshed_ = false;
};

} // namespace zelsap
