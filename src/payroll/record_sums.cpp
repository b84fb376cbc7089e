/*
 * Adds up record amounts per pair of personnel number and wage code while keeping memory bounded.
 * add hashes each key into an open-addressing index over a flat key buffer and an entry vector.
 * When a new key finds the entries full, writePart sorts them and appends them as one part to a
 * scratch file, then starts over with that key. sortByKey either sorts the entries in memory or
 * writes the rest as a last part. Reader then returns the sums straight from memory, or merges the
 * parts with a heap and adds up equal keys found in different parts.
 */
#include "payroll/record_sums.h"

#include "values/runtime_error.h"
#include "files/private_scratch_file.h"
#include "payroll/control_totals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace zelsap {
namespace {

// The RuntimeError number for any scratch file read or write failure, the 75 the header promises.
constexpr std::int32_t PathFileAccessError = 75;
// Bytes a part's window grows by per read; writePart buffers about four of these before each
// write.
constexpr std::size_t ReadBlock = 16 * 1024;

// Mixes the personnel number's hash into the wage code's with shifts, so that keys sharing one
// field still spread out; the callers keep only the low bits through their mask.
std::size_t keyHash(std::string_view persnr, std::string_view lohncode)
{
    const std::hash<std::string_view> h;
    const std::size_t a = h(persnr);
    return a ^ (h(lohncode) + 0x9e3779b97f4a7c15u + (a << 6) + (a >> 2));
}

// Seven bits a byte, low group first, high bit on every byte but the last: 300 is written as 0xAC
// 0x02.
void appendSize(std::string& out, std::size_t n)
{
    for (; n >= 0x80; n >>= 7)
        out.push_back(static_cast<char>(0x80 | (n & 0x7f)));
    out.push_back(static_cast<char>(n));
}

// Nothing when the bytes from p to end hold no whole size.
std::optional<std::size_t> readSize(const char*& p, const char* end)
{
    // p advances past whatever it decodes even when nothing is returned, so callers restart from
    // their own saved offset; at most ten bytes are taken (shift 0 to 63).
    std::size_t n = 0;
    for (int shift = 0; p < end && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (byte < 0x80)
            return n;
    }
    return std::nullopt;
}

// The personnel number decides and the wage code only breaks ties; Reader's heap orders parts with
// this.
bool keyBefore(std::string_view persnrA, std::string_view lohncodeA, std::string_view persnrB,
               std::string_view lohncodeB)
{
    if (persnrA != persnrB)
        return codeBefore(persnrA, persnrB);
    return codeBefore(lohncodeA, lohncodeB);
}

// Reads errno for the message, so it has to be called straight after the failing call, before
// anything else can change errno.
[[noreturn]] void scratchFailed(const char* what)
{
    throw RuntimeError(PathFileAccessError, std::string("Die Summen des Vergleichs können nicht ") + what
                                                + " werden (" + std::strerror(errno) + ")");
}

} // namespace

// One part of the scratch file as it is read: a window of its bytes and the
// key read last.
struct RecordSums::Reader::Part {
    std::uint64_t next;     // offset of the bytes after the window
    std::uint64_t stop;     // the offset where the part ends
    std::string window;
    std::size_t at = 0;     // of the current key in window
    std::string persnr;
    std::string lohncode;
    // The sum of the key read last, as Currency::raw().
    std::int64_t raw = 0;

    // Reads the next key and its sum into persnr/lohncode/raw; false at the end.
    bool advance(int fd)
    {
        // Each pass either decodes one whole record from the window, or, when the window ends
        // inside one, drops the bytes already used and reads more of the part.
        for (;;) {
            const char* p = window.data() + at;
            const char* end = window.data() + window.size();
            const auto persnrSize = readSize(p, end);
            // The wage code size is read only after a whole personnel number size; p is then past
            // both, so the check below measures what remains after them.
            const auto lohncodeSize = persnrSize ? readSize(p, end) : std::nullopt;
            // A record is persnr bytes, lohncode bytes and eight bytes of sum, copied with memcpy
            // because the window gives no alignment.
            if (lohncodeSize && static_cast<std::size_t>(end - p) >= *persnrSize + *lohncodeSize + sizeof raw) {
                persnr.assign(p, *persnrSize);
                lohncode.assign(p + *persnrSize, *lohncodeSize);
                std::memcpy(&raw, p + *persnrSize + *lohncodeSize, sizeof raw);
                at = static_cast<std::size_t>(p + *persnrSize + *lohncodeSize + sizeof raw - window.data());
                return true;
            }
            // The part has no bytes left to read: anything still unused in the window is a record
            // cut short, and an error rather than a quiet end.
            if (next == stop) {
                if (at != window.size())
                    throw RuntimeError(PathFileAccessError, "Die Summen des Vergleichs sind unvollständig");
                return false;
            }
            // Keep the key begun, and read on: a key longer than a block
            // widens the window for as long as it needs.
            window.erase(0, at);
            at = 0;
            const std::size_t kept = window.size();
            // Never reads past the part's stop, so a window takes no bytes of the next part.
            const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(ReadBlock, stop - next));
            window.resize(kept + more);
            std::size_t read = 0;
            while (read < more) {
                const ssize_t n = ::pread(fd, window.data() + kept + read, more - read,
                                          static_cast<off_t>(next + read));
                // Interrupted reads are retried; zero bytes before stop means the file is shorter
                // than the part recorded, and counts as a failure.
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    scratchFailed("gelesen");
                read += static_cast<std::size_t>(n);
            }
            next += more;
        }
    }
};

