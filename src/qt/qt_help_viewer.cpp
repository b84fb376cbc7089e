#include "qt/qt_help_viewer.h"

#include "values/runtime_error.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelsap {

constexpr std::int32_t DateiNichtGefunden = 53;

void QtHelpViewer::open(const std::string& helpFile, std::int32_t context)
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(helpFile));
    const QString pfad = url.path().toLower();
    if (context != 0 && (pfad.endsWith(QLatin1String(".html")) || pfad.endsWith(QLatin1String(".htm"))))
        url.setFragment(QStringLiteral("kontext-%1").arg(context));
    if (!QDesktopServices::openUrl(url))
        throw RuntimeError(DateiNichtGefunden,
                           "Die Hilfedatei " + helpFile + " konnte nicht geöffnet werden: kein Anzeigeprogramm gefunden");
}

} // namespace zelsap
