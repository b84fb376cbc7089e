// Which conditions of a server text a run of asks may be read ahead by, and
// the text that reads for every value of them.
#include "data/postgres/pg_read_ahead.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// The conditions as "parameter:column" ('+' for one the select list shows).
std::string conditionsOf(const std::string& sql)
{
    std::string out;
    for (const ReadAheadShape::Condition& c : readAheadShape(sql).conditions)
        out += (out.empty() ? "" : " ") + std::to_string(c.parameter + 1) + ":" + c.column + (c.shown ? "+" : "");
    return out;
}

TEST(ReadAheadShape, findsTheEqualitiesJoinedByAndAndWhetherTheirColumnsAreShown)
{
    struct Case {
        const char* sql;
        const char* conditions;
    };
    const Case cases[] = {
        // The charges of a unit: the object's number stays, the unit's changes.
        {"SELECT ObjPoNr, VoPoBetrag, VoPoBeNr FROM (Vorschreibungen LEFT JOIN ObjEntgPoDaten ON "
         "(Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr)) WHERE VoPoObjNr = $1 AND VoPoBeNr = $2 AND "
         "VoPoBisDatum >= CAST($3 AS date) AND ((ObjPoBisDatum >= CAST($4 AS date)) OR ((ObjPoAbDatum) IS NULL)) "
         "ORDER BY ObjPoPlazierungNr NULLS FIRST",
         "1:vopoobjnr 2:vopobenr+"},
        // A row by its key, all columns shown.
        {"SELECT *, \"bnobjnr\" from Bestandnehmerdaten where bnobjnr=$1 and bnbenr=$2 and bnbnnr=$3",
         "1:bnobjnr+ 2:bnbenr+ 3:bnbnnr+"},
        {"SELECT t.a, \"B\" FROM t WHERE $1 = a AND \"B\" = $2 AND c = 'x OR y'", "1:a+ 2:B+"},
        {"SELECT t.* FROM t WHERE a = $1", "1:a+"},
        // Not a plain equality of a column and a parameter named once.
        {"SELECT a FROM t WHERE t.a = $1 AND b = $2 + 1 AND c = $3 AND d = $3 AND e <= $4 AND f = 5", ""},
        {"SELECT a FROM t WHERE a = $1 AND (b = $2 OR c = $3)", "1:a+"},
        // Conditions that bind their neighbours, and results that are not
        // the rows of the tables.
        {"SELECT a FROM t WHERE a = $1 AND b = $2 OR c = 1", ""},
        {"SELECT a FROM t WHERE NOT a = $1 AND b = $2", ""},
        // BETWEEN's AND joins no conditions.
        {"SELECT a FROM t WHERE CAST($1 AS date) BETWEEN b AND c AND a = $2", "2:a+"},
        // Grouped: only a grouping column's values give the same groups.
        {"SELECT a, b, SUM(c) AS s FROM t WHERE a = $1 AND b = $2 AND d = $3 GROUP BY a, t.d ORDER BY a",
         "1:a+ 2:b 3:d"},
        {"SELECT a, SUM(b) FROM t WHERE a = $1 GROUP BY a HAVING SUM(b) > 0", ""},
        {"SELECT a, SUM(b) FROM t WHERE a = $1 GROUP BY a + 1", "1:a"},
        {"SELECT DISTINCT a FROM t WHERE a = $1", ""},
        {"SELECT a FROM t WHERE a = $1 ORDER BY a LIMIT 1", ""},
        {"SELECT a FROM t WHERE a = $1 UNION SELECT a FROM u", ""},
        {"SELECT a, COUNT(*) OVER () FROM t WHERE a = $1", ""},
        {"SELECT a FROM t", ""},
        {"UPDATE t SET b = 1 WHERE a = $1", ""},
        {"SELECT a FROM t WHERE a = $1 AND b = 'open", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conditionsOf(c.sql), c.conditions) << c.sql;
}

TEST(ReadAheadShape, theReadKeepsEveryParameterAndDropsOnlyTheChangingConditions)
{
    const std::string sql = "SELECT a, b FROM t WHERE a = $1 AND b = $2 AND c = $3 ORDER BY b";
    const ReadAheadShape shape = readAheadShape(sql);
    EXPECT_EQ(readAheadText(sql, shape, {1}), "SELECT a, b FROM t WHERE a = $1 AND $2 IS NOT NULL AND c = $3 ORDER BY b");
    EXPECT_EQ(readAheadText(sql, shape, {2, 0}),
              "SELECT a, b FROM t WHERE $1 IS NOT NULL AND b = $2 AND $3 IS NOT NULL ORDER BY b");
}

} // namespace
} // namespace zelsap::test
