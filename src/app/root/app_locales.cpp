/*
 * Lists the offered locales, picks one to suit the system's, and loads Qt's own translations for
 * it.
 */
#include "app/root/app_locales.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app::root {

const QStringList& supportedLocaleTags() {
    static const QStringList tags = [] {
        QStringList list{QStringLiteral("zh-CN")};
        list << QStringLiteral(
                    "en af am ar as az be bg bn bs ca cs cy da de de-CH el en-AU en-CA en-GB en-IE en-IN en-NZ en-SG "
                    "en-ZA es es-419 es-AR es-BO es-CL es-CO es-CR es-DO es-EC es-GT es-HN es-MX es-NI es-PA es-PE "
                    "es-PR es-PY es-SV es-US es-UY es-VE et eu fa fi fil fr fr-CA gl gsw gu he hi hr hu hy id is it ja "
                    "ka kk km kn ko ky lo lt lv mk ml mn mr ms my nb ne nl no or pa pl ps pt pt-PT ro ru si sk sl sq sr "
                    "sr-Latn sv sw ta te th tl tr uk ur uz vi zh zh-HK zh-TW zu")
                    .split(QLatin1Char(' '));
        return list;
    }();
    return tags;
}

QLocale resolveAppLocale(const QLocale& system) {
    const auto& tags = supportedLocaleTags();
    // QLocale writes "de_CH" where the tags have "de-CH". Swiss German is then found as it stands;
    // Austrian "de-AT" is not in the list and falls back to "de" below.
    const auto full = system.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (tags.contains(full)) return system;
    const auto language = QLocale::languageToCode(system.language());
    // The C locale stands for no human language, so it goes on to the Chinese default.
    if (system.language() != QLocale::C && tags.contains(language)) return QLocale(system.language());
    return QLocale(QLocale::Chinese, QLocale::China);
}

int installStandardTexts(const QLocale& locale) {
    auto* application = QCoreApplication::instance();
    if (!application) return 0;
    const auto directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int installed = 0;
    for (const auto* catalogue : {"qtbase", "qtmultimedia"}) {
        auto* translator = new QTranslator(application);
        // Counts only when both steps succeed: load finds a file such as qtbase_de.qm, and
        // installTranslator accepts it. An installed translator must outlive this call, so the
        // application owns it; a rejected one is deleted at once.
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), directory) &&
            QCoreApplication::installTranslator(translator)) {
            ++installed;
        } else {
            delete translator;
        }
    }
    return installed;
}

}  // namespace app::root
