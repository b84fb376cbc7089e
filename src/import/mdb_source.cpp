/*
 * Reads an Access file through libmdb into JetTable descriptions and JetValue rows, guarding
 * libmdb against damaged files. The constructor opens the file, sets the Jet 3 decoder and builds
 * the catalog with readCatalog. tables() turns catalog entries into JetTables and adds the hidden
 * table of each multi-value, attachment or version-history column after its owners. readRows
 * fetches rows and converts each field with Handle::value. Every libmdb call runs inside a
 * Capture, and anything libmdb prints counts as damage that stops the import.
 */
#include "import/mdb_source.h"

#include "import/little_endian.h"

#include "import/import_error.h"
#include "import/libmdb_messages.h"
#include "import/jet_text.h"
#include "import/page_walk.h"
#include "import/table_definition.h"

// glib first: mdbtools.h includes it inside its extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_set>

namespace zelsap {

namespace {

constexpr std::size_t MemoHeaderSize = 12; // length and flags, then where the value lives
// The column type libmdb reports for Date/Time Extended; jetTypeOf and fixedSize test it alongside
// the MDB_ constants.
constexpr int ExtendedDateTimeType = 0x14;
constexpr const char* AttachmentsKind = "Anlagen";
// Type values of MSysObjects rows that readCatalog records as links instead of tables.
constexpr int LinkedAccessTable = 6;
constexpr int LinkedOdbcTable = 4;
// Upper bound on the pages definitionBytes joins for one table definition.
constexpr std::size_t DefinitionPagesAtMost = 256;

// Lets a TablePtr free libmdb's table definition on every path, including the throws of
// unreadable.
struct TableDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

std::optional<JetType> jetTypeOf(int columnType)
{
    switch (columnType) {
    case ExtendedDateTimeType: return JetType::DateTimeExtended;
    case MDB_BOOL: return JetType::Boolean;
    case MDB_BYTE: return JetType::Byte;
    case MDB_INT: return JetType::Integer;
    case MDB_LONGINT:
    // A multi-value, attachment or version-history column stores a number per row and is read as a
    // Long; its values come from the hidden table.
    case MDB_COMPLEX: return JetType::Long;
    case MDB_MONEY: return JetType::Currency;
    case MDB_FLOAT: return JetType::Single;
    case MDB_DOUBLE: return JetType::Double;
    case MDB_DATETIME: return JetType::DateTime;
    case MDB_BINARY: return JetType::Binary;
    case MDB_TEXT: return JetType::Text;
    case MDB_OLE: return JetType::OLE;
    case MDB_MEMO: return JetType::Memo;
    case MDB_REPID: return JetType::Guid;
    case MDB_NUMERIC: return JetType::Numeric;
    // Unknown types give nullopt; tables() then reads them as Binary and warns.
    default: return std::nullopt;
    }
}

template <typename Float, typename Bits>
Float floatAt(const unsigned char* p)
{
    // The bits are put together least significant byte first, whatever the host order, and then
    // copied bitwise into the floating-point value.
    const Bits bits = static_cast<Bits>(littleEndian(p, sizeof(Bits)));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool isSystemTable(MdbCatalogEntry* entry)
{
    // Names starting with MSys count as system tables in any case, as does whatever
    // mdb_is_user_table rejects.
    return !mdb_is_user_table(entry) || strncasecmp(entry->object_name, "MSys", 4) == 0;
}

std::string owned(char* text)
{
    // Takes over a string libmdb allocated with glib and frees it; null gives empty text.
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// {8E39276A-BCA8-4AC4-891E-49911D8438DD}: the first three groups stored
// little-endian. (libmdb leaves out the last hyphen.)
std::string guidText(const unsigned char* p)
{
    char text[40];
    // 38 characters and the terminator fit in 40; the last eight bytes are printed in stored
    // order.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(littleEndian(p, 4)), static_cast<unsigned>(littleEndian(p + 4, 2)),
                  static_cast<unsigned>(littleEndian(p + 6, 2)), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
    return text;
}

// The size of a calculated value of the type; 0 where any size is right.
std::size_t calculatedSize(JetType type)
{
    switch (type) {
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::Long:
    case JetType::Single: return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime: return 8;
    case JetType::Guid: return 16;
    case JetType::Numeric: return 17;
    case JetType::Boolean: return 1;
    // Text, Memo, Binary, OLE and DateTimeExtended results take any size.
    default: return 0;
    }
}

// The type of a calculated column's result, as its properties state it
// (the column's own type where they do not).
int resultTypeOf(MdbColumn* column)
{
    const auto* stated = column->props ? static_cast<const char*>(g_hash_table_lookup(column->props->hash, "ResultType"))
                                       : nullptr;
    // A ResultType that is missing, 0 or not a number falls back to the column's own type; the
    // stated number is a libmdb column type, as jetTypeOf expects.
    const int type = stated ? std::atoi(stated) : 0;
    return type > 0 ? type : column->col_type;
}

std::string inQuotes(const std::string& name) { return "„" + name + "“"; }

// The fixed size of a column type's value, 0 for one of variable size.
int fixedSize(int columnType)
{
    switch (columnType) {
    // A Boolean occupies no bytes: its value is the null bit.
    case MDB_BOOL: return 0;
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    case ExtendedDateTimeType: return 42;
    default: return 0;
    }
}

} // namespace

// State shared by all of MdbSource's work on one file; its checks throw ImportError through
// unreadable when the file is damaged.
struct MdbSource::Handle {
    MdbHandle* mdb = nullptr;
    // Buffer for mdb_ole_read, which fills at most chunk.size() bytes per call.
    std::vector<unsigned char> chunk = std::vector<unsigned char>(MDB_BIND_SIZE * 2);
    LibmdbMessages messages;
    std::function<bool()> cancelled;
    // Bounds page numbers, through pages(), and the length of any long value.
    std::uint64_t fileSize = 0;
    bool jet3 = false;
    std::vector<JetLink> links;
    std::vector<std::string> warnings;
    // Of the table being read: calculated values not in their column's form.
    std::map<std::string, std::int64_t> unreadableCalculated;

    ~Handle()
    {
        if (mdb) {
            // Closing can print too, so it runs under a Capture; messages is still alive, since
            // members are destroyed only after this body.
            LibmdbMessages::Capture capture(messages);
            mdb_close(mdb);
        }
    }

    // The number of pages the file holds: a 40960-byte file with 4096-byte pages has 10, numbered
    // 0 to 9.
    std::uint64_t pages() const { return fileSize / static_cast<std::uint64_t>(mdb->fmt->pg_size); }

    // What libmdb said while reading `what` stops the import: it only
    // speaks of damage, and a damaged table would be taken over wrong.
    void refuseComplaints(const std::string& what)
    {
        if (messages.any())
            unreadable(what);
    }

    [[noreturn]] void unreadable(const std::string& what, const std::string& why = {})
    {
        // take counts and clears the file, so a later check starts without these messages.
        const std::int64_t complaints = messages.take();
        std::string reason = why;
        if (complaints > 0)
            reason += (reason.empty() ? "" : "; ") + libmdbSummary(complaints);
        // With why "x" and three lines from libmdb, the reason reads "(x; libmdb meldete 3
        // Lesefehler)".
        throw ImportError(what + " kann nicht gelesen werden, die Access-Datei ist beschädigt" +
                          (reason.empty() ? std::string() : " (" + reason + ")") + ". Nichts geschrieben.");
    }

    // Between two rows: Ctrl-C, damage, or a walk that goes round.
    void checkStep(MdbTableDef* table, PageWalk& walk, const std::string& what)
    {
        // Cancelling is checked first, so Ctrl-C wins over a damage report for the same row.
        if (cancelled && cancelled())
            throw ImportCancelled();
        refuseComplaints(what);
        // PageWalk is given the page and row just reached; a false answer ends the read with the
        // reason below.
        if (!walk.advanced(table->cur_phys_pg, table->cur_row))
            unreadable(what, "ihre Seiten führen im Kreis oder über das Dateiende hinaus");
    }

    // libmdb takes a table definition's column descriptions as they come:
    // a column number, size or place that no row could have makes its row
    // reader read and write outside its buffers. Such a definition is
    // damage, and nothing of the table is read.
    void checkDefinition(MdbTableDef* table, const std::string& what)
    {
        const auto pageSize = static_cast<int>(mdb->fmt->pg_size);
        std::unordered_set<int> numbers;
        unsigned variable = 0;
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            // Jet 3 counts a row's columns in one byte, Jet 4 in two.
            const int most = jet3 ? 0xff : 0xffff;
            if (!column || column->col_num < 0 || column->col_num >= most || !numbers.insert(column->col_num).second)
                unreadable(what, "die Spaltennummern der Tabellendefinition sind ungültig");
            if (column->is_fixed) {
                const int size = fixedSize(column->col_type);
                // The offset plus the larger of the stated and typed sizes must fit in a page:
                // with 4096-byte pages, a Double at offset 4090 ends at 4098 and is refused.
                if (column->col_size < 0 || column->fixed_offset < 0 ||
                    column->fixed_offset + std::max(column->col_size, size) > pageSize)
                    unreadable(what, "eine Spalte der Tabellendefinition liegt außerhalb jeder Zeile");
            } else {
                ++variable;
                if (column->var_col_num >= static_cast<unsigned>(most))
                    unreadable(what, "die Spaltennummern der Tabellendefinition sind ungültig");
            }
            // A precision or scale above 28 is refused before libmdb formats such a number.
            if (column->col_type == MDB_NUMERIC && (column->col_prec > 28 || column->col_scale > 28))
                unreadable(what, "eine Zahlenspalte der Tabellendefinition ist ungültig");
        }
        // libmdb reads no variable column of a table that says it has none.
        if (variable > 0 && table->num_var_cols == 0)
            unreadable(what, "die Spalten der Tabellendefinition passen nicht zusammen");
    }

    // The table definition's bytes as Jet stores them, its pages joined;
    // no page twice and never more than the file holds.
    std::vector<unsigned char> definitionBytes(std::uint32_t page)
    {
        std::vector<unsigned char> bytes;
        std::unordered_set<std::uint32_t> seen;
        const auto size = static_cast<std::size_t>(mdb->fmt->pg_size);
        // Stops at page 0, at a page past the file, at a page seen before, and after 256 pages.
        while (page != 0 && page < pages() && seen.insert(page).second && seen.size() <= DefinitionPagesAtMost) {
            // A short read, or a page that is not a table definition page, ends the chain with
            // what was joined so far.
            if (mdb_read_pg(mdb, page) != static_cast<ssize_t>(size))
                break;
            const auto* p = static_cast<const unsigned char*>(mdb->pg_buf);
            if (p[0] != MDB_PAGE_TABLE)
                break;
            // The first page is joined whole, and each following one without its first 8 bytes.
            bytes.insert(bytes.end(), p + (bytes.empty() ? 0 : 8), p + size);
            // The next page's number stands at offset 4, four bytes little-endian.
            page = static_cast<std::uint32_t>(littleEndian(p + 4, 4));
        }
        return bytes;
    }

    // Reads every row of a table of the file with some of its columns bound
    // as text (up to libmdb's bind size), `row` called with them.
    void boundRows(MdbCatalogEntry* entry, const std::string& what, const std::vector<const char*>& names,
                   bool allNeeded,
                   const std::function<void(MdbTableDef*, const std::vector<std::vector<char>>&)>& row)
    {
        TablePtr table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get()))
            unreadable(what);
        checkDefinition(table.get(), what);
        // One byte more than libmdb's bind size, zero-filled, so a value of full bind size still
        // ends in a zero byte and reads as a C string.
        std::vector<std::vector<char>> bound(names.size(), std::vector<char>(mdb->bind_size + 1));
        // A column the table lacks is refused only when allNeeded; otherwise its buffer stays zero
        // and reads as empty text or 0.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (mdb_bind_column_by_name(table.get(), const_cast<gchar*>(names[i]), bound[i].data(), nullptr) == -1 &&
                allNeeded)
                unreadable(what);
        mdb_rewind_table(table.get());
        // A fresh PageWalk for this table's rows, bounded by the file's page count.
        PageWalk walk(pages());
        while (mdb_fetch_row(table.get())) {
            checkStep(table.get(), walk, what);
            row(table.get(), bound);
        }
        // Messages from the last fetch, after which checkStep no longer runs, are checked here.
        refuseComplaints(what);
    }

    // The properties of the object in the MSysObjects row just read, as
    // libmdb's own catalog reader keeps them: a calculated column's result
    // type is one.
    GPtrArray* properties(MdbTableDef* objects)
    {
        for (unsigned c = 0; c < objects->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(objects->columns, c));
            // Only the current row's LvProp value counts; libmdb has left its place in the page
            // buffer in cur_value_start and cur_value_len.
            if (std::strcmp(column->name, "LvProp") != 0 || column->cur_value_len <= 0)
                continue;
            const int start = column->cur_value_start;
            const int size = column->cur_value_len;
            // A place beyond the page gives no properties.
            if (start < 0 || start + size > mdb->fmt->pg_size)
                return nullptr;
            // The stored value is a long-value header, so its bytes are fetched with longValue
            // before mdb_kkd_to_props parses them.
            Bytes bytes = longValue(column, static_cast<const unsigned char*>(mdb->pg_buf) + start,
                                    static_cast<std::size_t>(size));
            return bytes.empty() ? nullptr : mdb_kkd_to_props(mdb, bytes.data(), bytes.size());
        }
        return nullptr;
    }

    // The table of contents as libmdb's own reader would make it, with its
    // walk bounded: that reader runs for ever on some damaged files. Linked
    // tables are kept apart.
    // `withProperties`: the objects' properties too (only calculated
    // columns, of ACE files, need them).
    void readCatalog(bool withProperties)
    {
        const std::string what = "Das Inhaltsverzeichnis der Access-Datei";
        // libmdb's catalog is replaced with a fresh array, filled below.
        mdb_free_catalog(mdb);
        mdb->catalog = g_ptr_array_new();
        mdb->num_catalog = 0;
        MdbCatalogEntry objects{};
        objects.mdb = mdb;
        objects.object_type = MDB_TABLE;
        // MSysObjects is read from page 2 through an entry made by hand, because the catalog it
        // would normally come from is still being built.
        objects.table_pg = 2;
        std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
        boundRows(&objects, what, {"Id", "Name", "Type", "Flags", "Database", "ForeignName", "Connect", "LvProp"},
                  false, [&](MdbTableDef* table, const std::vector<std::vector<char>>& bound) {
                      // Forms, reports and modules have negative types.
                      const int stated = std::atoi(bound[2].data());
                      // The low seven bits give the object type; links are tested on the full
                      // stated value.
                      const int type = stated & 0x7F;
                      if (stated == LinkedAccessTable || stated == LinkedOdbcTable) {
                          if (std::atol(bound[3].data()) & 0x80000002L)
                              return; // a link of Access's own
                          // Connect is kept only for ODBC links; LinkedTables treats a link with
                          // Connect text as ODBC and never reads it.
                          links.push_back({bound[1].data(), bound[4].data(), bound[5].data(),
                                           stated == LinkedOdbcTable ? bound[6].data() : ""});
                          return;
                      }
                      if (type != MDB_TABLE)
                          return;
                      auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
                      entry->mdb = mdb;
                      std::snprintf(entry->object_name, sizeof entry->object_name, "%s", bound[1].data());
                      entry->object_type = type;
                      // The table's first page is the Id with its top byte masked off; tableAtPage
                      // looks entries up by this page.
                      entry->table_pg = static_cast<unsigned long>(std::atol(bound[0].data())) & 0x00FFFFFF;
                      entry->flags = static_cast<int>(std::atol(bound[3].data()));
                      entry->props = withProperties ? properties(table) : nullptr;
                      g_ptr_array_add(mdb->catalog, entry);
                      ++mdb->num_catalog;
                  });
    }

    // A linear search of the catalog by first page; nullptr when no table starts there.
    MdbCatalogEntry* tableAtPage(unsigned long page)
    {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->table_pg == page)
                return entry;
        }
        return nullptr;
    }

    struct ComplexColumn {
        MdbCatalogEntry* values = nullptr; // the hidden table
        std::string kind;
    };

    // MSysComplexColumns: for each multi-value, attachment and
    // version-history column, the hidden table of its values.
    std::map<std::uint32_t, ComplexColumn> complexColumns()
    {
        std::map<std::uint32_t, ComplexColumn> columns;
        MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, const_cast<gchar*>("MSysComplexColumns"));
        if (!entry)
            return columns;
        boundRows(entry, "Die Tabelle „MSysComplexColumns“", {"ComplexID", "FlatTableID", "ComplexTypeObjectID"},
                  true, [&](MdbTableDef*, const std::vector<std::vector<char>>& bound) {
                      // FlatTableID and ComplexTypeObjectID are masked like MSysObjects Ids and
                      // resolved to catalog entries; either one may be missing.
                      MdbCatalogEntry* values =
                          tableAtPage(static_cast<unsigned long>(std::atol(bound[1].data())) & 0x00FFFFFF);
                      MdbCatalogEntry* type =
                          tableAtPage(static_cast<unsigned long>(std::atol(bound[2].data())) & 0x00FFFFFF);
                      const std::string typeName = type ? type->object_name : "";
                      // The type table's name decides the kind: containing Attachment gives
                      // Anlagen, starting with MSysComplexTypeVH gives Versionsverlauf, and
                      // anything else, including a missing type table, gives Mehrfachwerte.
                      const std::string kind = typeName.find("Attachment") != std::string::npos ? AttachmentsKind
                                               : typeName.rfind("MSysComplexTypeVH", 0) == 0
                                                   ? "Versionsverlauf"
                                                   : "Mehrfachwerte";
                      // Keyed by ComplexID, the number a column's stored definition points to; a
                      // repeated ID keeps the last row.
                      columns[static_cast<std::uint32_t>(std::atol(bound[0].data()))] = {values, kind};
                  });
        return columns;
    }

    // Text bytes of the file (Jet 3 code page, Jet 4 UTF-16 or its
    // compressed form) as UTF-8.
    std::string text(const unsigned char* bytes, std::size_t length)
    {
        if (length == 0)
            return {};
        // Jet 4 and ACE text is decoded here without libmdb.
        if (!jet3)
            return jet4Text(bytes, length);
        // Four output bytes per input byte, plus some slack; a negative count from libmdb gives
        // empty text.
        std::vector<char> out(length * 4 + 16);
        const int written = mdb_unicode2ascii(mdb, reinterpret_cast<const char*>(bytes), length, out.data(),
                                              out.size());
        return std::string(out.data(), static_cast<std::size_t>(written > 0 ? written : 0));
    }

    // The whole of a Memo or OLE value, wherever its pages are; never more
    // than the file holds, however its chain of pages runs.
    Bytes longValue(MdbColumn* column, const unsigned char* header, std::size_t size)
    {
        // A field shorter than the long-value header holds no value and gives empty bytes.
        if (size < MemoHeaderSize)
            return {};
        unsigned char where[MemoHeaderSize];
        std::memcpy(where, header, MemoHeaderSize);
        // libmdb writes the value's parts through bind_ptr; it is reset on both ways out, so the
        // column never keeps pointing into chunk.
        column->bind_ptr = chunk.data();
        Bytes bytes;
        // Reading stops at a zero length or at one larger than the buffer; a total above the file
        // size is treated as damage.
        for (std::size_t length = mdb_ole_read(mdb, column, where, chunk.size()); length > 0 && length <= chunk.size();
             length = mdb_ole_read_next(mdb, column, where)) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(length));
            if (bytes.size() > fileSize) {
                column->bind_ptr = nullptr;
                throw ImportError(std::string("Spalte „") + column->name + "“: beschädigter Wert.");
            }
        }
        column->bind_ptr = nullptr;
        return bytes;
    }

    // A calculated value not in the form of its result type: counted,
    // taken over empty.
    JetValue calculatedMisfit(const JetColumn& read)
    {
        // Counted per column name; readRows turns the counts into one warning per column and
        // clears them.
        ++unreadableCalculated[read.name];
        return std::monostate{};
    }

    JetValue value(MdbColumn* column, const JetColumn& read, const MdbField& field)
    {
        JetType type = read.type;
        if (type == JetType::Boolean && !read.calculated)
            return !field.is_null; // the null bit is the value
        if (field.is_null)
            return std::monostate{};
        const auto damaged = [&] { return ImportError(std::string("Spalte „") + column->name + "“: beschädigter Wert."); };
        // A damaged row can place a value outside its page.
        if (field.start < 0 || field.siz < 0 || field.start + field.siz > mdb->fmt->pg_size)
            throw damaged();
        const auto* p = static_cast<const unsigned char*>(mdb->pg_buf) + field.start;
        auto size = static_cast<std::size_t>(field.siz);
        Bytes kept; // a calculated text kept on pages of its own
        if (read.calculated) {
            // calculatedValue strips the header in front of a calculated value. When that fails on
            // exactly 12 bytes of a Text or Memo result, the field is a long-value header, so the
            // text is fetched and parsed again.
            CalculatedValue calculated = calculatedValue(p, size);
            if (!calculated.valid && size == MemoHeaderSize && (type == JetType::Text || type == JetType::Memo)) {
                kept = longValue(column, p, size);
                calculated = calculatedValue(kept.data(), kept.size());
            }
            if (!calculated.valid)
                throw damaged();
            // `kept` owns those bytes and p points into it from here on, so it must live until the
            // value is built.
            p = calculated.bytes;
            size = calculated.size;
            // An empty calculated value is NULL.
            if (size == 0)
                return std::monostate{};
            const JetType result = read.resultType;
            // A calculated Boolean is a byte of its own, unlike a stored Boolean column.
            if (result == JetType::Boolean)
                return size == 1 ? JetValue{p[0] != 0} : calculatedMisfit(read);
            if (result == JetType::Numeric) {
                // A Decimal result is 16 bytes of its own form, not the 17 of a Numeric column;
                // any other size, or bytes that cannot be parsed, count as a misfit.
                std::string decimal = size == 16 ? calculatedDecimalText(p) : std::string();
                return decimal.empty() ? calculatedMisfit(read) : JetValue{std::move(decimal)};
            }
            // A Long result must be 4 bytes, so 8 bytes there count as a misfit and give NULL
            // rather than an error.
            if (const std::size_t expected = calculatedSize(result); expected != 0 && size != expected)
                return calculatedMisfit(read);
            // From here on, the switch reads the result type, not the column's.
            type = result;
        }
        // A value shorter than its type needs is damage, not a misfit.
        const auto needs = [&](std::size_t bytes) {
            if (size < bytes)
                throw damaged();
        };
        switch (type) {
        case JetType::Byte: needs(1); return static_cast<std::int64_t>(p[0]);
        // Sign-extended: 0xFFFF gives -1.
        case JetType::Integer: needs(2); return static_cast<std::int64_t>(static_cast<std::int16_t>(littleEndian(p, 2)));
        case JetType::Long: needs(4); return static_cast<std::int64_t>(static_cast<std::int32_t>(littleEndian(p, 4)));
        case JetType::Currency:
            needs(8);
            return Currency::fromRaw(static_cast<std::int64_t>(littleEndian(p, 8)));
        case JetType::Single: needs(4); return floatAt<float, std::uint32_t>(p);
        case JetType::Double: needs(8); return floatAt<double, std::uint64_t>(p);
        case JetType::DateTime: needs(8); return JetDateTime{floatAt<double, std::uint64_t>(p)};
        case JetType::DateTimeExtended: {
            // Any text not in the days:ticks layout is damage.
            const std::string date = extendedDateText(std::string(reinterpret_cast<const char*>(p), size));
            if (date.empty())
                throw damaged();
            return date;
        }
        case JetType::Text: return text(p, size);
        case JetType::Binary: return Bytes(p, p + size);
        case JetType::Memo: {
            // A calculated Memo holds its text in the field itself.
            if (read.calculated)
                return text(p, size);
            const Bytes bytes = longValue(column, p, size);
            return text(bytes.data(), bytes.size());
        }
        // A calculated OLE value lies in the field itself; a stored one is fetched through its
        // long-value header.
        case JetType::OLE: return read.calculated ? Bytes(p, p + size) : longValue(column, p, size);
        case JetType::Guid: needs(16); return guidText(p);
        case JetType::Numeric: {
            needs(17);
            // mdb_numeric_to_string takes an offset into the page buffer; calculated Numeric
            // results have already returned above, so p still points into that buffer here.
            const auto start = static_cast<int>(p - static_cast<const unsigned char*>(mdb->pg_buf));
            return owned(mdb_numeric_to_string(mdb, start, column->col_scale, column->col_prec));
        }
        case JetType::Boolean: break;
        }
        return std::monostate{};
    }
};

