#pragma once
// Where the bytes of an output file go. The outputs of a run (the SAP file
// and the protocol PDF) write through this port, so that a test can put a
// sink in front that fails at a chosen write, as a full disk would.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zelsap {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all the bytes, or throws a RuntimeError that stops the run
    // (error 57 with the system's reason); how many bytes reached the file
    // is then unknown.
    virtual void write(std::string_view bytes) = 0;
};

// Writes to an open file descriptor it does not own; `name` names the file
// in errors.
class FileDescriptorSink : public ByteSink {
public:
    FileDescriptorSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

private:
    int fd_;
    std::string name_;
};

// Puts sinks in front of the sink of an output as it is opened (`name`
// names the output in errors); an empty wrapper leaves the sink as it is.
using ByteSinkWrapper = std::function<std::unique_ptr<ByteSink>(std::unique_ptr<ByteSink>, const std::string& name)>;
std::unique_ptr<ByteSink> wrapped(const ByteSinkWrapper& wrapper, std::unique_ptr<ByteSink> sink,
                                  const std::string& name);

// Test seam: counts the writes of every sink it is put in front of and
// fails the Nth (counted from 1 over all of them) and every later one, as
// a disk that has filled up. With N = 0 nothing fails. The protocol is
// written from its drawing thread too, so the count is shared safely.
class WriteFaults {
public:
    explicit WriteFaults(std::int64_t failAt = 0) : failAt_(failAt) {}
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    // A wrapper for ByteSinkWrapper; this object must outlive the sinks.
    ByteSinkWrapper wrapper();
    // Starts counting again, to fail the Nth write from now (0: none).
    void reset(std::int64_t failAt)
    {
        failAt_ = failAt;
        writes_ = 0;
    }
    // Counts one write; true when it is to fail.
    bool nextWriteFails();
    std::int64_t writes() const { return writes_; }

private:
    std::atomic<std::int64_t> failAt_;
    std::atomic<std::int64_t> writes_ = 0;
};

} // namespace zelsap
