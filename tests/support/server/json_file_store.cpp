/*
 * Keeps a model's state in a JSON file, where an empty path turns both reading and writing into
 * no-ops, and formats wire times.
 */
#include "support/server/json_file_store.h"

#include "platform/json/json.h"
#include "support/server/wire_json.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace testing_support {

std::optional<Json> JsonFileStore::load() const {
    if (path_.isEmpty()) return std::nullopt;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseWireJson(file.readAll());
}

void JsonFileStore::save(const Json& state) const {
    if (path_.isEmpty()) return;
    // The bytes go to a temporary file that `commit()` renames over the old one, so a failed write
    // leaves the previous state in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(platform::json::encodeBytes(state));
    file.commit();
}

std::string wireTime(std::int64_t milliseconds) {
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace testing_support
