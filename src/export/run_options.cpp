/*
 * Derives the protocol PDF path: a trial of "lohn.txt" gives "lohn-probelauf.pdf" in the folder.
 */
#include "export/run_options.h"

#include <filesystem>

namespace zelsap {

std::string RunOptions::protocolPdfPath() const
{
    const std::filesystem::path file(fileName.empty() ? std::string("wsasap.txt") : fileName);
    return folder + file.stem().string() + (trial ? "-probelauf" : "") + ".pdf";
}

} // namespace zelsap
