#pragma once

#include <QString>

#include <optional>

namespace app::updater {

// How an update attempt ended: handed over, or a Chinese message for the
// user (absent in the cases where nothing needs saying).
struct UpdateLaunchResult {
    bool launched = false;
    std::optional<QString> message;

    [[nodiscard]] static UpdateLaunchResult started() { return {true, std::nullopt}; }
    [[nodiscard]] static UpdateLaunchResult failed(std::optional<QString> message = std::nullopt) {
        return {false, std::move(message)};
    }

    friend bool operator==(const UpdateLaunchResult&, const UpdateLaunchResult&) = default;
};

}  // namespace app::updater
