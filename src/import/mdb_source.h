#pragma once
// The user tables of an Access file (Jet 3, Jet 4, ACE), read with libmdb.
// libmdb walks the pages (RC4-encrypted ones included) and cracks the rows;
// the values are taken from the raw row bytes here, so that Currency and
// dates come out exact and NULL stays apart from empty text. Whatever libmdb
// says about the file stops the import (see libmdb_messages.h), and no walk
// through a table reads more than the file holds (page_walk.h).
#include "import/import_source.h"
#include "import/jet_header.h"

#include <memory>
#include <string>

namespace zelsap {

// A table of the file that is a link to a table elsewhere.
struct JetLink {
    std::string name;        // in this file
    std::string database;    // the linked Access file as stored (a Windows path)
    std::string foreignName; // the table's name there
    std::string connect;     // an ODBC link's connection text; empty for an Access file
};

class MdbSource : public ImportSource {
public:
    // Opens the file and reads its table of contents (ImportError when
    // libmdb cannot read it, ImportCancelled when `cancelled` says so while
    // it reads). Jet 3 text is decoded in the header's code page.
    MdbSource(const std::string& path, const JetHeader& header, std::function<bool()> cancelled = {});
    ~MdbSource() override;
    MdbSource(const MdbSource&) = delete;
    MdbSource& operator=(const MdbSource&) = delete;

    std::vector<JetTable> tables() override;
    void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) override;
    std::vector<std::string> warnings() override;

    // The linked tables, in the file's order.
    const std::vector<JetLink>& links() const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace zelsap
