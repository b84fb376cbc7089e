#pragma once
// Qt's own dialogs (the file dialog, the standard buttons, the context menus
// of fields) speak German, as every text of this system does, whatever
// language the session is set to.
class QCoreApplication;

namespace zelsap {

// Makes Austrian German the locale of Qt's widgets and installs Qt's German
// translations (Debian: qt6-translations-l10n) into `app`; false when they
// are not installed, and the dialogs' texts stay English.
bool loadGermanQtTranslations(QCoreApplication& app);

} // namespace zelsap
