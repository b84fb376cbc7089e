#include "qt/qt_run_yield.h"

#include <QCoreApplication>

namespace zelsap {

void QtRunYield::DoEvents()
{
    if (seit_.isValid() && seit_.elapsed() < intervalMs_)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    seit_.restart();
}

} // namespace zelsap
