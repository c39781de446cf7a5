#pragma once

#include "platform/ui/card.h"
#include "protocol/models/records_fwd.h"

#include <QString>

#include <optional>

namespace protocol {
class Timestamp;
}

namespace admin {

// A lock time in the device's zone with milliseconds and no zone
// ("2025-01-05T09:15:04.000"), or "-" without one.
[[nodiscard]] QString formatLockTime(const std::optional<protocol::Timestamp>& time);

// One lock status: a semibold state line ("锁状态：占用中", "锁状态：已过期
// （残留记录）" or "锁状态：未占用"; a live lock wins over an expired
// flag), then the spectrum, the session and the lock's end beside the
// server's own clock, all selectable.
class EditLockStatusCard : public platform::ui::Card {
    Q_OBJECT

public:
    explicit EditLockStatusCard(const protocol::models::AdminSpectrumLockStatus& status, QWidget* parent = nullptr);
};

}  // namespace admin
