#pragma once
// The records of a SAP file added up per personnel number and wage code,
// which is all the difference between two runs needs. A large run has about
// as many keys as records, so only a bounded part of the sums is held in
// memory: each time that part is full it is put in key order and written to
// a private scratch file, and the parts are merged while they are read. The
// memory a file's sums take is the same for any size of client.
#include "values/currency.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelsap {

class PrivateScratchFile;

class RecordSums {
public:
    struct Sum {
        std::string_view persnr;   // UTF-8
        std::string_view lohncode; // UTF-8
        Currency sum;
    };

    // About 2 MB of keys and sums in memory before a part goes to the scratch file.
    static constexpr std::size_t KeysInMemory = std::size_t{1} << 16;

    explicit RecordSums(std::size_t keysInMemory = KeysInMemory);
    ~RecordSums();
    RecordSums(RecordSums&&) noexcept;
    RecordSums& operator=(RecordSums&&) noexcept;

    // Adds one record to the sum of its key and to the total, in the order
    // of the file. Throws RuntimeError 75 when a part cannot be written to
    // the scratch file.
    void add(std::string_view persnr, std::string_view lohncode, Currency amount);

    // Call once all records are in, before reading the sums; adding after it
    // goes on summing into the same keys and wants another call.
    void sortByKey();

    // The sum of all records. Throws the overflow error when this total or
    // the sum of a key ran out of range while the records were added: the
    // comparison fails then, as it would on the records themselves.
    Currency total() const;

    // The sums in key order (personnel number, then wage code, each in code
    // order), one key at a time. A sum read stays valid until the next one
    // is read from the same reader. Throws RuntimeError 75 when the scratch
    // file cannot be read, and the overflow error when the sum of a key runs
    // out of range.
    class Reader {
    public:
        explicit Reader(const RecordSums& sums);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // Nullptr after the last key.
        const Sum* next();

    private:
        struct Part;
        const RecordSums& sums_;
        std::size_t inMemory_ = 0;   // the next sum held in memory
        std::vector<Part> parts_;    // of the scratch file
        std::vector<std::size_t> heap_; // parts with a key left, smallest key on top
        std::string persnr_;
        std::string lohncode_;
        Sum current_;
    };

private:
    // The sizes of a key's parts are kept beside it, so that sorting and
    // probing read them without decoding (the sort compares each key about
    // twenty times).
    struct Entry {
        std::size_t at;   // of the key's bytes in keys_
        std::int64_t raw; // Currency::raw() of the sum
        std::uint32_t persnrSize;
        std::uint32_t lohncodeSize;
    };
    struct Key {
        std::string_view persnr;
        std::string_view lohncode;
    };
    struct Part {
        std::uint64_t offset;
        std::uint64_t size;
    };

    // In memory a key is its two parts' bytes one after the other. In the
    // scratch file it is the sizes of its two parts (seven bits a byte, the
    // high bit set on all but the last), then their bytes, then the sum as
    // eight bytes.
    Key keyOf(const Entry& e) const;
    void rebuildIndex(std::size_t slots);
    void addToKey(std::string_view persnr, std::string_view lohncode, std::int64_t raw);
    void sortInMemory();
    void writePart();

    std::size_t keysInMemory_;
    std::string keys_;
    std::vector<Entry> sums_;
    // Open addressing over sums_ while adding: entry number + 1, 0 for free.
    std::vector<std::uint32_t> index_;
    std::unique_ptr<PrivateScratchFile> scratch_;
    std::vector<Part> parts_;
    std::uint64_t scratchSize_ = 0;
    bool sorted_ = true;
    std::int64_t total_ = 0;
    bool overflow_ = false;
};

} // namespace zelsap
