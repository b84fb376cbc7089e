#pragma once
// What the Jet dialect does differently on PostgreSQL, after the rewrites
// both engines share (internal to the dialect layer).
#include "data/jet_dialect.h"
#include "data/sql_tokens.h"

#include <string>

namespace zelsap {

// Names in brackets or backquotes become quoted names as the server folds
// plain ones (ASCII letters to lower case); Int(x) becomes floor(x);
// DateValue('text') a date parameter (noted in the translation), DateValue
// of anything else a cast; "/" divides in numeric as Jet's always divides
// in floating point; the lifted literals' marks become $1, $2, ...
void renderForServer(SqlTokens& tokens, TranslatedSql& out);

// A name as the server holds it when written without quotes.
std::string serverFoldedName(std::string_view name);
// A name quoted for the server.
std::string serverQuotedName(std::string_view name);

} // namespace zelsap
