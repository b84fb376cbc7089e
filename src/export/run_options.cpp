#include "export/run_options.h"

#include <filesystem>

namespace zelsap {

std::string RunOptions::protocolPdfPath() const
{
    const std::filesystem::path datei(fileName.empty() ? std::string("wsasap.txt") : fileName);
    return folder + datei.stem().string() + (trial ? "-probelauf" : "") + ".pdf";
}

} // namespace zelsap
