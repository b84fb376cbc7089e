#include "qt/qt_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zelsap {

int QtScreen::widthPixels() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int QtScreen::heightPixels() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

ScreenArea QtScreen::availableArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect r = screen->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// The hourglass is the application's override cursor, put on once however
// often it is asked for, so that one call gives the arrow back.
void QtScreen::setMousePointer(int pointer)
{
    const bool hourglass = pointer == 11;
    if (hourglass == hourglass_)
        return;
    hourglass_ = hourglass;
    if (hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zelsap
