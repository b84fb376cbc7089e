// Loaded by the C host before the component: once the component has made
// its QApplication, every window that comes up is noted (object name and
// title) and closed through its own close path, as a user closing it would.
// The C host reads what was seen through the C functions below.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string>

namespace {

std::string seen;
int applications = 0;

void closeWhatIsOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        seen += w->objectName().toStdString() + " \"" + w->windowTitle().toStdString() + "\"\n";
        w->close();
    }
}

// Runs in every QApplication constructor, before its event loop can run
// timers: the watch starts from the first event the loop delivers.
void applicationMade()
{
    ++applications;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto* tick = new QTimer(QCoreApplication::instance());
        QObject::connect(tick, &QTimer::timeout, closeWhatIsOpen);
        tick->start(20);
    });
}

const bool loggedIn = [] {
    qAddPreRoutine(applicationMade);
    return true;
}();

} // namespace

extern "C" {

// The windows closed so far, one line each: object name and title.
__attribute__((visibility("default"))) const char* window_seen() { return seen.c_str(); }
// How many QApplication objects were made, and whether one lives now.
__attribute__((visibility("default"))) int applications_made() { return applications; }
__attribute__((visibility("default"))) int application_alive() { return QCoreApplication::instance() != nullptr; }

}
