#pragma once
// The yields of a running export. The run hands control to its host after
// the object query, every object, unit and charge row; the window lets its
// events run there (the cancel button acts), the batch host looks for
// Ctrl-C, and tests press buttons at a chosen yield.
#include <functional>

namespace zelsap {

class RunYieldPort {
public:
    virtual ~RunYieldPort() = default;
    virtual void DoEvents() = 0;
};

// Calls a function at every yield (nothing when none is set).
class CallbackYield : public RunYieldPort {
public:
    CallbackYield() = default;
    explicit CallbackYield(std::function<void()> action) : action_(std::move(action)) {}
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void DoEvents() override
    {
        ++yields_;
        if (action_)
            action_();
    }
    long yields() const { return yields_; }

private:
    std::function<void()> action_;
    long yields_ = 0;
};

} // namespace zelsap
