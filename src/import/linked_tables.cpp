/*
 * Adds to an MdbSource's own tables the tables it links in other Access files, and routes row
 * reads to the file that holds them. tables() asks the source for its tables and links and
 * resolves each link with linked(). linked() finds the file, checks its header and password, and
 * opens it once as its own MdbSource. It then copies the matching table, with file set to the
 * file's place in files_ plus one. readRows and warnings dispatch by that number, so tables() must
 * run before rows of a linked table are read.
 */
#include "import/linked_tables.h"

#include "import/import_error.h"
#include "import/jet_header.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

namespace zelsap {

namespace {

namespace fs = std::filesystem;

std::string inQuotes(const std::string& name) { return "„" + name + "“"; }

// An empty path is never a file; errors such as a missing folder count as no file.
bool isFile(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The last part of a path written on Windows or here.
std::string fileNameOf(const std::string& stored)
{
    // Both separators are looked for, so C:\Daten\Kunden.mdb and /srv/Kunden.mdb both give
    // Kunden.mdb.
    const std::size_t slash = stored.find_last_of("\\/");
    return slash == std::string::npos ? stored : stored.substr(slash + 1);
}

// An ODBC connection text without the password it may hold
// ("PWD=geheim;" becomes "PWD=…;").
std::string withoutPassword(const std::string& connect)
{
    std::string out;
    std::size_t from = 0;
    // Runs up to and including the end, so text after the last ';' is kept; "A;PWD=x;" gives
    // "A;PWD=…;" with no extra separator.
    while (from <= connect.size()) {
        const std::size_t end = std::min(connect.find(';', from), connect.size());
        std::string part = connect.substr(from, end - from);
        const std::size_t equals = part.find('=');
        // Without '=' the whole part is the key, and the part is kept as it stands.
        const std::string key = part.substr(0, equals);
        if (equals != std::string::npos &&
            (strcasecmp(key.c_str(), "PWD") == 0 || strcasecmp(key.c_str(), "PASSWORD") == 0))
            part = key + "=…";
        out += part;
        if (end < connect.size())
            out += ';';
        from = end + 1;
    }
    return out;
}

} // namespace

std::string findLinkedFile(const std::string& stored, const std::string& linking,
                           const std::vector<std::string>& folders)
{
    if (stored.empty())
        return {};
    // The stored path is tried as it stands first, which serves links written on this system.
    if (isFile(stored))
        return stored;
    const std::string name = fileNameOf(stored);
    // A stored path that ends in a separator, or names a folder, leaves no file name to look for.
    if (name.empty() || name == "." || name == "..")
        return {};
    std::vector<fs::path> places{fs::path(linking).parent_path()};
    places.insert(places.end(), folders.begin(), folders.end());
    for (const fs::path& folder : places) {
        // An empty folder, which the parent of a bare file name gives, stands for the current one.
        const fs::path candidate = (folder.empty() ? fs::path(".") : folder) / name;
        if (isFile(candidate))
            return candidate.string();
        // Windows does not tell "Daten.MDB" from "daten.mdb".
        std::error_code ec;
        // The error code keeps an unreadable folder from throwing; such a folder is then skipped.
        for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec))
            if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0 && isFile(entry.path()))
                return entry.path().string();
    }
    return {};
}

LinkedTables::LinkedTables(MdbSource& source, std::string path, std::vector<std::string> folders,
                           std::optional<std::string> password, std::function<bool()> cancelled)
    : source_(source), path_(std::move(path)), folders_(std::move(folders)), password_(std::move(password)),
      cancelled_(std::move(cancelled))
{
}

LinkedTables::~LinkedTables() = default;

