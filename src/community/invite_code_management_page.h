#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

namespace app::dialogs {
class WidgetPageContext;
}
namespace commerce::invites {
class InviteCodePageController;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class ScrollArea;
}

namespace community {

// "/invite-code-management", titled "邀请返利": the current code with its
// copies, the rebate rule, the statistics with the friends who bound a
// code, and every code in a panel that opens. Everything loads when the
// page opens; the views are rebuilt from the page state on each change.
class InviteCodeManagementPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit InviteCodeManagementPage(platform::state::Container& container, QWidget* parent = nullptr);
    ~InviteCodeManagementPage() override;

    [[nodiscard]] commerce::invites::InviteCodePageController* controller() const { return controller_; }
    // The views of the last rebuild.
    [[nodiscard]] QWidget* content() const { return content_; }

private:
    void rebuild();

    std::shared_ptr<app::dialogs::WidgetPageContext> page_;
    commerce::invites::InviteCodePageController* controller_ = nullptr;
    platform::ui::ScrollArea* scroll_;
    QWidget* content_ = nullptr;
    // Where to scroll back to after a rebuild; -1: nowhere.
    int keptScroll_ = -1;
};

}  // namespace community
