/*
 * Narrows a list of font families to those the font database reports, ignoring case and
 * surrounding spaces, and remembers the last list and its answer per thread so a repeated request
 * skips the database.
 */
#include "platform/ui/installed_font_families.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

namespace platform::ui {

namespace {

bool isGenericFamily(const QString& family) {
    return family.compare(u"sans-serif", Qt::CaseInsensitive) == 0 ||
           family.compare(u"serif", Qt::CaseInsensitive) == 0 ||
           family.compare(u"monospace", Qt::CaseInsensitive) == 0;
}

QStringList filterInstalled(const QStringList& families) {
    // The font database needs the application object, so without one the list passes through
    // unfiltered.
    if (!qGuiApp) return families;
    QSet<QString> installed;
    for (const QString& family : QFontDatabase::families()) installed.insert(family.toLower());
    QStringList kept;
    bool anyInstalled = false;
    for (const QString& family : families) {
        const bool present = installed.contains(family.trimmed().toLower());
        anyInstalled = anyInstalled || present;
        if (present || isGenericFamily(family.trimmed())) kept.push_back(family);
    }
    // Generic names do not count as installed: with "Foo" missing, {"Foo", "serif"} comes back
    // whole unless the database lists a family called "serif".
    return anyInstalled ? kept : families;
}

}  // namespace

QStringList installedFontFamilies(const QStringList& families) {
    thread_local QStringList asked;
    thread_local QStringList answer;
    thread_local bool answered = false;
    if (!answered || asked != families) {
        asked = families;
        answer = filterInstalled(families);
        answered = true;
    }
    return answer;
}

}  // namespace platform::ui
