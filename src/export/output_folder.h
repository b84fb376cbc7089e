#pragma once
// The folder a clerk names for the SAP file (frmBeSAP's path button, or the
// command line's folder): it ends in '/', and a folder that is missing is
// said, yet stands.
#include "common/error_reporter.h"
#include "ui/message_box.h"

#include <string>

namespace zelsap {

std::string namedOutputFolder(const std::string& answer, ErrorReporter& errors, MessageBoxPort& messages);

// Folder names compared as a clerk writes them: without regard to case.
bool sameFolder(const std::string& a, const std::string& b);

} // namespace zelsap