MdbSource::MdbSource(const std::string& path, const JetHeader& header, std::function<bool()> cancelled)
    : handle_(std::make_unique<Handle>())
{
    handle_->cancelled = std::move(cancelled);
    // Chooses between the code-page decoder and jet4Text for all text in the file.
    handle_->jet3 = header.version == JetVersion::Jet3;
    std::error_code ec;
    // A failed size query leaves ec set, and the check below refuses it just like a failed open.
    handle_->fileSize = std::filesystem::file_size(path, ec);
    LibmdbMessages::Capture capture(handle_->messages);
    handle_->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    // A throw here still closes the file: handle_ is already complete, and Handle's destructor
    // closes mdb.
    if (!handle_->mdb || ec)
        throw ImportError("Die Access-Datei kann mit libmdb nicht gelesen werden: " + path);
    // Messages from opening alone already stop the import.
    handle_->refuseComplaints("Die Access-Datei");
    if (header.version == JetVersion::Jet3 && header.codePage != 1252 && header.codePage != 0) {
        // libmdb takes Windows-1252 for every Jet 3 file; the header knows better.
        const std::string codePage = "CP" + std::to_string(header.codePage);
        iconv_t decoder = iconv_open("UTF-8", codePage.c_str());
        // If iconv_open fails, libmdb's own decoder is kept.
        if (decoder != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(handle_->mdb->iconv_in);
            handle_->mdb->iconv_in = decoder;
        }
    }
    // The catalog must exist before tables() or readRows look up entries.
    handle_->readCatalog(header.version == JetVersion::Ace);
}

