#pragma once

#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>

namespace platform::storage {
class KeyValueFile;
}

namespace app::preferences {

// Every key in the file carries this prefix; the program's keys never do.
inline constexpr char kKeyPrefix[] = "lorvan.";
inline constexpr char kPreferencesFileName[] = "preferences.json";

// The one preference store of the process: reads come from an in-memory
// copy, writes change the copy first and then the file (written whole and
// atomically). A stored value of another kind than asked is a type error.
class AppPreferences {
public:
    explicit AppPreferences(const QString& filePath);
    ~AppPreferences();

    [[nodiscard]] std::optional<QString> getString(const QString& key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString& key) const;

    QCoro::Task<> setString(QString key, QString value);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    QCoro::Task<> remove(QString key);

private:
    void write(const QString& key, platform::json::Json value);
    [[nodiscard]] const platform::json::Json* find(const QString& key) const;

    std::unique_ptr<platform::storage::KeyValueFile> file_;
    std::map<QString, platform::json::Json> entries_;
};

// The shared handle, made on first use; a failed making is forgotten so the
// next call tries again.
[[nodiscard]] QCoro::Task<AppPreferences*> appPreferences();
// Forgets the handle (tests point the support directory elsewhere).
void resetAppPreferencesForTesting();

}  // namespace app::preferences
