/*
 * Calls the typed preference getters and turns their JSON type error into an empty optional, so
 * callers treat a stored value of the wrong kind like a missing one.
 */
#include "account/preference_reads.h"

#include "platform/json/json_access.h"

namespace account {

namespace {

// The getter must run inside the callable, so that its throw lands in this try block. Exceptions
// of other types still reach the caller.
template <class Read>
auto orNone(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const platform::json::JsonTypeError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<QString> stringOrNone(const app::preferences::AppPreferences& preferences, const QString& key) {
    return orNone([&] { return preferences.getString(key); });
}

std::optional<bool> boolOrNone(const app::preferences::AppPreferences& preferences, const QString& key) {
    return orNone([&] { return preferences.getBool(key); });
}

std::optional<QStringList> stringListOrNone(const app::preferences::AppPreferences& preferences, const QString& key) {
    return orNone([&] { return preferences.getStringList(key); });
}

}  // namespace account
