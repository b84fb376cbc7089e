#include "export/sap_file.h"

#include "values/ansi_text.h"
#include "values/runtime_error.h"

namespace zelsap {
namespace {

constexpr std::int32_t OneOutputError = 57; // "Fehler beim Geräte-E/A"

} // namespace

void SapFile::open(const std::string& pfad)
{
    discard();
    path_ = pfad;
    scratch_ = std::make_unique<ScratchFile>(pfad);
    sink_ = wrapped(writer_, std::make_unique<FileDescriptorSink>(scratch_->fd(), pfad), pfad);
    error_.clear();
    lines_ = 0;
}

void SapFile::check() const
{
    if (!scratch_)
        throw RuntimeError(52, "Dateiname oder -nummer falsch");
    if (!error_.empty())
        throw writeFailure(OneOutputError, error_);
}

void SapFile::writeLine(std::string_view zeileUtf8)
{
    check();
    const std::string zeile = toWindows1252(std::string(zeileUtf8)) + "\r\n";
    try {
        sink_->write(zeile);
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

OutputPair::Placed SapFile::commit(OutputPair& pairOf, bool angehalten)
{
    check();
    sink_.reset();
    const std::unique_ptr<ScratchFile> scratch = std::move(scratch_);
    return pairOf.commit(*scratch, angehalten);
}

void SapFile::discard() noexcept
{
    sink_.reset();
    scratch_.reset();
}

} // namespace zelsap
