#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Switch;
class Tooltip;
}  // namespace platform::ui

namespace app::shared_views {

inline constexpr auto kRoleViewSwitchTooltip = "切换到读者端，以读者视角体验题谱效果。";

struct RoleViewSwitchState {
    bool hovering = false;
    bool tooltipShown = false;
    // Every timer acts only while this is what it was when it started.
    int generation = 0;
};

// The author's/reader's view switch of page headers. The host keeps the
// value; the tooltip shows only in the author's view: 500 ms after the mouse
// comes to rest, or at once on a long press until 1500 ms after it ends.
class RoleViewSwitch : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    RoleViewSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    // The host's rebuild with its current value.
    void setValue(bool value);
    [[nodiscard]] bool value() const { return value_; }
    [[nodiscard]] const RoleViewSwitchState& state() const { return state_; }
    [[nodiscard]] platform::ui::Switch* control() const { return switch_; }
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void themeChanged() override;

private:
    void setTooltipShown(bool shown);
    void hide();
    void delayedShow();
    void longPressStarted();
    void longPressEnded();
    // Runs `action` after `delay` if this view is still there and the
    // generation is unchanged.
    void afterDelay(std::chrono::milliseconds delay, std::function<void()> action);

    bool value_;
    std::function<void(bool)> onChanged_;
    RoleViewSwitchState state_;
    platform::ui::Switch* switch_;
    platform::ui::Tooltip* tooltip_;
    bool pressing_ = false;
    bool longPressing_ = false;
    int pressSerial_ = 0;
};

}  // namespace app::shared_views
