#pragma once

#include <QLocale>
#include <QStringList>

namespace app::root {

// The locales the application offers: Chinese of China first, then those
// of the toolkit's standard texts, as tags ("zh-CN", "en", "de-CH", ...).
[[nodiscard]] const QStringList& supportedLocaleTags();

// Loads Qt's own standard texts (buttons of its dialogs, context menus of
// its text fields) for `locale` from the system's translations and installs
// them in the application. Gives the number of catalogues installed; none
// when the translations are not on this machine.
int installStandardTexts(const QLocale& locale = QLocale(QLocale::Chinese, QLocale::China));

}  // namespace app::root
