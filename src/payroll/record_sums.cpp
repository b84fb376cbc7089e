#include "payroll/record_sums.h"

#include "values/runtime_error.h"
#include "payroll/control_totals.h"

#include <algorithm>
#include <functional>

namespace zelsap {
namespace {

std::size_t keyHash(std::string_view persnr, std::string_view lohncode)
{
    const std::hash<std::string_view> h;
    const std::size_t a = h(persnr);
    return a ^ (h(lohncode) + 0x9e3779b97f4a7c15u + (a << 6) + (a >> 2));
}

} // namespace

void RecordSums::rebuildIndex(std::size_t slots)
{
    index_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        std::size_t s = keyHash(persnrOf(sums_[i]), lohncodeOf(sums_[i])) & mask;
        while (index_[s] != 0)
            s = (s + 1) & mask;
        index_[s] = static_cast<std::uint32_t>(i + 1);
    }
}

void RecordSums::add(std::string_view persnr, std::string_view lohncode, Currency betrag)
{
    overflow_ |= __builtin_add_overflow(total_, betrag.raw(), &total_);
    // At most half the slots taken keeps the probes short.
    if (index_.size() < 2 * (sums_.size() + 1)) {
        std::size_t slots = std::max<std::size_t>(1024, index_.size());
        while (slots < 2 * (sums_.size() + 1))
            slots *= 2;
        rebuildIndex(slots);
    }
    const std::size_t mask = index_.size() - 1;
    std::size_t s = keyHash(persnr, lohncode) & mask;
    for (; index_[s] != 0; s = (s + 1) & mask) {
        Entry& e = sums_[index_[s] - 1];
        if (persnrOf(e) == persnr && lohncodeOf(e) == lohncode) {
            overflow_ |= __builtin_add_overflow(e.raw, betrag.raw(), &e.raw);
            return;
        }
    }
    sums_.push_back({keys_.size(), static_cast<std::uint32_t>(persnr.size()),
                     static_cast<std::uint32_t>(lohncode.size()), betrag.raw()});
    keys_.append(persnr).append(lohncode);
    index_[s] = static_cast<std::uint32_t>(sums_.size());
}

void RecordSums::sortByKey()
{
    // The index is only for adding; a later add builds it again.
    std::vector<std::uint32_t>().swap(index_);
    std::sort(sums_.begin(), sums_.end(), [this](const Entry& a, const Entry& b) {
        if (persnrOf(a) != persnrOf(b))
            return codeVor(persnrOf(a), persnrOf(b));
        return codeVor(lohncodeOf(a), lohncodeOf(b));
    });
}

RecordSums::Sum RecordSums::operator[](std::size_t i) const
{
    const Entry& e = sums_[i];
    return {persnrOf(e), lohncodeOf(e), Currency::fromRaw(e.raw)};
}

Currency RecordSums::total() const
{
    if (overflow_)
        throwOverflow();
    return Currency::fromRaw(total_);
}

} // namespace zelsap
