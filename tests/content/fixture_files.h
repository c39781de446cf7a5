#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The stored fields under tests/content/fixtures, read as their exact bytes.
namespace testing_content {

inline QString fixturesDir() { return QStringLiteral(LORVAN_CONTENT_FIXTURES_DIR); }

inline QString fixtureText(const QString& name) {
    QFile file(QDir(fixturesDir()).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Every fixture file, in name order.
inline QStringList fixtureNames() {
    return QDir(fixturesDir()).entryList(QDir::Files, QDir::Name);
}

// The JSON fixtures: fields the system itself could have written.
inline QStringList jsonFixtureNames() {
    return QDir(fixturesDir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

}  // namespace testing_content
