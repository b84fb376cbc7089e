/*
 * Hands pending events to Qt, but at most once per interval.
 */
#include "qt/qt_run_yield.h"

#include <QCoreApplication>

namespace zelsap {

void QtRunYield::DoEvents()
{
    // The first call always processes events, because the timer has not been started yet.
    if (since_.isValid() && since_.elapsed() < intervalMs_)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    since_.restart();
}

} // namespace zelsap
