/*
 * Detects a stalled libmdb row walk: rows must rise within a page, a page once left never returns,
 * and pages stay inside the file.
 */
#include "import/page_walk.h"

namespace zelsap {

bool PageWalk::advanced(std::uint32_t page, unsigned row)
{
    if (started_ && page == page_) {
        if (row <= row_)
            return false;
        row_ = row;
        return true;
    }
    if (started_)
        left_.insert(page_);
    if (left_.count(page) != 0 || page >= pagesInFile_)
        return false;
    started_ = true;
    page_ = page;
    row_ = row;
    return true;
}

} // namespace zelsap
