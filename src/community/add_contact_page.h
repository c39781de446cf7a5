#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace app::dialogs {
class WidgetPageContext;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TextField;
}

namespace community {

// The add-contact sheet: a search field (the magnifier searches; Enter
// does not), then the outcome — a spinner, "请搜索", the not-found text, or
// the user found with "添加好友", which opens the message dialog.
class AddContactPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AddContactPage(platform::state::Container& container, QWidget* parent = nullptr);
    ~AddContactPage() override;

    [[nodiscard]] platform::ui::TextField* searchField() const { return search_; }

private:
    void update();
    void openSendDialog();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::TextField* search_;
    QVBoxLayout* result_;
    QWidget* shown_ = nullptr;
};

// The "添加好友" dialog's content: the message field ("验证消息") and the
// one action, enabled for a message that is not blank while nothing sends.
class AddContactDialog : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    AddContactDialog(platform::state::Container& container, QWidget* parent = nullptr);
    ~AddContactDialog() override;

private:
    void update();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    std::shared_ptr<app::dialogs::WidgetPageContext> page_;
    platform::ui::TextField* message_;
    QWidget* send_;
};

}  // namespace community