// A bound of zero becomes one, so that after writePart there is always room for the new key and
// addToKey's recursion ends.
RecordSums::RecordSums(std::size_t keysInMemory) : keysInMemory_(std::max<std::size_t>(keysInMemory, 1)) {}
RecordSums::~RecordSums() = default;
RecordSums::RecordSums(RecordSums&&) noexcept = default;
RecordSums& RecordSums::operator=(RecordSums&&) noexcept = default;

RecordSums::Key RecordSums::keyOf(const Entry& e) const
{
    const char* p = keys_.data() + e.at;
    return {{p, e.persnrSize}, {p + e.persnrSize, e.lohncodeSize}};
}

// slots must be a power of two for the mask; entries are put back by linear probing, each as its
// position + 1 so that 0 marks a free slot.
void RecordSums::rebuildIndex(std::size_t slots)
{
    index_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Key k = keyOf(sums_[i]);
        std::size_t s = keyHash(k.persnr, k.lohncode) & mask;
        while (index_[s] != 0)
            s = (s + 1) & mask;
        index_[s] = static_cast<std::uint32_t>(i + 1);
    }
}

// Clearing sorted_ makes Reader refuse to read until sortByKey runs again; the total is kept apart
// from the key sums, so parts written out do not lose it.
void RecordSums::add(std::string_view persnr, std::string_view lohncode, Currency amount)
{
    sorted_ = false;
    overflow_ |= __builtin_add_overflow(total_, amount.raw(), &total_);
    addToKey(persnr, lohncode, amount.raw());
}

void RecordSums::addToKey(std::string_view persnr, std::string_view lohncode, std::int64_t raw)
{
    // At most half the slots taken keeps the probes short.
    if (index_.size() < 2 * (sums_.size() + 1)) {
        // With 1500 keys the index needs 3002 slots, so 1024 doubles to 4096.
        std::size_t slots = std::max<std::size_t>(1024, index_.size());
        while (slots < 2 * (sums_.size() + 1))
            slots *= 2;
        rebuildIndex(slots);
    }
    const std::size_t mask = index_.size() - 1;
    std::size_t s = keyHash(persnr, lohncode) & mask;
    // Probes until a free slot; if the key is new, s is left on that slot, which the new entry
    // below then takes.
    for (; index_[s] != 0; s = (s + 1) & mask) {
        Entry& e = sums_[index_[s] - 1];
        const Key k = keyOf(e);
        if (k.persnr == persnr && k.lohncode == lohncode) {
            overflow_ |= __builtin_add_overflow(e.raw, raw, &e.raw);
            return;
        }
    }
    // The check comes after the probe, so a key already held still sums in memory when the entries
    // are full.
    if (sums_.size() >= keysInMemory_) {
        // A new key and no room: the part goes out, and the key starts the next.
        writePart();
        // writePart has emptied the entries and cleared the index, so this call inserts the key at
        // once.
        addToKey(persnr, lohncode, raw);
        return;
    }
    // The sizes are stored as uint32 in Entry.
    constexpr std::size_t Longest = std::numeric_limits<std::uint32_t>::max();
    if (persnr.size() > Longest || lohncode.size() > Longest)
        throw std::length_error("RecordSums: key too long");
    // at is where the two fields will start in keys_, taken before they are appended.
    sums_.push_back({keys_.size(), raw, static_cast<std::uint32_t>(persnr.size()),
                     static_cast<std::uint32_t>(lohncode.size())});
    keys_.append(persnr).append(lohncode);
    index_[s] = static_cast<std::uint32_t>(sums_.size());
}

void RecordSums::sortInMemory()
{
    // keyBefore on the sizes kept and the bytes.
    const char* keys = keys_.data();
    std::sort(sums_.begin(), sums_.end(), [keys](const Entry& a, const Entry& b) {
        if (a.persnrSize != b.persnrSize)
            return a.persnrSize < b.persnrSize;
        const char* pa = keys + a.at;
        const char* pb = keys + b.at;
        if (const int c = std::memcmp(pa, pb, a.persnrSize); c != 0)
            return c < 0;
        if (a.lohncodeSize != b.lohncodeSize)
            return a.lohncodeSize < b.lohncodeSize;
        return std::memcmp(pa + a.persnrSize, pb + b.persnrSize, a.lohncodeSize) < 0;
    });
}

