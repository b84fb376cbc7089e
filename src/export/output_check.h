#pragma once
// The output files of a run, checked before anything is written: each must
// be a regular file or not exist yet, in an existing folder the run may
// write to; an existing file must not be write-protected; and no output may
// be a file the run reads (the client database, the work database, their
// journals) or another output. Files are compared by what they are (device
// and inode), and by their resolved path where they do not exist yet.
#include <string>
#include <vector>

namespace zelsap {

struct NamedFile {
    std::string path;
    std::string name; // how messages name it: "Die SAP-Datei", "die Mandantendatenbank"
};

// The message saying what is wrong with the first output that fails, or
// an empty text when all may be written.
std::string checkOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);

} // namespace zelsap
