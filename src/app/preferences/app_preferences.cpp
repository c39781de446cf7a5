/*
 * Serves typed preferences from a map filled once from a key-value file, and sends each change to
 * both. Keys are bare in the map and prefixed in the file: the constructor strips the prefix and
 * stored() puts it back. The getters go through find and differ in the kind they accept; the
 * setters go through write. appPreferences makes the shared store on first use and hands out a
 * plain pointer, which stays good until resetAppPreferencesForTesting destroys the store.
 */
#include "app/preferences/app_preferences.h"

#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/key_value_file.h"

#include <QDir>

namespace app::preferences {

namespace {

using platform::json::Json;

std::unique_ptr<AppPreferences>& handle() {
    static std::unique_ptr<AppPreferences> shared;
    return shared;
}

QString stored(const QString& key) { return QString::fromLatin1(kKeyPrefix) + key; }

// Never returning is what lets the getters read the value right after their check.
[[noreturn]] void wrongKind(const QString& key, const char* wanted, const Json& value) {
    throw platform::json::JsonTypeError(QStringLiteral("Preference %1 holds %2, not %3")
                                            .arg(key, platform::json::kindName(platform::json::kindOf(value)),
                                                 QString::fromLatin1(wanted)));
}

}  // namespace

AppPreferences::AppPreferences(const QString& filePath)
    : file_(std::make_unique<platform::storage::KeyValueFile>(filePath)) {
    const QString prefix = QString::fromLatin1(kKeyPrefix);
    for (const auto& key : file_->keys()) {
        if (!key.startsWith(prefix)) continue;
        auto value = file_->getJson(key);
        // A stored null is left out, so it reads as absent instead of raising a type error. The 7
        // characters of the prefix are cut from the key.
        if (value && !value->is_null()) entries_.emplace(key.mid(prefix.size()), std::move(*value));
    }
}

// Defined here because the header only forward-declares KeyValueFile, and unique_ptr needs the
// full type to delete it.
AppPreferences::~AppPreferences() = default;

const Json* AppPreferences::find(const QString& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<QString> AppPreferences::getString(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) wrongKind(key, "text", *value);
    return platform::json::toQString(value->get<std::string>());
}

std::optional<bool> AppPreferences::getBool(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_boolean()) wrongKind(key, "a truth value", *value);
    return value->get<bool>();
}

std::optional<QStringList> AppPreferences::getStringList(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_array()) wrongKind(key, "a list of texts", *value);
    QStringList out;
    for (const auto& item : *value) {
        // One item of another kind fails the whole list, so no partial list comes back. An empty
        // array gives an empty list, not an absent one.
        if (!item.is_string()) wrongKind(key, "a list of texts", *value);
        out.push_back(platform::json::toQString(item.get<std::string>()));
    }
    return out;
}

void AppPreferences::write(const QString& key, Json value) {
    entries_[key] = value;
    file_->setJson(stored(key), std::move(value));
}

// The writing tasks start at once and never suspend, so their work is done when the call returns;
// an exception shows only when the task is awaited.
QCoro::Task<> AppPreferences::setString(QString key, QString value) {
    write(key, platform::json::toStdString(value));
    co_return;
}

QCoro::Task<> AppPreferences::setBool(QString key, bool value) {
    write(key, value);
    co_return;
}

QCoro::Task<> AppPreferences::setStringList(QString key, QStringList value) {
    // Starts as an array so that an empty list is stored as one; a default Json is null, which the
    // constructor would skip on the next start.
    Json list = Json::array();
    for (const auto& item : value) list.push_back(platform::json::toStdString(item));
    write(key, std::move(list));
    co_return;
}

QCoro::Task<> AppPreferences::remove(QString key) {
    entries_.erase(key);
    file_->remove(stored(key));
    co_return;
}

QCoro::Task<AppPreferences*> appPreferences() {
    if (!handle()) {
        const QString directory = platform::storage::AppDirectories::applicationSupport();
        QDir().mkpath(directory);
        // Made in one go on the UI thread, so concurrent first callers share
        // it; a throw leaves nothing behind for the next call to trip on.
        handle() = std::make_unique<AppPreferences>(directory + u'/' + QString::fromLatin1(kPreferencesFileName));
    }
    co_return handle().get();
}

void resetAppPreferencesForTesting() { handle().reset(); }

}  // namespace app::preferences