void RecordSums::writePart()
{
    // Each part is sorted on its own so that Reader can merge them; the scratch file is made when
    // the first part goes out.
    sortInMemory();
    if (!scratch_)
        scratch_ = std::make_unique<PrivateScratchFile>("zelsap-summen-", ".tmp");
    std::string block;
    block.reserve(ReadBlock * 4);
    // Where this part begins, taken before flush moves scratchSize_.
    const Part part{scratchSize_, 0};
    // Writes with pwrite at scratchSize_, the end of all parts so far, retrying on EINTR.
    const auto flush = [&] {
        std::size_t written = 0;
        while (written < block.size()) {
            const ssize_t n = ::pwrite(scratch_->fd(), block.data() + written, block.size() - written,
                                       static_cast<off_t>(scratchSize_ + written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                scratchFailed("geschrieben");
            written += static_cast<std::size_t>(n);
        }
        scratchSize_ += block.size();
        block.clear();
    };
    for (const Entry& e : sums_) {
        const Key k = keyOf(e);
        appendSize(block, k.persnr.size());
        appendSize(block, k.lohncode.size());
        block.append(k.persnr).append(k.lohncode);
        char raw[sizeof e.raw];
        std::memcpy(raw, &e.raw, sizeof raw);
        block.append(raw, sizeof raw);
        if (block.size() >= ReadBlock * 4 - 64)
            flush();
    }
    flush();
    // The part is kept as its offset and the number of bytes written for it.
    parts_.push_back({part.offset, scratchSize_ - part.offset});
    // The memory stays for the next part.
    sums_.clear();
    keys_.clear();
    // The index keeps its size and is only cleared, so the next part reuses its slots.
    std::fill(index_.begin(), index_.end(), 0);
}

void RecordSums::sortByKey()
{
    // With parts already on disk, the remaining entries become one more part, so that every sum is
    // read through the merge; a second call with nothing new does nothing.
    sorted_ = true;
    if (!parts_.empty()) {
        if (!sums_.empty())
            writePart();
        return;
    }
    // The index is only for adding; a later add builds it again.
    std::vector<std::uint32_t>().swap(index_);
    sortInMemory();
}

Currency RecordSums::total() const
{
    if (overflow_)
        throwOverflow();
    return Currency::fromRaw(total_);
}

// Every part's window starts empty at its offset; parts with at least one record go on the heap,
// and because later reverses keyBefore, the max-heap keeps the smallest key on top.
RecordSums::Reader::Reader(const RecordSums& sums) : sums_(sums)
{
    if (!sums.sorted_)
        throw std::logic_error("RecordSums read before sortByKey");
    for (const RecordSums::Part& p : sums.parts_)
        parts_.push_back(Part{p.offset, p.offset + p.size, {}, 0, {}, {}, 0});
    const auto later = [this](std::size_t a, std::size_t b) {
        return keyBefore(parts_[b].persnr, parts_[b].lohncode, parts_[a].persnr, parts_[a].lohncode);
    };
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].advance(sums.scratch_->fd()))
            heap_.push_back(i);
    std::make_heap(heap_.begin(), heap_.end(), later);
}

RecordSums::Reader::~Reader() = default;

const RecordSums::Sum* RecordSums::Reader::next()
{
    // No parts: the entries are returned in the order sortInMemory left them, one per call.
    if (parts_.empty()) {
        if (inMemory_ == sums_.sums_.size())
            return nullptr;
        const Entry& e = sums_.sums_[inMemory_++];
        const Key k = sums_.keyOf(e);
        current_ = {k.persnr, k.lohncode, Currency::fromRaw(e.raw)};
        return &current_;
    }
    if (heap_.empty())
        return nullptr;
    const auto later = [this](std::size_t a, std::size_t b) {
        return keyBefore(parts_[b].persnr, parts_[b].lohncode, parts_[a].persnr, parts_[a].lohncode);
    };
    // Every part holds a key once: the parts whose key is the smallest add up.
    const int fd = sums_.scratch_->fd();
    // pop_heap moves the part with the smallest key to the back; its key is copied because advance
    // overwrites the part's strings.
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Part& first = parts_[heap_.back()];
    persnr_ = first.persnr;
    lohncode_ = first.lohncode;
    std::int64_t raw = first.raw;
    bool overflow = false;
    // Advances the part just taken and pushes it back, then takes every further part whose key is
    // the same and adds its sum: parts A (k1: 5) and B (k1: 7, k2: 1) give k1 = 12 and leave B on
    // k2.
    for (;;) {
        if (parts_[heap_.back()].advance(fd))
            std::push_heap(heap_.begin(), heap_.end(), later);
        else
            heap_.pop_back();
        if (heap_.empty())
            break;
        const Part& top = parts_[heap_.front()];
        if (top.persnr != persnr_ || top.lohncode != lohncode_)
            break;
        std::pop_heap(heap_.begin(), heap_.end(), later);
        overflow |= __builtin_add_overflow(raw, parts_[heap_.back()].raw, &raw);
    }
    // Thrown only after the loop, so all parts have already moved past this key.
    if (overflow)
        throwOverflow();
    current_ = {persnr_, lohncode_, Currency::fromRaw(raw)};
    return &current_;
}

} // namespace zelsap
