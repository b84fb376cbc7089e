#include "data/client_copy.h"

#include "values/currency.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/jet_error.h"
#include "data/recordset_open.h"
#include "data/transaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace zelsap {

namespace {

// The server's own key of the charges is made anew by the target.
bool copied(const std::string& folded) { return folded != "vopolfdnr"; }

// Every number with a fraction in a client table is money or a rate, kept
// to four places on the server and read by the export as Currency: a value
// within 1e-9 of four places is that value (the noise of an amount computed
// in floating point); anything else would lose a digit. nullopt then.
std::optional<Currency> atFourPlaces(double value)
{
    constexpr double Noise = 1e-9;
    const double scaled = value * Currency::Scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        return std::nullopt;
    const auto raw = static_cast<std::int64_t>(std::llround(scaled));
    if (std::fabs(value - static_cast<double>(raw) / Currency::Scale) > Noise)
        return std::nullopt;
    return Currency::fromRaw(raw);
}

// A value as a Jet literal; the dialect lifts it into a parameter again.
// Money at four places; what is more exact (only ever compared, never
// written: refuseLoss stops the copy first) exactly.
std::string literal(const Variant& value)
{
    using K = Variant::Kind;
    switch (value.kind()) {
    case K::Empty:
    case K::Null: return "NULL";
    case K::Double:
    case K::Currency: {
        if (const std::optional<Currency> money = atFourPlaces(value.asDouble()))
            return money->toPlainText();
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value.asDouble());
        return text;
    }
    case K::Date: return "'" + value.asDate().toIso() + "'";
    case K::String: {
        std::string out = "'";
        for (const char c : value.asText())
            out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    default: return std::to_string(value.asLong());
    }
}

// A value as compared between source and target: exact, type and all.
std::string shown(const Variant& value)
{
    return std::to_string(static_cast<int>(value.kind() == Variant::Kind::Currency ? Variant::Kind::Double : value.kind())) +
           ":" + (value.isNull() || value.isEmpty() ? std::string() : literal(value));
}

void refuseLoss(const Variant& value, const std::string& table, std::int64_t row, const std::string& column)
{
    const auto kind = value.kind();
    if ((kind != Variant::Kind::Double && kind != Variant::Kind::Currency) || atFourPlaces(value.asDouble()))
        return;
    throw RuntimeError(jet_error::Unexpected, "Tabelle " + table + ", Zeile " + std::to_string(row) + ", Spalte " +
                                                  column + ": der Betrag " + literal(value) +
                                                  " hat mehr als vier Nachkommastellen oder ist zu groß; das Ziel "
                                                  "hielte ihn nicht wie die Quelle");
}

struct Columns {
    std::vector<std::string> names;        // as the source spells them
    std::vector<std::int32_t> source, target; // field indexes
};

Columns commonColumns(Recordset& from, Recordset& to)
{
    Columns columns;
    for (std::int32_t f = 0; f < from.fieldCount(); ++f) {
        const std::string name = from.fieldName(f);
        const std::string folded = foldFieldName(name);
        for (std::int32_t t = 0; t < to.fieldCount(); ++t)
            if (copied(folded) && foldFieldName(to.fieldName(t)) == folded) {
                columns.names.push_back(name);
                columns.source.push_back(f);
                columns.target.push_back(t);
                break;
            }
    }
    return columns;
}

std::vector<std::string> rowTexts(Recordset& rs, const std::vector<std::int32_t>& fields)
{
    std::vector<std::string> rows;
    if (rs.recordCount() > 0)
        rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        std::string row;
        for (const std::int32_t f : fields)
            row += shown(rs.field(f)) + "|";
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::int64_t copyTable(Database& from, Database& to, const std::string& table)
{
    Recordset source = from.openRecordset("SELECT * FROM [" + table + "]");
    Recordset empty = to.openRecordset("SELECT * FROM [" + table + "] WHERE 1 = 0");
    const Columns columns = commonColumns(source, empty);
    std::string head = "INSERT INTO [" + table + "] (";
    for (std::size_t c = 0; c < columns.names.size(); ++c)
        head += (c ? ", [" : "[") + columns.names[c] + "]";
    head += ") VALUES (";
    std::int64_t rows = 0;
    {
        Transaction transaction(to);
        for (; !source.eof(); source.moveNext(), ++rows) {
            std::string sql = head;
            for (std::size_t c = 0; c < columns.source.size(); ++c) {
                const Variant value = source.field(columns.source[c]);
                refuseLoss(value, table, rows + 1, columns.names[c]);
                sql += (c ? ", " : "") + literal(value);
            }
            to.execute(sql + ")");
        }
        transaction.commit();
    }
    // Checked row by row: every value as the target holds it must be the
    // source's, or the copy would lose what the target's type cannot hold.
    Recordset written = to.openRecordset("SELECT * FROM [" + table + "]");
    const std::vector<std::string> before = rowTexts(source, columns.source);
    const std::vector<std::string> after = rowTexts(written, columns.target);
    const auto [differs, _] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    if (before.size() != after.size() || differs != before.end())
        throw RuntimeError(jet_error::Unexpected, "Tabelle " + table + ": das Ziel hält die Zeile nicht wie die Quelle (" +
                                                      (differs != before.end() ? *differs : std::string("Anzahl")) + ")");
    return rows;
}

void removeTarget(Engine& engine, const std::string& target)
{
    std::error_code ec;
    if (!isServerAddress(target)) {
        std::filesystem::remove(target, ec);
        return;
    }
    try {
        Database db = engine.openDatabase(target);
        for (const std::string& table : clientTableNames()) {
            try {
                db.execute("DROP TABLE [" + table + "]");
            } catch (const RuntimeError&) {
            }
        }
    } catch (const RuntimeError&) {
    }
}

} // namespace

void copyClientDatabase(Engine& engine, const std::string& source, const std::string& target,
                        const std::string& password, const std::function<void(const CopiedTable&)>& tableDone)
{
    Database from = engine.openDatabase(source, false, true, connectWithKey(password));
    Database to = createClientDatabase(engine, target, password);
    try {
        for (const std::string& table : clientTableNames())
            tableDone({table, copyTable(from, to, table)});
    } catch (...) {
        to.close();
        removeTarget(engine, target);
        throw;
    }
}

} // namespace zelsap