std::optional<JetTable> LinkedTables::linked(const JetLink& link)
{
    const std::string named = "Verknüpfte Tabelle " + inQuotes(link.name);
    // ODBC links carry a connection text and are never read; the password is masked before the
    // text goes into the report.
    if (!link.connect.empty()) {
        warnings_.push_back(named + ": mit einer ODBC-Datenquelle verknüpft (" + withoutPassword(link.connect) +
                            "), nicht übernommen");
        return std::nullopt;
    }
    const std::string found = findLinkedFile(link.database, path_, folders_);
    if (found.empty()) {
        warnings_.push_back(named + ": mit " + inQuotes(link.foreignName) + " in " + inQuotes(link.database) +
                            " verknüpft; die Datei ist weder dort noch neben der Access-Datei" +
                            (folders_.empty() ? "" : " noch im genannten Ordner") +
                            " zu finden, nicht übernommen (--link-folder nennt ihren Ordner)");
        return std::nullopt;
    }
    std::error_code ec;
    // equivalent compares the files themselves, so a different spelling of the linking file's path
    // is caught too.
    if (fs::equivalent(found, path_, ec)) {
        warnings_.push_back(named + ": mit der Access-Datei selbst verknüpft, nicht übernommen");
        return std::nullopt;
    }
    File* file = nullptr;
    // Each linked file is opened once and reused by every later link into it, found by equivalence
    // rather than by spelling.
    for (File& open : files_)
        if (fs::equivalent(open.path, found, ec))
            file = &open;
    try {
        if (!file) {
            const JetHeader header = readJetHeader(found);
            if (header.officeEncryption)
                throw ImportError("die Datei ist mit Office-Verschlüsselung geschützt");
            const PasswordCheck check = checkPassword(header, password_);
            if (check == PasswordCheck::Missing)
                throw ImportError("die Datei ist mit einem Kennwort geschützt; --mdb-password gilt auch für sie");
            if (check == PasswordCheck::Wrong)
                throw ImportError("die Datei ist mit einem anderen Kennwort geschützt");
            // Its tables are read once here and kept with it in files_.
            auto opened = std::make_unique<MdbSource>(found, header, cancelled_);
            std::vector<JetTable> tables = opened->tables();
            files_.push_back({found, std::move(opened), std::move(tables)});
            file = &files_.back();
        }
    } catch (const ImportCancelled&) {
        // Handled before ImportError, so cancelling always ends the import and is never turned
        // into a warning.
        throw;
    } catch (const ImportError& error) {
        warnings_.push_back(named + ": " + inQuotes(found) + " kann nicht gelesen werden (" + error.what() +
                            "), nicht übernommen");
        return std::nullopt;
    }
    // files_ never shrinks, so this number stays valid for readRows; the first linked file is 1,
    // because 0 means the source itself.
    const std::size_t index = static_cast<std::size_t>(file - files_.data()) + 1;
    // Matched without regard to case; hidden value tables of the linked file are never candidates.
    for (const JetTable& table : file->tables)
        if (strcasecmp(table.name.c_str(), link.foreignName.c_str()) == 0 && !table.valuesOf) {
            JetTable copy = table;
            // The copy keeps the name to read in the linked file and appears under the link's
            // name.
            copy.storedName = table.nameInFile();
            copy.name = link.name;
            copy.file = index;
            return copy;
        }
    warnings_.push_back(named + ": " + inQuotes(found) + " hat keine Tabelle " + inQuotes(link.foreignName) +
                        ", nicht übernommen");
    return std::nullopt;
}

std::vector<JetTable> LinkedTables::tables()
{
    // Cleared on each call while files_ stays, so calling again reports the links afresh but
    // reuses the files already open.
    warnings_.clear();
    notes_.clear();
    std::vector<JetTable> tables = source_.tables();
    for (const JetLink& link : source_.links()) {
        std::optional<JetTable> table = linked(link);
        if (!table)
            continue;
        // The table of a multi-value column's values may have taken its name.
        if (std::any_of(tables.begin(), tables.end(),
                        [&](const JetTable& t) { return strcasecmp(t.name.c_str(), table->name.c_str()) == 0; })) {
            // Linked tables already added are in `tables` too, so of two links with one name only
            // the first is kept.
            warnings_.push_back("Verknüpfte Tabelle " + inQuotes(link.name) +
                                ": eine andere Tabelle trägt schon diesen Namen, nicht übernommen");
            continue;
        }
        notes_.push_back("Verknüpfte Tabelle " + inQuotes(link.name) + ": aus " + inQuotes(link.foreignName) +
                         " in " + inQuotes(files_.at(table->file - 1).path) + " übernommen");
        tables.push_back(std::move(*table));
    }
    return tables;
}

void LinkedTables::readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row)
{
    // 0 is the source's own file; any other number indexes files_, which at() checks.
    if (table.file == 0) {
        source_.readRows(table, row);
        return;
    }
    const File& file = files_.at(table.file - 1);
    try {
        file.source->readRows(table, row);
    } catch (const ImportCancelled&) {
        throw;
    } catch (const ImportError& error) {
        // The linked file's path is put in front, so the message tells which file failed.
        throw ImportError("Verknüpfte Datei " + inQuotes(file.path) + ": " + error.what());
    }
}

std::vector<std::string> LinkedTables::warnings()
{
    // The source's warnings come first, then those about links, then each linked file's own,
    // prefixed with its path.
    std::vector<std::string> all = source_.warnings();
    all.insert(all.end(), warnings_.begin(), warnings_.end());
    for (const File& file : files_)
        for (const std::string& warning : file.source->warnings())
            all.push_back(inQuotes(file.path) + ": " + warning);
    return all;
}

std::vector<std::string> LinkedTables::notes() { return notes_; }

} // namespace zelsap
