/*
 * Finds clipboard fixtures in a directory set at compile time and reads them as UTF-8.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The clipboard pages under tests/content/fixtures/clipboard, as written.
namespace testing_clipboard {

inline QString fixturePath(const QString& name) {
    return QDir(QStringLiteral(LORVAN_CLIPBOARD_FIXTURES_DIR)).filePath(name);
}

inline QString fixtureText(const QString& name) {
    QFile file(fixturePath(name));
    // A file that cannot be opened gives a null string, not an error.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace testing_clipboard
