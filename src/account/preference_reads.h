#pragma once

#include "app/preferences/app_preferences.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace account {

// Reads where a stored value of the wrong kind counts as absent: the next
// write of the key replaces it.
[[nodiscard]] std::optional<QString> stringOrNone(const app::preferences::AppPreferences& preferences,
                                                  const QString& key);
[[nodiscard]] std::optional<bool> boolOrNone(const app::preferences::AppPreferences& preferences, const QString& key);
[[nodiscard]] std::optional<QStringList> stringListOrNone(const app::preferences::AppPreferences& preferences,
                                                          const QString& key);

}  // namespace account
