#pragma once

#include "app/preferences/app_preferences.h"
#include "platform/json/json.h"
#include "platform/storage/app_directories.h"
#include "support/server/await_task.h"
#include "support/temp_dir.h"

#include <QFile>

#include <optional>

namespace testing_support {

// Every test gets the shared preference store over a file of its own, in a
// temporary directory, and can look at the file's bytes.
class PreferencesTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        platform::storage::AppDirectories::setRootForTesting(path());
        app::preferences::resetAppPreferencesForTesting();
    }
    void TearDown() override {
        app::preferences::resetAppPreferencesForTesting();
        platform::storage::AppDirectories::setRootForTesting({});
    }

    [[nodiscard]] static app::preferences::AppPreferences& preferences() {
        return *awaitTask(app::preferences::appPreferences());
    }
    // The text stored under `key` as a new run reads it from the file.
    [[nodiscard]] static std::optional<QString> storedString(const QString& key) {
        app::preferences::resetAppPreferencesForTesting();
        return preferences().getString(key);
    }
    [[nodiscard]] static QString preferenceFilePath() {
        return platform::storage::AppDirectories::applicationSupport() + u'/' +
               QString::fromLatin1(app::preferences::kPreferencesFileName);
    }
    [[nodiscard]] static QByteArray preferenceFileBytes() {
        QFile file(preferenceFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file as it stands, keys without the store's prefix.
    [[nodiscard]] static platform::json::Json preferenceFile() {
        const auto bytes = preferenceFileBytes();
        if (bytes.isEmpty()) return platform::json::Json::object();
        platform::json::Json out = platform::json::Json::object();
        const auto stored = platform::json::parse(bytes);
        const std::string prefix = app::preferences::kKeyPrefix;
        for (const auto& [key, value] : stored.items()) {
            if (key.rfind(prefix, 0) == 0) out[key.substr(prefix.size())] = value;
        }
        return out;
    }
};

}  // namespace testing_support
