#include "import/mdb_source.h"

#include "import/import_error.h"
#include "import/libmdb_messages.h"
#include "import/page_walk.h"

// glib first: mdbtools.h includes it inside its extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zelsap {

namespace {

constexpr std::size_t MemoHeaderSize = 12; // length and flags, then where the value lives

struct TableDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

std::optional<JetType> jetTypeOf(int columnType)
{
    switch (columnType) {
    case MDB_BOOL: return JetType::Boolean;
    case MDB_BYTE: return JetType::Byte;
    case MDB_INT: return JetType::Integer;
    case MDB_LONGINT:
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
    default: return std::nullopt;
    }
}

std::uint64_t little(const unsigned char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

template <typename Float, typename Bits>
Float floatAt(const unsigned char* p)
{
    const Bits bits = static_cast<Bits>(little(p, sizeof(Bits)));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool isSystemTable(MdbCatalogEntry* entry)
{
    return !mdb_is_user_table(entry) || strncasecmp(entry->object_name, "MSys", 4) == 0;
}

std::string owned(char* text)
{
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

} // namespace

struct MdbSource::Handle {
    MdbHandle* mdb = nullptr;
    std::vector<unsigned char> chunk = std::vector<unsigned char>(MDB_BIND_SIZE * 2);
    LibmdbMessages messages;
    std::function<bool()> cancelled;
    std::uint64_t fileSize = 0;

    ~Handle()
    {
        if (mdb) {
            LibmdbMessages::Capture capture(messages);
            mdb_close(mdb);
        }
    }

    std::uint64_t pages() const { return fileSize / static_cast<std::uint64_t>(mdb->fmt->pg_size); }

    // What libmdb said while reading `what` stops the import: it only
    // speaks of damage, and a damaged table would be taken over wrong.
    void refuseComplaints(const std::string& what)
    {
        if (messages.any())
            unreadable(what);
    }

    [[noreturn]] void unreadable(const std::string& what)
    {
        const std::int64_t complaints = messages.take();
        throw ImportError(what + " kann nicht gelesen werden, die Access-Datei ist beschädigt" +
                          (complaints > 0 ? " (" + libmdbSummary(complaints) + ")" : std::string()) +
                          ". Nichts geschrieben.");
    }

    // Between two rows: Ctrl-C, damage, or a walk that goes round.
    void checkStep(MdbTableDef* table, PageWalk& walk, const std::string& what)
    {
        if (cancelled && cancelled())
            throw ImportCancelled();
        refuseComplaints(what);
        if (!walk.advanced(table->cur_phys_pg, table->cur_row))
            throw ImportError(what + " kann nicht gelesen werden, die Access-Datei ist beschädigt (ihre Seiten "
                                     "führen im Kreis oder über das Dateiende hinaus). Nichts geschrieben.");
    }

    // The table of contents as libmdb's own reader would make it, with its
    // walk bounded: that reader runs for ever on some damaged files.
    void readCatalog()
    {
        const std::string what = "Das Inhaltsverzeichnis der Access-Datei";
        mdb_free_catalog(mdb);
        mdb->catalog = g_ptr_array_new();
        mdb->num_catalog = 0;
        MdbCatalogEntry objects{};
        objects.mdb = mdb;
        objects.object_type = MDB_TABLE;
        objects.table_pg = 2;
        std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
        // libmdb copies a bound value of up to its bind size.
        std::vector<std::vector<char>> bound(4, std::vector<char>(mdb->bind_size + 1));
        TablePtr table(mdb_read_table(&objects));
        if (!table || !mdb_read_columns(table.get()))
            unreadable(what);
        const char* names[] = {"Id", "Name", "Type", "Flags"};
        for (std::size_t i = 0; i < bound.size(); ++i)
            if (mdb_bind_column_by_name(table.get(), const_cast<gchar*>(names[i]), bound[i].data(), nullptr) == -1)
                unreadable(what);
        mdb_rewind_table(table.get());
        PageWalk walk(pages());
        while (mdb_fetch_row(table.get())) {
            checkStep(table.get(), walk, what);
            const int type = std::atoi(bound[2].data());
            if ((type & 0x7F) != MDB_TABLE)
                continue;
            auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
            entry->mdb = mdb;
            std::snprintf(entry->object_name, sizeof entry->object_name, "%s", bound[1].data());
            entry->object_type = type & 0x7F;
            entry->table_pg = static_cast<unsigned long>(std::atol(bound[0].data())) & 0x00FFFFFF;
            entry->flags = static_cast<int>(std::atol(bound[3].data()));
            g_ptr_array_add(mdb->catalog, entry);
            ++mdb->num_catalog;
        }
        refuseComplaints(what);
    }

    // Text bytes of the file (Jet 3 code page, Jet 4 UTF-16 or its
    // compressed form) as UTF-8.
    std::string text(const unsigned char* bytes, std::size_t length)
    {
        if (length == 0)
            return {};
        std::vector<char> out(length * 4 + 16);
        const int written = mdb_unicode2ascii(mdb, reinterpret_cast<const char*>(bytes), length, out.data(),
                                              out.size());
        return std::string(out.data(), static_cast<std::size_t>(written > 0 ? written : 0));
    }

    // The whole of a Memo or OLE value, wherever its pages are; never more
    // than the file holds, however its chain of pages runs.
    Bytes longValue(MdbColumn* column, const unsigned char* header, std::size_t size)
    {
        if (size < MemoHeaderSize)
            return {};
        unsigned char where[MemoHeaderSize];
        std::memcpy(where, header, MemoHeaderSize);
        column->bind_ptr = chunk.data();
        Bytes bytes;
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

    JetValue value(MdbColumn* column, JetType type, const MdbField& field)
    {
        if (type == JetType::Boolean)
            return !field.is_null; // the null bit is the value
        if (field.is_null)
            return std::monostate{};
        const auto damaged = [&] { return ImportError(std::string("Spalte „") + column->name + "“: beschädigter Wert."); };
        // A damaged row can place a value outside its page.
        if (field.start < 0 || field.siz < 0 || field.start + field.siz > mdb->fmt->pg_size)
            throw damaged();
        const auto* p = static_cast<const unsigned char*>(mdb->pg_buf) + field.start;
        const auto size = static_cast<std::size_t>(field.siz);
        const auto needs = [&](std::size_t bytes) {
            if (size < bytes)
                throw damaged();
        };
        switch (type) {
        case JetType::Byte: needs(1); return static_cast<std::int64_t>(p[0]);
        case JetType::Integer: needs(2); return static_cast<std::int64_t>(static_cast<std::int16_t>(little(p, 2)));
        case JetType::Long: needs(4); return static_cast<std::int64_t>(static_cast<std::int32_t>(little(p, 4)));
        case JetType::Currency:
            needs(8);
            return Currency::fromRaw(static_cast<std::int64_t>(little(p, 8)));
        case JetType::Single: needs(4); return floatAt<float, std::uint32_t>(p);
        case JetType::Double: needs(8); return floatAt<double, std::uint64_t>(p);
        case JetType::DateTime: needs(8); return JetDateTime{floatAt<double, std::uint64_t>(p)};
        case JetType::Text: return text(p, size);
        case JetType::Binary: return Bytes(p, p + size);
        case JetType::Memo: {
            const Bytes bytes = longValue(column, p, size);
            return text(bytes.data(), bytes.size());
        }
        case JetType::OLE: return longValue(column, p, size);
        case JetType::Guid: needs(16); return owned(mdb_uuid_to_string(mdb->pg_buf, field.start));
        case JetType::Numeric:
            needs(17);
            return owned(mdb_numeric_to_string(mdb, field.start, column->col_scale, column->col_prec));
        case JetType::Boolean: break;
        }
        return std::monostate{};
    }
};

MdbSource::MdbSource(const std::string& path, const JetHeader& header, std::function<bool()> cancelled)
    : handle_(std::make_unique<Handle>())
{
    handle_->cancelled = std::move(cancelled);
    std::error_code ec;
    handle_->fileSize = std::filesystem::file_size(path, ec);
    LibmdbMessages::Capture capture(handle_->messages);
    handle_->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!handle_->mdb || ec)
        throw ImportError("Die Access-Datei kann mit libmdb nicht gelesen werden: " + path);
    handle_->refuseComplaints("Die Access-Datei");
    if (header.version == JetVersion::Jet3 && header.codePage != 1252 && header.codePage != 0) {
        // libmdb takes Windows-1252 for every Jet 3 file; the header knows better.
        const std::string codePage = "CP" + std::to_string(header.codePage);
        iconv_t decoder = iconv_open("UTF-8", codePage.c_str());
        if (decoder != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(handle_->mdb->iconv_in);
            handle_->mdb->iconv_in = decoder;
        }
    }
    handle_->readCatalog();
}

MdbSource::~MdbSource() = default;

std::vector<JetTable> MdbSource::tables()
{
    std::vector<JetTable> tables;
    MdbHandle* mdb = handle_->mdb;
    LibmdbMessages::Capture capture(handle_->messages);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || isSystemTable(entry))
            continue;
        TablePtr definition(mdb_read_table(entry));
        const std::string what = std::string("Die Tabelle „") + entry->object_name + "“";
        if (!definition || !mdb_read_columns(definition.get()))
            handle_->unreadable(what);
        handle_->refuseComplaints(what);
        JetTable table{entry->object_name, {}, definition->num_rows};
        for (unsigned c = 0; c < definition->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, c));
            const std::optional<JetType> type = jetTypeOf(column->col_type);
            if (!type)
                throw ImportError("Tabelle „" + table.name + "“, Spalte „" + column->name +
                                  "“: Datentyp " + std::to_string(column->col_type) + " wird nicht unterstützt.");
            table.columns.push_back({column->name, *type});
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

void MdbSource::readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row)
{
    MdbHandle* mdb = handle_->mdb;
    const std::string what = "Die Tabelle „" + table.name + "“";
    LibmdbMessages::Capture capture(handle_->messages);
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, table.name.c_str());
    TablePtr definition(entry ? mdb_read_table(entry) : nullptr);
    if (!definition || !mdb_read_columns(definition.get()))
        handle_->unreadable(what);
    MdbTableDef* t = definition.get();
    mdb_rewind_table(t);
    std::vector<MdbField> fields(t->num_cols);
    std::vector<JetValue> values(t->num_cols);
    PageWalk walk(handle_->pages());
    while (mdb_fetch_row(t)) {
        handle_->checkStep(t, walk, what);
        // The row just fetched, cracked again for its null bits: libmdb's
        // bound values cannot tell NULL from empty text.
        int start = 0;
        size_t length = 0;
        if (mdb_find_row(mdb, static_cast<int>(t->cur_row) - 1, &start, &length) != 0 ||
            mdb_crack_row(t, start & 0x1fff, length, fields.data()) < 0)
            throw ImportError("Tabelle „" + table.name + "“: eine Zeile ist beschädigt. Nichts geschrieben.");
        try {
            for (unsigned i = 0; i < t->num_cols; ++i) {
                const auto index = static_cast<std::size_t>(fields[i].colnum);
                if (index >= t->num_cols)
                    throw ImportError("eine Zeile ist beschädigt.");
                auto* column = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, index));
                values[index] = handle_->value(column, table.columns[index].type, fields[i]);
            }
        } catch (const ImportError& error) {
            throw ImportError("Tabelle „" + table.name + "“: " + error.what() + " Nichts geschrieben.");
        }
        row(values);
    }
    handle_->refuseComplaints(what);
}

} // namespace zelsap
