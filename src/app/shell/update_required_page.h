#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace app::shell {

inline constexpr char kUpdateRequiredTitle[] = "需要更新";
inline constexpr char kDefaultBlockedMessage[] = "当前版本已停止支持，请更新后继续使用。";
inline constexpr char kGoToUpdate[] = "前往更新";
inline constexpr char kUpdateBusy[] = "处理中…";

// The screen of "/update-required": why the client is blocked, the running
// version, and the button that starts the update. It never navigates: the
// router leaves this location once the gate allows.
class UpdateRequiredPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit UpdateRequiredPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return busy_; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return error_; }
    [[nodiscard]] platform::ui::Button* updateButton() const { return button_; }
    [[nodiscard]] platform::ui::Label* messageLabel() const { return message_; }
    [[nodiscard]] platform::ui::Label* versionLabel() const { return version_; }
    [[nodiscard]] platform::ui::Label* errorLabel() const { return errorLabel_; }

    // What the button runs; awaitable by tests.
    QCoro::Task<> startUpdate();

private:
    void refresh();
    void showState();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::Label* message_;
    platform::ui::Label* version_;
    platform::ui::Button* button_;
    platform::ui::Label* errorLabel_;
    bool busy_ = false;
    std::optional<QString> error_;
};

}  // namespace app::shell
