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

void appendSize(std::string& out, std::size_t n)
{
    for (; n >= 0x80; n >>= 7)
        out.push_back(static_cast<char>(0x80 | (n & 0x7f)));
    out.push_back(static_cast<char>(n));
}

std::size_t readSize(const char*& p)
{
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (byte < 0x80)
            return n;
    }
}

} // namespace

RecordSums::Key RecordSums::keyOf(const Entry& e) const
{
    const char* p = keys_.data() + e.at;
    const std::size_t persnrSize = readSize(p);
    const std::size_t lohncodeSize = readSize(p);
    return {{p, persnrSize}, {p + persnrSize, lohncodeSize}};
}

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
        const Key k = keyOf(e);
        if (k.persnr == persnr && k.lohncode == lohncode) {
            overflow_ |= __builtin_add_overflow(e.raw, betrag.raw(), &e.raw);
            return;
        }
    }
    sums_.push_back({keys_.size(), betrag.raw()});
    appendSize(keys_, persnr.size());
    appendSize(keys_, lohncode.size());
    keys_.append(persnr).append(lohncode);
    index_[s] = static_cast<std::uint32_t>(sums_.size());
}

void RecordSums::sortByKey()
{
    // The index is only for adding; a later add builds it again.
    std::vector<std::uint32_t>().swap(index_);
    std::sort(sums_.begin(), sums_.end(), [this](const Entry& a, const Entry& b) {
        const Key ka = keyOf(a);
        const Key kb = keyOf(b);
        if (ka.persnr != kb.persnr)
            return codeVor(ka.persnr, kb.persnr);
        return codeVor(ka.lohncode, kb.lohncode);
    });
}

RecordSums::Sum RecordSums::operator[](std::size_t i) const
{
    const Key k = keyOf(sums_[i]);
    return {k.persnr, k.lohncode, Currency::fromRaw(sums_[i].raw)};
}

Currency RecordSums::total() const
{
    if (overflow_)
        throwOverflow();
    return Currency::fromRaw(total_);
}

} // namespace zelsap
