// GCC 12 at -O2 takes the moved-from alternatives of a command variant for
// uninitialised (a false report, gone in GCC 13); it would stop the default
// optimised build.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "qt/print/drawing_thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <pthread.h>
#include <signal.h>

namespace zelsap {

namespace {

// A font the caller uses, copied so that the copy shares no data with it:
// Qt's fonts fill caches inside their shared data as they are used, so one
// font object must not be used by two threads.
QFont unshared(const QFont& font)
{
    QFont copy(font.family()); // a new font of its own, unlike a copy or QFont()
    copy.fromString(font.toString());
    copy.setKerning(font.kerning());
    return copy;
}

struct DefineFont {
    QFont font;
};
struct Text {
    std::size_t font; // in the order the fonts were defined
    QRectF box;
    std::size_t offset, length; // the text's UTF-8 bytes in its batch's texts
};
struct Line {
    double x1, x2, y;
};
struct NewPage {};

using Command = std::variant<DefineFont, Text, Line, NewPage>;

// The texts of a batch sit in one buffer beside its commands, and a drawn
// batch goes back to the caller to be filled again: after the first few,
// handing a text over allocates nothing, and no thread frees what the other
// allocated (which made them wait on each other inside malloc).
struct Batch {
    std::vector<Command> commands;
    std::string texts;

    bool empty() const { return commands.empty(); }
    void clear()
    {
        commands.clear();
        texts.clear();
    }
};

// Commands go over in batches, so that the threads meet once per batch.
constexpr std::size_t BatchSize = 256;

class ThreadedSink : public PageSink {
public:
    ThreadedSink(std::unique_ptr<PageSink> inner, std::size_t capacity)
        : inner_(std::move(inner)), maxBatches_(std::max<std::size_t>(1, capacity / BatchSize)),
          worker_([this] { run(); })
    {
        pending_.commands.reserve(BatchSize);
    }

    ~ThreadedSink() override
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        workWaiting_.notify_one();
        worker_.join();
    }

    std::string deviceName() const override { return inner_->deviceName(); }
    std::string outputFile() const override { return inner_->outputFile(); }
    bool needsTextSize() const override { return inner_->needsTextSize(); }
    std::optional<PrintJob> job() const override { return inner_->job(); }

    void begin() override
    {
        std::unique_lock lock(mutex_);
        waitUntilIdle(lock);
        failure_ = nullptr;
        failed_ = false;
        fonts_.clear();
        callerFonts_.clear();
        lastFont_ = NoFont;
        lock.unlock();
        inner_->begin();
    }

    void text(const QFont& font, const QRectF& boxMm, std::string_view text) override
    {
        raiseFailure();
        const std::size_t index = fontIndex(font);
        const std::size_t offset = pending_.texts.size();
        pending_.texts.append(text);
        push(Text{index, boxMm, offset, text.size()});
    }

    void line(double x1Mm, double x2Mm, double yMm) override
    {
        raiseFailure();
        push(Line{x1Mm, x2Mm, yMm});
    }

    void newPage() override
    {
        raiseFailure();
        push(NewPage{});
    }

    void finish() override
    {
        handOver();
        std::unique_lock lock(mutex_);
        waitUntilIdle(lock);
        if (failure_)
            std::rethrow_exception(failure_);
        lock.unlock();
        inner_->finish();
    }

    void discard() override
    {
        std::unique_lock lock(mutex_);
        pending_.clear();
        queue_.clear();
        waitUntilIdle(lock);
        lock.unlock();
        inner_->discard();
    }

private:
    static constexpr std::size_t NoFont = static_cast<std::size_t>(-1);

    // The index the drawing thread knows `font` by; a font not seen before
    // is sent over first.
    std::size_t fontIndex(const QFont& font)
    {
        if (lastFont_ != NoFont && callerFonts_[lastFont_] == font)
            return lastFont_;
        const auto known = std::find(callerFonts_.begin(), callerFonts_.end(), font);
        lastFont_ = static_cast<std::size_t>(known - callerFonts_.begin());
        if (known == callerFonts_.end()) {
            callerFonts_.push_back(font);
            push(DefineFont{unshared(font)});
        }
        return lastFont_;
    }

    void push(Command command)
    {
        pending_.commands.push_back(std::move(command));
        if (pending_.commands.size() >= BatchSize)
            handOver();
    }

    // The waiting commands go to the queue once there is room in it.
    void handOver()
    {
        if (pending_.empty())
            return;
        std::unique_lock lock(mutex_);
        roomOrIdle_.wait(lock, [this] { return queue_.size() < maxBatches_ || failure_; });
        if (failure_) {
            pending_.clear();
            std::rethrow_exception(failure_);
        }
        queue_.push_back(std::move(pending_));
        if (spare_.empty()) {
            pending_ = Batch();
            pending_.commands.reserve(BatchSize);
        } else {
            pending_ = std::move(spare_.back());
            spare_.pop_back();
        }
        workWaiting_.notify_one();
    }

    void raiseFailure()
    {
        if (!failed_.load(std::memory_order_acquire))
            return;
        std::lock_guard lock(mutex_);
        pending_.clear();
        std::rethrow_exception(failure_);
    }

    void waitUntilIdle(std::unique_lock<std::mutex>& lock)
    {
        roomOrIdle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    // The drawing thread: draws batch after batch until the sink goes.
    void run()
    {
        // Named, so that a profile tells the drawing from the run; Ctrl-C
        // and other signals go to the run's thread, which acts on them.
        pthread_setname_np(pthread_self(), "zelsap-drawing");
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::unique_lock lock(mutex_);
        while (true) {
            workWaiting_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            Batch batch = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            const bool drawing = !failure_;
            roomOrIdle_.notify_all();
            lock.unlock();
            std::exception_ptr failure;
            if (drawing)
                failure = draw(batch);
            batch.clear(); // a font defined in it is freed here, where it was used
            lock.lock();
            if (failure) {
                failure_ = failure;
                failed_.store(true, std::memory_order_release);
            }
            // Room for every batch the queue holds and the one being filled.
            if (spare_.size() <= maxBatches_)
                spare_.push_back(std::move(batch));
            busy_ = false;
            roomOrIdle_.notify_all();
        }
    }

    std::exception_ptr draw(const Batch& batch)
    {
        try {
            for (const Command& command : batch.commands)
                std::visit([this, &batch](const auto& c) { draw(batch, c); }, command);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    void draw(const Batch&, const DefineFont& c) { fonts_.push_back(c.font); }
    void draw(const Batch& b, const Text& c)
    {
        inner_->text(fonts_[c.font], c.box, std::string_view(b.texts).substr(c.offset, c.length));
    }
    void draw(const Batch&, const Line& c) { inner_->line(c.x1, c.x2, c.y); }
    void draw(const Batch&, const NewPage&) { inner_->newPage(); }

    std::unique_ptr<PageSink> inner_;
    const std::size_t maxBatches_;

    // The caller's side.
    Batch pending_;
    std::vector<QFont> callerFonts_;
    std::size_t lastFont_ = NoFont;

    // The drawing thread's side (the caller touches it only while that thread idles).
    std::vector<QFont> fonts_;

    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable roomOrIdle_;
    std::deque<Batch> queue_;
    std::vector<Batch> spare_; // drawn, to be filled again
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> failed_ = false;

    std::thread worker_; // last: started once everything above is there
};

} // namespace

std::unique_ptr<PageSink> drawnOnOwnThread(std::unique_ptr<PageSink> sink, std::size_t capacity)
{
    return std::make_unique<ThreadedSink>(std::move(sink), capacity);
}

} // namespace zelsap
