/*
 * Keeps JSON values under string keys in one file, with the whole object held in memory and the
 * whole file rewritten on a change. The first read or change loads the file, and later ones use
 * entries_ without looking at the disk again. The typed getters look a key up through find and
 * give nothing when it is absent or its value has another type. Setters change a copy of entries_
 * and pass it to store, which writes the file before memory takes the copy over.
 */
#include "platform/storage/key_value_file.h"

#include "platform/json/json_text.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace platform::storage {

namespace {

std::string keyOf(const QString& key) { return key.toStdString(); }

}  // namespace

KeyValueFile::KeyValueFile(QString path) : path_(std::move(path)) {}

// Loads at most once, on first use. loaded_ is set only after entries_ holds its final value, so
// when reading or setAside throws, the next call tries again.
void KeyValueFile::ensureLoaded() const {
    if (loaded_) return;
    // An unreadable file throws here and stays unloaded: starting empty would
    // overwrite it on the next change.
    std::optional<QByteArray> bytes;
    try {
        bytes = readFileBytes(path_, kMaxKeyValueFileBytes);
    } catch (const FileTooLargeError&) {
        // Far beyond what this store ever writes: torn or foreign, and not
        // worth the memory of reading.
        setAside(QStringLiteral("larger than %1 bytes").arg(kMaxKeyValueFileBytes));
        entries_ = Json::object();
        loaded_ = true;
        return;
    }
    // A missing file and one that is empty or only whitespace both mean no entries; neither is set
    // aside.
    if (!bytes || bytes->trimmed().isEmpty()) {
        entries_ = Json::object();
        loaded_ = true;
        return;
    }
    QString reason;
    try {
        Json document = platform::json::parse(*bytes);
        if (document.is_object()) {
            entries_ = std::move(document);
            loaded_ = true;
            return;
        }
        reason = QStringLiteral("the top level is not an object");
    } catch (const platform::Failure& failure) {
        reason = failure.toString();
    }
    // Must come before the object is emptied: if the rename fails this throws, and no later store
    // can replace the damaged file.
    setAside(reason);
    entries_ = Json::object();
    loaded_ = true;
}

void KeyValueFile::setAside(const QString& reason) const {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    const QString base = path_ + QStringLiteral(".corrupt-") + stamp;
    QString aside = base;
    // A second file set aside under the same stamp gets "-2", the next "-3". QFile::rename also
    // refuses an existing target, so an earlier copy is not overwritten.
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = base + QStringLiteral("-%1").arg(n);
    // Renamed, never deleted: whatever the file held can still be recovered.
    if (!QFile::rename(path_, aside))
        throw StorageError(QStringLiteral("Cannot set aside the unreadable file %1 as %2")
                               .arg(path_, aside));
    qDebug().noquote() << QStringLiteral("[KeyValueFile] %1 is not a readable JSON object (%2); set aside as %3, starting empty")
                              .arg(path_, reason, aside);
}

void KeyValueFile::store(Json next) {
    // Checked before writing: a file the reader refuses would be set aside
    // on the next start, taking every other entry with it.
    platform::json::checkDepth(next);
    const QByteArray bytes = platform::json::encodeBytes(next);
    // A size of exactly kMaxKeyValueFileBytes passes here and in readFileBytes, which throws only
    // above the cap.
    if (bytes.size() > kMaxKeyValueFileBytes)
        throw FileTooLargeError(QStringLiteral("%1 would hold %2 bytes, more than its reader accepts").arg(path_).arg(bytes.size()));
    // writeFileAtomically needs the folder to exist already.
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        throw StorageError(QStringLiteral("Cannot create the directory %1").arg(folder));
    writeFileAtomically(path_, bytes, FileAccess::userOnly);
    // Reached only when the write has returned, so a throw above leaves the earlier entries in
    // memory.
    entries_ = std::move(next);
}

// The pointer leads into entries_ and is good only until the next successful store replaces that
// object.
const KeyValueFile::Json* KeyValueFile::find(const QString& key) const {
    ensureLoaded();
    const auto it = entries_.find(keyOf(key));
    return it == entries_.end() ? nullptr : &*it;
}

bool KeyValueFile::contains(const QString& key) const { return find(key) != nullptr; }

QStringList KeyValueFile::keys() const {
    ensureLoaded();
    QStringList result;
    for (const auto& [key, value] : entries_.items()) result.append(platform::json::toQString(key));
    return result;
}

KeyValueFile::Json KeyValueFile::entries() const {
    ensureLoaded();
    return entries_;
}

// A stored JSON null comes back as a null Json value, while an absent key gives nullopt.
std::optional<KeyValueFile::Json> KeyValueFile::getJson(const QString& key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<QString> KeyValueFile::getString(const QString& key) const {
    const Json* value = find(key);
    if (!value || !value->is_string()) return std::nullopt;
    return platform::json::toQString(value->get_ref<const std::string&>());
}

std::optional<qint64> KeyValueFile::getInt(const QString& key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    // Tested first because is_number_integer is also true for unsigned values.
    // 9223372036854775808, one above the qint64 maximum, gives nullopt instead of wrapping to a
    // negative number.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value->is_number_integer()) return value->get<qint64>();
    return std::nullopt;
}

std::optional<bool> KeyValueFile::getBool(const QString& key) const {
    const Json* value = find(key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<double> KeyValueFile::getDouble(const QString& key) const {
    const Json* value = find(key);
    // Integers count too: a stored 3 reads as 3.0, whereas getInt refuses a stored 3.0.
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<QStringList> KeyValueFile::getStringList(const QString& key) const {
    const Json* value = find(key);
    if (!value || !value->is_array()) return std::nullopt;
    QStringList result;
    result.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value) {
        // One element of another type rejects the whole list; an empty array gives an empty list,
        // not nullopt.
        if (!element.is_string()) return std::nullopt;
        result.append(platform::json::toQString(element.get_ref<const std::string&>()));
    }
    return result;
}

void KeyValueFile::setJson(const QString& key, Json value) {
    ensureLoaded();
    // Working on a copy keeps entries_ unchanged if store throws.
    Json next = entries_;
    next[keyOf(key)] = std::move(value);
    store(std::move(next));
}

void KeyValueFile::setString(const QString& key, const QString& value) {
    setJson(key, Json(value.toStdString()));
}

void KeyValueFile::setInt(const QString& key, qint64 value) { setJson(key, Json(value)); }

void KeyValueFile::setBool(const QString& key, bool value) { setJson(key, Json(value)); }

void KeyValueFile::setDouble(const QString& key, double value) { setJson(key, Json(value)); }

void KeyValueFile::setStringList(const QString& key, const QStringList& value) {
    Json list = Json::array();
    for (const QString& element : value) list.push_back(element.toStdString());
    setJson(key, std::move(list));
}

void KeyValueFile::remove(const QString& key) {
    // An absent key returns without rewriting the file. The call also loads entries_ before it is
    // copied below.
    if (!find(key)) return;
    Json next = entries_;
    next.erase(keyOf(key));
    store(std::move(next));
}

}  // namespace platform::storage
