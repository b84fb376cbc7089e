/*
 * Buffers the SAP file in a scratch file. open creates the scratch file and wraps its descriptor
 * in a sink, writeLine appends encoded lines, and commit or discard ends the file.
 */
#include "export/sap_file.h"

#include "values/ansi_text.h"
#include "values/runtime_error.h"

namespace zelsap {
namespace {

constexpr std::int32_t OneOutputError = 57; // "Fehler beim Geräte-E/A"

} // namespace

void SapFile::open(const std::string& path)
{
    discard();
    path_ = path;
    scratch_ = std::make_unique<ScratchFile>(path);
    sink_ = wrapped(writer_, std::make_unique<FileDescriptorSink>(scratch_->fd(), path), path);
    error_.clear();
    lines_ = 0;
}

void SapFile::check() const
{
    if (!scratch_)
        throw RuntimeError(52, "Dateiname oder -nummer falsch");
    // A failed write is sticky: every later check fails with its text.
    if (!error_.empty())
        throw writeFailure(OneOutputError, error_);
}

void SapFile::writeLine(std::string_view lineUtf8)
{
    check();
    // Encoding runs after check but outside the try, so an encoding error does not set error_.
    const std::string line = toWindows1252(std::string(lineUtf8)) + "\r\n";
    try {
        sink_->write(line);
    } catch (const RuntimeError& e) {
        error_ = e.description();
        throw writeFailure(e.number(), error_);
    }
    ++lines_;
}

void SapFile::save()
{
    check();
    scratch_->sync();
}

OutputPair::Placed SapFile::commit(OutputPair& pairOf, bool paused)
{
    check();
    // The sink is dropped first. Moving scratch_ out means the file counts as not open after
    // commit, even when commit throws.
    sink_.reset();
    const std::unique_ptr<ScratchFile> scratch = std::move(scratch_);
    return pairOf.commit(*scratch, paused);
}

void SapFile::discard() noexcept
{
    sink_.reset();
    scratch_.reset();
}

} // namespace zelsap