MdbSource::~MdbSource() = default;

std::vector<JetTable> MdbSource::tables()
{
    std::vector<JetTable> tables;
    MdbHandle* mdb = handle_->mdb;
    LibmdbMessages::Capture capture(handle_->messages);
    // Warnings are rebuilt on each call, which also drops those left by earlier readRows calls.
    handle_->warnings.clear();
    // Read before the loop, so every column's complex ID can be resolved.
    const auto complex = handle_->complexColumns();
    std::vector<JetTable> valueTables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || isSystemTable(entry))
            continue;
        TablePtr definition(mdb_read_table(entry));
        const std::string what = std::string("Die Tabelle „") + entry->object_name + "“";
        if (!definition || !mdb_read_columns(definition.get()))
            handle_->unreadable(what);
        handle_->refuseComplaints(what);
        handle_->checkDefinition(definition.get(), what);
        std::vector<StoredColumn> stored;
        // Jet 3 definitions are not parsed, so no Jet 3 column is calculated or tied to a values
        // table.
        if (!handle_->jet3)
            stored = storedColumns(handle_->definitionBytes(static_cast<std::uint32_t>(entry->table_pg)));
        handle_->refuseComplaints(what);
        JetTable table{entry->object_name, {}, definition->num_rows, {}, 0, {}};
        for (unsigned c = 0; c < definition->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, c));
            // A stored column matches on both number and type; with no match, the column is
            // neither calculated nor complex.
            const auto header = std::find_if(stored.begin(), stored.end(), [&](const StoredColumn& s) {
                return s.number == column->col_num && s.type == column->col_type;
            });
            const std::optional<JetType> type = jetTypeOf(column->col_type);
            // An unknown type reads as Binary and is marked unknownType.
            JetColumn read{column->name, type.value_or(JetType::Binary), header != stored.end() && header->calculated,
                           type.value_or(JetType::Binary)};
            if (read.calculated)
                read.resultType = jetTypeOf(resultTypeOf(column)).value_or(read.type);
            read.unknownType = !type;
            if (!type)
                handle_->warnings.push_back("Tabelle " + inQuotes(table.name) + ", Spalte " + inQuotes(column->name) +
                                            ": Datentyp " + std::to_string(column->col_type) +
                                            " ist unbekannt, die Werte sind als Bytes übernommen");
            table.columns.push_back(read);
            // The column itself stays, holding its numbers; its values go into a table of their
            // own.
            if (header == stored.end() || header->complexId == 0)
                continue;
            const auto values = complex.find(header->complexId);
            if (values == complex.end() || !values->second.values) {
                handle_->warnings.push_back("Tabelle " + inQuotes(table.name) + ", Spalte " + inQuotes(column->name) +
                                            ": die Tabelle ihrer Werte fehlt, nur ihre Nummern übernommen");
                continue;
            }
            // Named owner_column for the report; storedName keeps the hidden table's name, which
            // readRows looks up.
            JetTable valueTable{table.name + "_" + column->name, {}, std::nullopt, values->second.values->object_name,
                                0, ValuesOfColumn{table.name, column->name, values->second.kind}};
            valueTables.push_back(std::move(valueTable));
        }
        tables.push_back(std::move(table));
    }
    // The values of multi-value columns as tables of their own, after the
    // tables they belong to.
    for (JetTable& values : valueTables) {
        auto* entry = mdb_get_catalogentry_by_name(mdb, const_cast<gchar*>(values.storedName.c_str()));
        TablePtr definition(entry ? mdb_read_table(entry) : nullptr);
        const std::string what = "Die Tabelle " + inQuotes(values.storedName);
        if (!definition || !mdb_read_columns(definition.get()))
            handle_->unreadable(what);
        handle_->checkDefinition(definition.get(), what);
        handle_->refuseComplaints(what);
        // statedRows was left empty above and is filled from the hidden table's own definition.
        values.statedRows = definition->num_rows;
        for (unsigned c = 0; c < definition->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, c));
            const std::optional<JetType> type = jetTypeOf(column->col_type);
            // No column of a values table is treated as calculated.
            values.columns.push_back({column->name, type.value_or(JetType::Binary), false,
                                      type.value_or(JetType::Binary), !type});
        }
        // A name of the file's own keeps its place.
        while (std::any_of(tables.begin(), tables.end(), [&](const JetTable& t) {
            return strcasecmp(t.name.c_str(), values.name.c_str()) == 0;
        }))
            values.name += "_Werte";
        tables.push_back(std::move(values));
    }
    return tables;
}

