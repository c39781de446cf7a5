#pragma once

#include "platform/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::storage {

// A file holding one JSON object of key → value, kept in memory and written
// whole, atomically, on every change, so a crash never costs more than the
// change being made. Loaded on first use. A file that is not a JSON object,
// or is larger than kMaxKeyValueFileBytes, is renamed aside
// ("<name>.corrupt-<time>", never deleted), logged once, and the store
// starts empty. The file is its user's alone (0600).
//
// Typed reads give none for an absent key and for a value of another kind
// than asked, so a stale or foreign value never breaks its reader.
//
// Use from one thread. Load and write failures throw StorageError; a
// failed change leaves both the file and the memory copy as they were.
inline constexpr qint64 kMaxKeyValueFileBytes = 16 * 1024 * 1024;

class KeyValueFile {
public:
    using Json = platform::json::Json;

    explicit KeyValueFile(QString path);

    [[nodiscard]] const QString& path() const { return path_; }

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] QStringList keys() const;
    // A copy of every entry, in stored order.
    [[nodiscard]] Json entries() const;

    // The stored value whatever its kind (null included).
    [[nodiscard]] std::optional<Json> getJson(const QString& key) const;
    [[nodiscard]] std::optional<QString> getString(const QString& key) const;
    // A whole number only: the real 2.0 reads as none.
    [[nodiscard]] std::optional<qint64> getInt(const QString& key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
    // Any number; a whole number reads as its real value.
    [[nodiscard]] std::optional<double> getDouble(const QString& key) const;
    // A list whose every element is a text; anything else reads as none.
    [[nodiscard]] std::optional<QStringList> getStringList(const QString& key) const;

    // Throws platform::DepthLimitError for a value nested deeper than the
    // reader accepts, platform::ArgumentError for one the encoder refuses
    // (NaN, infinities) and FileTooLargeError for a store that would grow
    // past what its reader accepts, before anything changes.
    void setJson(const QString& key, Json value);
    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setBool(const QString& key, bool value);
    void setDouble(const QString& key, double value);
    void setStringList(const QString& key, const QStringList& value);

    void remove(const QString& key);

private:
    void ensureLoaded() const;
    void setAside(const QString& reason) const;
    void store(Json next);
    [[nodiscard]] const Json* find(const QString& key) const;

    QString path_;
    mutable bool loaded_ = false;
    mutable Json entries_ = Json::object();
};

}  // namespace platform::storage
