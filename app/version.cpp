/*
 * Joins the program's version and git description, Qt's run-time version and the engine's version,
 * one per line.
 */
#include "version.h"

#include "zelsap_version.h"

#include "data/engine_version.h"

#include <QtGlobal>

namespace zelsap::app {

std::string versionText()
{
    return std::string("zelsap ") + ZELSAP_VERSION + " (" + ZELSAP_GIT_DESCRIBE + ")\nQt " + qVersion() + "\n" +
           engineVersion() + "\n";
}

} // namespace zelsap::app
