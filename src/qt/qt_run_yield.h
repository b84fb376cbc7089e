#pragma once
// The yields of a run inside a window: the window's events run there, so
// the cancel button, Esc and the close box act and the counters repaint.
#include "export/run_yield.h"

#include <QElapsedTimer>

namespace zelsap {

class QtRunYield : public RunYieldPort {
public:
    // A run yields after every charge row; handing the events over at most
    // every `intervalMs` keeps a large run from spending its time in the
    // event loop while the window still answers at once to the eye.
    explicit QtRunYield(int intervalMs = 10) : intervalMs_(intervalMs) {}
    void DoEvents() override;

private:
    int intervalMs_;
    QElapsedTimer since_;
};

} // namespace zelsap
