/*
 * Opens help files: HTML and text pages in one reused HelpWindow, and every other kind through the
 * desktop's viewer for it.
 */
#include "qt/qt_help_viewer.h"

#include "qt/help_window.h"
#include "values/runtime_error.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace zelsap {
namespace {

bool ownWindow(const QString& path)
{
    // The extension is matched case-insensitively, so "HILFE.HTM" counts as a page.
    const QString small = path.toLower();
    return small.endsWith(QLatin1String(".html")) || small.endsWith(QLatin1String(".htm")) ||
           small.endsWith(QLatin1String(".txt"));
}

} // namespace

// The QPointer turns null when the window is deleted elsewhere, and deleting a null pointer does
// nothing.
QtHelpViewer::~QtHelpViewer() { delete window_.data(); }

void QtHelpViewer::open(const std::string& helpFile, std::int32_t context)
{
    const QString file = QString::fromStdString(helpFile);
    if (!ownWindow(file)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            throw RuntimeError(vb_error::InvalidProcedureCall,
                               "Die Hilfedatei " + helpFile +
                                   " ist keine HTML-Seite, und für ihre Art ist kein Anzeigeprogramm eingerichtet");
        return;
    }
    // A child of the modal window stays usable beside it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // A window under a different owner is deleted, which nulls window_, and a new one is built
    // under the current owner.
    if (window_ && window_->parentWidget() != owner)
        delete window_.data();
    if (!window_)
        window_ = new HelpWindow(owner);
    try {
        // Context 0 means no anchor, so the page opens at its start.
        window_->present(file, context != 0 ? QStringLiteral("kontext-%1").arg(context) : QString());
    } catch (...) {
        // A window already showing an earlier page is kept when present fails; only a new, unshown
        // window is removed.
        if (!window_->isVisible())
            delete window_.data();
        throw;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace zelsap
