#include "files/output_pair.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace zelsap {
namespace {

constexpr std::int32_t PathFileAccessError = 75;

// The earlier file at `path` moved to a new scratch name of `scratchOf`
// (whose lock the run holds); none when there is no earlier file. The
// scratch file removes it when it goes, unless it is put back.
std::unique_ptr<ScratchFile> moveAside(const std::string& path, const std::string& scratchOf)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return nullptr;
    auto aside = std::make_unique<ScratchFile>(scratchOf);
    if (!aside->takePlaceOf(path))
        throw writeFailure(PathFileAccessError,
                           "Fehler beim Zugriff auf Pfad/Datei: " + path + " (" + std::strerror(errno) + ")");
    return aside;
}

void putBack(ScratchFile& aside, const std::string& path) noexcept
{
    try {
        aside.commitTo(path);
    } catch (const RuntimeError&) {
        aside.release(); // it stays under its scratch name; the next run names it
    }
}

} // namespace

std::string stoppedRunPath(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + ".abgebrochen" + p.extension().string())).string();
}

void OutputPair::protocolReady(std::unique_ptr<ScratchFile> protocol) { protocol_ = std::move(protocol); }

// The two renames cannot happen at once, and the process may die between
// any two steps. So the earlier protocol goes first, to a scratch name: the
// earlier SAP file then stands alone. The rename of the SAP file is the
// commit point; the new protocol follows it, and only then is the earlier
// protocol removed. A kill at any moment leaves both earlier files, the
// earlier SAP file alone, the new SAP file alone, or both new files: never
// a protocol beside a SAP file it does not describe. A missing protocol is
// seen; a wrong one would be believed. Whatever a kill leaves under scratch
// names, complete files among them, the next run removes and names. A SAP
// file that cannot be put in place puts the earlier protocol back.
OutputPair::Placed OutputPair::commit(ScratchFile& sap, bool stopped)
{
    const auto name = [stopped](const std::string& target) { return stopped ? stoppedRunPath(target) : target; };
    Placed placed;
    placed.sap = name(sap.target());
    if (!protocol_) {
        sap.commitTo(placed.sap);
        return placed;
    }
    sap.close();
    const std::unique_ptr<ScratchFile> protocol = std::move(protocol_);
    const std::string protocolPath = name(protocol->target());
    // A protocol that can no longer go in place (its folder was removed)
    // fails the run before anything is moved.
    struct stat st {};
    if (::lstat(protocol->path().c_str(), &st) != 0)
        throw writeFailure(PathFileAccessError,
                           "Fehler beim Zugriff auf Pfad/Datei: " + protocolPath + " (" + std::strerror(errno) + ")");
    const std::unique_ptr<ScratchFile> earlier = moveAside(protocolPath, protocol->target());
    try {
        sap.commitTo(placed.sap);
    } catch (const RuntimeError&) {
        if (earlier)
            putBack(*earlier, protocolPath);
        throw;
    }
    try {
        protocol->commitTo(protocolPath);
        placed.protocol = protocolPath;
    } catch (const RuntimeError& e) {
        // The SAP file is in place: the run is not undone for its protocol.
        placed.protocolFailure = RuntimeError(e.number(), e.description());
    }
    return placed;
}

std::string OutputPair::commitProtocol()
{
    if (!protocol_)
        return {};
    const std::unique_ptr<ScratchFile> protocol = std::move(protocol_);
    protocol->commit();
    return protocol->target();
}

} // namespace zelsap
