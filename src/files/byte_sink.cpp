/*
 * Writes bytes to a descriptor until all of them are out, and offers a test wrapper that counts
 * the writes of every sink it wraps. From the chosen count on, each write throws error 57 instead
 * of writing.
 */
#include "files/byte_sink.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t DeviceIoError = 57; // "Fehler beim Geräte-E/A"

RuntimeError failedWrite(const std::string& name, const std::string& reason)
{
    return writeFailure(DeviceIoError, "Fehler beim Geräte-E/A beim Schreiben von " + name + " (" + reason + ")");
}

class FaultySink : public ByteSink {
public:
    FaultySink(std::unique_ptr<ByteSink> inner, WriteFaults& faults, std::string name)
        : inner_(std::move(inner)), faults_(faults), name_(std::move(name)) {}
    void write(std::string_view bytes) override
    {
        // The throw comes before the inner sink is reached, so nothing of a failing write gets
        // through. The reason given is the system text for ENOSPC, the error of a full disk.
        if (faults_.nextWriteFails())
            throw failedWrite(name_, std::strerror(ENOSPC));
        inner_->write(bytes);
    }

private:
    std::unique_ptr<ByteSink> inner_;
    WriteFaults& faults_;
    std::string name_;
};

} // namespace

void FileDescriptorSink::write(std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried, and a partial write moves on by n bytes.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return counts as a failure, since retrying it could loop without end.
        if (n <= 0)
            throw failedWrite(name_, n < 0 ? std::strerror(errno) : "nichts geschrieben");
        written += static_cast<std::size_t>(n);
    }
}

std::unique_ptr<ByteSink> wrapped(const ByteSinkWrapper& wrapper, std::unique_ptr<ByteSink> sink,
                                  const std::string& name)
{
    return wrapper ? wrapper(std::move(sink), name) : std::move(sink);
}

ByteSinkWrapper WriteFaults::wrapper()
{
    return [this](std::unique_ptr<ByteSink> inner, const std::string& name) -> std::unique_ptr<ByteSink> {
        return std::make_unique<FaultySink>(std::move(inner), *this, name);
    };
}

bool WriteFaults::nextWriteFails()
{
    // With failAt_ 3, the first two writes pass, and the third and every later one fail.
    const std::int64_t write = ++writes_;
    return failAt_ > 0 && write >= failAt_;
}

} // namespace zelsap
