#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/admin_console.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Label;
class Select;
class TextField;
}  // namespace platform::ui

namespace admin {

// "宣发看板": registrations, growth and Alipay recharges of a time window,
// for every user with a registration attribution or for the pinned invite
// code. The pin lives in the preference store, so the page opens with it
// again; the filter in force is always the pin (as the server applied it),
// never the text being typed.
class AdminGrowthDashboardPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminGrowthDashboardPage(platform::state::Container& container, QWidget* parent = nullptr);

    QCoro::Task<> loadGrowthDashboard(std::optional<QString> inviteCode = std::nullopt);
    QCoro::Task<> pinInviteCode();
    QCoro::Task<> unpinInviteCode();
    QCoro::Task<> restorePinnedInviteCode();
    void onWindowPresetChanged(const QVariant& choice);

    [[nodiscard]] const std::optional<QString>& pinnedInviteCode() const { return pinned_; }
    [[nodiscard]] bool isLoading() const { return loading_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void renderResult();
    void reportStoreFailure(const QString& label);

    platform::state::Container& container_;
    platform::ui::TextField* inviteField_;
    platform::ui::Button* pinButton_;
    platform::ui::Button* unpinButton_;
    platform::ui::Label* pinnedLine_;
    platform::ui::Select* presetSelect_;
    QWidget* customBox_;
    platform::ui::TextField* customStart_;
    platform::ui::TextField* customEnd_;
    platform::ui::Button* applyCustom_;
    QWidget* result_;
    QVBoxLayout* resultLayout_;

    std::optional<QString> pinned_;
    protocol::models::AdminGrowthTimeWindowPreset preset_ = protocol::models::AdminGrowthTimeWindowPreset::last7Days;
    bool loading_ = false;
    bool restoreStarted_ = false;
    protocol::models::Ptr<protocol::models::AdminGrowthDashboardResponse> summary_;
    std::optional<QString> errorMessage_;
};

}  // namespace admin
