/*
 * Shows a batch run's progress on a stream. On a terminal the constructor slips a Clipboard
 * between the stream and its buffer, present() writes the line through it, and any other output
 * clears the line first; elsewhere present() writes a plain line. due() and present() share next_,
 * which present() moves one tick ahead, and end() puts the original buffer back.
 */
#include "progress_display.h"

#include <streambuf>

namespace zelsap::app {

namespace {

using namespace std::chrono_literals;

// A terminal follows the run closely; a log gets a line now and then.
constexpr auto TerminalTick = 250ms;
constexpr auto ProtocolTick = 5s;

const char* const DeleteLine = "\r\x1b[K";

} // namespace

// Stands between the stream and its buffer while a line is shown, and
// clears the line before anything else is written.
class ProgressDisplay::Clipboard : public std::streambuf {
public:
    explicit Clipboard(std::streambuf* target) : target_(target) {}
    std::streambuf* target() const { return target_; }
    void line(const std::string& text)
    {
        // The clear-line piece goes out as one four-byte write; a PrintableBuffer underneath
        // passes exactly such a write unescaped.
        target_->sputn(DeleteLine, 4);
        target_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        target_->pubsync();
        stands_ = true;
    }
    void clear()
    {
        if (stands_)
            target_->sputn(DeleteLine, 4);
        stands_ = false;
    }

protected:
    int_type overflow(int_type c) override
    {
        // Any other output clears a standing line first, so it starts at the beginning of the
        // line.
        clear();
        return traits_type::eq_int_type(c, traits_type::eof()) ? traits_type::not_eof(c) : target_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        clear();
        return target_->sputn(s, n);
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    bool stands_ = false;
};

ProgressDisplay::ProgressDisplay(std::ostream& out, bool terminal, Clock::time_point start)
    : out_(out), terminal_(terminal), start_(start),
      next_(start + (terminal ? Clock::duration(TerminalTick) : Clock::duration(ProtocolTick)))
{
    if (terminal_) {
        // Flushing before the swap sends pending text to the old buffer, not through the
        // Clipboard.
        out_.flush();
        puffer_ = std::make_unique<Clipboard>(out_.rdbuf());
        out_.rdbuf(puffer_.get());
    }
}

ProgressDisplay::~ProgressDisplay() { end(); }

bool ProgressDisplay::due(Clock::time_point now) const { return now >= next_; }

void ProgressDisplay::present(const RunProgress& stand, Clock::time_point now)
{
    // With no objects nothing is shown and next_ stays where it was, so due() keeps returning
    // true.
    if (stand.objects == 0)
        return;
    const std::string text = line(stand, now - start_);
    if (puffer_) {
        out_.flush();
        puffer_->line(text);
    } else {
        out_ << text << std::endl;
    }
    next_ = now + (terminal_ ? Clock::duration(TerminalTick) : Clock::duration(ProtocolTick));
}

void ProgressDisplay::end()
{
    if (!puffer_)
        return;
    out_.flush();
    puffer_->clear();
    // The buffer is put back before reset, so the stream never points at a freed one; a second
    // call returns early.
    out_.rdbuf(puffer_->target());
    puffer_.reset();
}

std::string ProgressDisplay::line(const RunProgress& stand, Clock::duration elapsed)
{
    return runProgressText(stand, elapsed);
}

} // namespace zelsap::app
