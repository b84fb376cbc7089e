#include "export/sap_file.h"

#include "common/ansi_text.h"
#include "common/runtime_error.h"

namespace zelsap {
namespace {

constexpr std::int32_t EinAusgabefehler = 57; // "Fehler beim Geräte-E/A"

} // namespace

void SapFile::oeffnen(const std::string& pfad)
{
    verwerfen();
    pfad_ = pfad;
    scratch_ = std::make_unique<OutputScratchFile>(pfad);
    sink_ = wrapped(schreiber_, std::make_unique<FileDescriptorSink>(scratch_->fd(), pfad), pfad);
    fehler_.clear();
    zeilen_ = 0;
}

void SapFile::pruefen() const
{
    if (!scratch_)
        throw RuntimeError(52, "Dateiname oder -nummer falsch");
    if (!fehler_.empty())
        throw writeFailure(EinAusgabefehler, fehler_);
}

void SapFile::zeileSchreiben(std::string_view zeileUtf8)
{
    pruefen();
    const std::string zeile = toWindows1252(std::string(zeileUtf8)) + "\r\n";
    try {
        sink_->write(zeile);
    } catch (const RuntimeError& e) {
        fehler_ = e.description();
        throw writeFailure(e.number(), fehler_);
    }
    ++zeilen_;
}

void SapFile::sichern()
{
    pruefen();
    scratch_->sync();
}

OutputPair::Placed SapFile::uebernehmen(OutputPair& paar, bool angehalten)
{
    pruefen();
    sink_.reset();
    const std::unique_ptr<OutputScratchFile> scratch = std::move(scratch_);
    return paar.commit(*scratch, angehalten);
}

void SapFile::verwerfen() noexcept
{
    sink_.reset();
    scratch_.reset();
}

} // namespace zelsap
