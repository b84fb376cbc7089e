#pragma once
// What an export run changes only for as long as it lasts, and gives back
// however it ends.
#include "common/error_reporter.h"
#include "common/mwst_tabelle.h"

namespace zelsap {

// The VAT table reports through `reporter` while this lives, and through
// the one it had before afterwards.
class ScopedVatReporter {
public:
    ScopedVatReporter(MwstTabelle& table, ErrorReporter& reporter) : table_(table), before_(table.reporter())
    {
        table_.setReporter(reporter);
    }
    ~ScopedVatReporter() { table_.setReporter(before_); }
    ScopedVatReporter(const ScopedVatReporter&) = delete;
    ScopedVatReporter& operator=(const ScopedVatReporter&) = delete;

private:
    MwstTabelle& table_;
    ErrorReporter& before_;
};

// When `restore` is set, the flag gets back the value it has now once this
// goes out of scope.
class FlagRestore {
public:
    FlagRestore(bool& flag, bool restore) : flag_(flag), value_(flag), restore_(restore) {}
    ~FlagRestore()
    {
        if (restore_)
            flag_ = value_;
    }
    FlagRestore(const FlagRestore&) = delete;
    FlagRestore& operator=(const FlagRestore&) = delete;

private:
    bool& flag_;
    bool value_;
    bool restore_;
};

} // namespace zelsap
