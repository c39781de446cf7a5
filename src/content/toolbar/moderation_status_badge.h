#pragma once

#include "platform/ui/themed.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace protocol::models {
enum class ModerationStatus : int;
}

namespace content::toolbar {

// What the badge of a spectrum card shows for a moderation state: nothing
// for none, passed and a suspicious pass.
struct ModerationBadgeFace {
    QString text;
    QColor fill;
    friend bool operator==(const ModerationBadgeFace&, const ModerationBadgeFace&) = default;
};
[[nodiscard]] std::optional<ModerationBadgeFace> moderationBadgeFaceOf(
    std::optional<protocol::models::ModerationStatus> status);

// "审核中" on orange or "未通过" on red, white 11 / 600; never takes pointer
// events. Empty (0 × 0) for the other states.
class ModerationStatusBadge : public QWidget {
    Q_OBJECT

public:
    explicit ModerationStatusBadge(std::optional<protocol::models::ModerationStatus> status, QWidget* parent = nullptr);
    [[nodiscard]] const std::optional<ModerationBadgeFace>& face() const { return face_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont badgeFont() const;
    std::optional<ModerationBadgeFace> face_;
};

}  // namespace content::toolbar