std::vector<std::string> MdbSource::warnings() { return handle_->warnings; }

const std::vector<JetLink>& MdbSource::links() const { return handle_->links; }

void MdbSource::readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row)
{
    MdbHandle* mdb = handle_->mdb;
    const std::string what = "Die Tabelle „" + table.name + "“";
    LibmdbMessages::Capture capture(handle_->messages);
    // nameInFile gives the hidden table's name for value tables and the stored name for linked
    // ones.
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, const_cast<gchar*>(table.nameInFile().c_str()));
    TablePtr definition(entry ? mdb_read_table(entry) : nullptr);
    if (!definition || !mdb_read_columns(definition.get()))
        handle_->unreadable(what);
    handle_->checkDefinition(definition.get(), what);
    MdbTableDef* t = definition.get();
    // table.columns are indexed in libmdb's column order, as tables() built them, so a different
    // count is refused.
    if (t->num_cols != table.columns.size())
        handle_->unreadable(what);
    mdb_rewind_table(t);
    // Misfit counts start empty for this table.
    handle_->unreadableCalculated.clear();
    // An attachment's file is kept deflated behind a header of its own.
    std::size_t attachment = table.columns.size();
    // columns.size() stands for no attachment column; only attachment values tables have one, the
    // column named FileData.
    if (table.valuesOf && table.valuesOf->kind == AttachmentsKind)
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == "FileData")
                attachment = c;
    std::int64_t keptAsStored = 0;
    // fields and values are reused for every row, so the vector given to `row` is valid only
    // during that call.
    std::vector<MdbField> fields(t->num_cols);
    std::vector<JetValue> values(t->num_cols);
    PageWalk walk(handle_->pages());
    while (mdb_fetch_row(t)) {
        handle_->checkStep(t, walk, what);
        // The row just fetched, cracked again for its null bits: libmdb's
        // bound values cannot tell NULL from empty text.
        int start = 0;
        size_t length = 0;
        // cur_row has already moved past the fetched row, hence the - 1; a failed find or crack
        // stops the import.
        if (mdb_find_row(mdb, static_cast<int>(t->cur_row) - 1, &start, &length) != 0 ||
            mdb_crack_row(t, start & 0x1fff, length, fields.data()) < 0)
            throw ImportError("Tabelle „" + table.name + "“: eine Zeile ist beschädigt. Nichts geschrieben.");
        try {
            for (unsigned i = 0; i < t->num_cols; ++i) {
                // Fields come in the order mdb_crack_row gives; colnum places each value at its
                // column, and a number past the columns is damage.
                const auto index = static_cast<std::size_t>(fields[i].colnum);
                if (index >= t->num_cols)
                    throw ImportError("eine Zeile ist beschädigt.");
                auto* column = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, index));
                values[index] = handle_->value(column, table.columns[index], fields[i]);
            }
        } catch (const ImportError& error) {
            // "Spalte „x“: beschädigter Wert." becomes "Tabelle „T“: Spalte „x“: beschädigter
            // Wert. Nichts geschrieben."
            throw ImportError("Tabelle „" + table.name + "“: " + error.what() + " Nichts geschrieben.");
        }
        if (attachment < values.size())
            if (auto* stored = std::get_if<Bytes>(&values[attachment])) {
                // attachmentContent gives nullopt when the stored bytes cannot be unpacked; they
                // are then kept as they are and counted. A NULL FileData is not Bytes and is
                // skipped.
                if (std::optional<Bytes> content = attachmentContent(*stored))
                    *stored = std::move(*content);
                else
                    ++keptAsStored;
            }
        row(values);
    }
    // Messages from the last fetch are checked here, as in boundRows.
    handle_->refuseComplaints(what);
    // One warning per calculated column that had misfits, giving their count.
    for (const auto& [column, count] : handle_->unreadableCalculated)
        handle_->warnings.push_back("Tabelle " + inQuotes(table.name) + ", berechnete Spalte " + inQuotes(column) +
                                    ": " + std::to_string(count) +
                                    " Werte in einer Form, die nicht zum Spaltentyp passt, leer übernommen");
    handle_->unreadableCalculated.clear();
    if (keptAsStored > 0)
        handle_->warnings.push_back("Tabelle " + inQuotes(table.name) + ": " + std::to_string(keptAsStored) +
                                    " Anlagen nicht zu entpacken, so übernommen, wie Access sie speichert");
}

} // namespace zelsap
