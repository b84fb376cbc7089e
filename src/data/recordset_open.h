#pragma once
// Opening a recordset on a connection (internal to the data layer).
#include "data/jet_dialect.h"
#include "data/recordset.h"

#include <memory>

namespace zelsap {

class Connection;

Recordset openRecordsetOn(std::shared_ptr<Connection> connection, TranslatedSql sql);

// Field names compare without regard to case (ASCII and the German umlauts).
std::string foldFieldName(std::string_view name);
void foldFieldNameInPlace(std::string& name);

} // namespace zelsap
