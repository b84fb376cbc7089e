#pragma once
// An Access file's own tables and the tables it links to in other Access
// files. A linked table is read from its file where that can be found: at
// the path the link stores, beside the linking file, or in a folder the
// clerk names. Every link is told in the report: where it was taken from,
// or why it was not (file not found, ODBC source, unreadable file).
#include "import/mdb_source.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

class LinkedTables : public ImportSource {
public:
    // `source` read from `path`; `folders` searched for linked files after
    // the stored path and the folder of `path`; `password` also tried for
    // linked files that have one.
    LinkedTables(MdbSource& source, std::string path, std::vector<std::string> folders,
                 std::optional<std::string> password, std::function<bool()> cancelled = {});
    ~LinkedTables() override;

    std::vector<JetTable> tables() override;
    void readRows(const JetTable& table, const std::function<void(const std::vector<JetValue>&)>& row) override;
    std::vector<std::string> warnings() override;
    std::vector<std::string> notes() override;

private:
    std::optional<JetTable> linked(const JetLink& link);

    MdbSource& source_;
    std::string path_;
    std::vector<std::string> folders_;
    std::optional<std::string> password_;
    std::function<bool()> cancelled_;
    struct File {
        std::string path;
        std::unique_ptr<MdbSource> source;
        std::vector<JetTable> tables;
    };
    std::vector<File> files_; // files_[i] is JetTable::file i + 1
    std::vector<std::string> warnings_;
    std::vector<std::string> notes_;
};

// Where a linked file stands, or empty: its stored path (Windows or not),
// else its name in the folder of `linking`, else in one of `folders`.
std::string findLinkedFile(const std::string& stored, const std::string& linking,
                           const std::vector<std::string>& folders);

} // namespace zelsap
