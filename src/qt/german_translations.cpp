#include "qt/german_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zelsap {

bool loadGermanQtTranslations(QCoreApplication& app)
{
    // Dates and sizes in the file dialog ("13.12.2026", not "13 Dec").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    auto* translator = new QTranslator(&app);
    // "qt_de" names the catalogues of every Qt module (qtbase_de, ...).
    if (!translator->load(QStringLiteral("qt_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zelsap
