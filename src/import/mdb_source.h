#pragma once
// The user tables of an Access file (Jet 3, Jet 4, ACE), read with libmdb.
// libmdb walks the pages (RC4-encrypted ones included) and cracks the rows;
// the values are taken from the raw row bytes here, so that Currency and
// dates come out exact and NULL stays apart from empty text.
#include "import/import_source.h"
#include "import/jet_header.h"

#include <memory>
#include <string>

namespace zelsap {

class MdbSource : public ImportSource {
public:
    // Opens the file (ImportError when libmdb cannot read it). Jet 3 text
    // is decoded in the header's code page.
    MdbSource(const std::string& path, const JetHeader& header);
    ~MdbSource() override;
    MdbSource(const MdbSource&) = delete;
    MdbSource& operator=(const MdbSource&) = delete;

    std::vector<JetTable> tables() override;
    void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace zelsap
