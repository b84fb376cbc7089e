#pragma once
// A damaged Access file can send libmdb's row walk round in circles: its
// page chain or usage map leads back to a page already read, or a page is
// read again and again without getting further. The walk of a table is
// bounded by what the file can hold: each page is read once, in one
// stretch, its rows in order, and no page lies beyond the end of the file.
#include <cstdint>
#include <unordered_set>

namespace zelsap {

class PageWalk {
public:
    explicit PageWalk(std::uint64_t pagesInFile) : pagesInFile_(pagesInFile) {}

    // After each row libmdb fetched: the page it stands on and the row's
    // index there. False when the walk makes no progress.
    bool advanced(std::uint32_t page, unsigned row);

private:
    std::uint64_t pagesInFile_;
    std::unordered_set<std::uint32_t> left_;
    bool started_ = false;
    std::uint32_t page_ = 0;
    unsigned row_ = 0;
};

} // namespace zelsap
