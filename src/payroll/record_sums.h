#pragma once
// The records of a SAP file added up per personnel number and wage code,
// which is all the difference between two runs needs. A large run has about
// as many keys as records, so the keys lie in one byte buffer and each sum
// is a small fixed entry: a file read this way takes a fraction of the
// memory its records would.
#include "values/currency.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelsap {

class RecordSums {
public:
    struct Sum {
        std::string_view persnr;   // UTF-8
        std::string_view lohncode; // UTF-8
        Currency summe;
    };

    // Adds one record to the sum of its key and to the total, in the order
    // of the file.
    void add(std::string_view persnr, std::string_view lohncode, Currency betrag);

    // Puts the sums in key order (personnel number, then wage code, each in
    // code order), as `operator[]` gives them; call it once all records are in.
    void sortByKey();

    std::size_t size() const { return sums_.size(); }
    Sum operator[](std::size_t i) const;

    // The sum of all records. Throws the overflow error when this total or
    // the sum of a key ran out of range while the records were added one by
    // one: the comparison fails then, as it would on the records themselves.
    Currency total() const;

private:
    struct Entry {
        std::size_t at;   // of the key in keys_
        std::int64_t raw; // Currency::raw() of the sum
    };
    struct Key {
        std::string_view persnr;
        std::string_view lohncode;
    };

    // A key is kept as the sizes of its two parts (seven bits a byte, the
    // high bit set on all but the last), then their bytes.
    Key keyOf(const Entry& e) const;
    void rebuildIndex(std::size_t slots);

    std::string keys_;
    std::vector<Entry> sums_;
    // Open addressing over sums_ while adding: entry number + 1, 0 for free.
    std::vector<std::uint32_t> index_;
    std::int64_t total_ = 0;
    bool overflow_ = false;
};

} // namespace zelsap
