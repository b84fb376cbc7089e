#pragma once
// A run-time error as the system reports it: a number the callers test
// (Jet error numbers at the storage edge, VB numbers elsewhere), the
// description shown to the user, and the help file and context of the error.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zelsap {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::int32_t number, const std::string& description,
                 std::string helpFile = {}, std::int32_t helpContext = 0)
        : std::runtime_error(description), number_(number),
          helpFile_(std::move(helpFile)), helpContext_(helpContext) {}

    std::int32_t number() const noexcept { return number_; }
    std::string description() const { return what(); }
    const std::string& helpFile() const noexcept { return helpFile_; }
    std::int32_t helpContext() const noexcept { return helpContext_; }

    // An error a run cannot go on from: a write to one of its outputs (the
    // SAP file, the protocol device, a database on disk) failed, or an
    // output could not be opened. The run stops and ends as failed.
    bool stopsRun() const noexcept { return stopsRun_; }
    RuntimeError& markStopsRun() noexcept
    {
        stopsRun_ = true;
        return *this;
    }

private:
    std::int32_t number_;
    std::string helpFile_;
    std::int32_t helpContext_;
    bool stopsRun_ = false;
};

// A failed write to an output of a run (see stopsRun).
RuntimeError writeFailure(std::int32_t number, const std::string& description);

// Runs `step`; its error is thrown on as one the run goes on from: for a
// write that is no output of the run (a setting, the ledger after the file
// is in place), which is reported, never a reason to undo the run.
template <typename Step>
void withoutStoppingRun(Step&& step)
{
    try {
        step();
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(), e.description(), e.helpFile(), e.helpContext());
    }
}

// The numbers of the VB run-time errors the value types raise.
namespace vb_error {
inline constexpr std::int32_t Overflow = 6;          // "Überlauf"
inline constexpr std::int32_t DivisionByZero = 11;   // "Division durch Null"
inline constexpr std::int32_t TypeMismatch = 13;     // "Typen unverträglich"
inline constexpr std::int32_t InvalidUseOfNull = 94; // "Unzulässige Verwendung von Null"
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t InvalidProcedureCall = 5;
} // namespace vb_error

// The number under which data that makes an export wrong is reported (a
// finding of the plausibility check met during a run).
inline constexpr std::int32_t FindingErrorNumber = 513;

[[noreturn]] void throwOverflow();
[[noreturn]] void throwTypeMismatch(const std::string& detail);

} // namespace zelsap
