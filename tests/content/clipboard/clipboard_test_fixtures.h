#pragma once

#include "content/format/stored_json.h"
#include "platform/json/json_text.h"
#include "platform/richtext/delta.h"

#include <QDir>
#include <QFile>
#include <QString>

// Small helpers and the pages under tests/content/fixtures/clipboard.
namespace testing_clipboard {

using platform::json::Json;

// The one writer's text of a value: what custom payloads hold.
inline QString jsonText(const Json& value) { return content::format::encodeJsonText(value); }

// {"custom": JSON text of {type: data}}.
inline Json customEmbed(const char* type, const Json& data) { return Json{{"custom", jsonText(Json{{type, data}})}}; }

inline QString fixturePath(const QString& name) {
    return QDir(QStringLiteral(LORVAN_CLIPBOARD_FIXTURES_DIR)).filePath(name);
}

inline QString fixtureText(const QString& name) {
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

inline platform::richtext::Delta fixtureDelta(const QString& name) {
    return platform::richtext::Delta::fromJson(platform::json::parse(fixtureText(name).toUtf8()));
}

}  // namespace testing_clipboard
