#pragma once

#include <QLocale>
#include <QStringList>

namespace app::root {

// The locales the application offers: Chinese of China first, then those
// of the toolkit's standard texts, as tags ("zh-CN", "en", "de-CH", ...).
[[nodiscard]] const QStringList& supportedLocaleTags();

// The locale the standard texts follow: the system's when it is offered
// (language and region, else the language alone), otherwise Chinese of China.
[[nodiscard]] QLocale resolveAppLocale(const QLocale& system = QLocale::system());

// Loads Qt's own standard texts (buttons of its dialogs, context menus of
// its text fields) for `locale` from the system's translations and installs
// them in the application. Gives the number of catalogues installed; none
// when the translations are not on this machine.
int installStandardTexts(const QLocale& locale = resolveAppLocale());

}  // namespace app::root
