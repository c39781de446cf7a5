#pragma once

#include "platform/ui/dialog.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
class TextField;
}  // namespace platform::ui
namespace commerce::balance {
class BusyButton;
}

namespace commerce::invites {

// "填写邀请码": a code of somebody else's, bound on "确认". A refusal shows
// under the field and the dialog stays for another try; a binding closes
// it with true.
class InviteCodeBindDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit InviteCodeBindDialog(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Label* errorLabel() const { return error_; }
    [[nodiscard]] bool isBinding() const { return binding_; }
    QCoro::Task<> confirm();

private:
    void setBinding(bool binding);
    void setBindError(const std::optional<QString>& error);

    platform::state::Container& container_;
    platform::ui::TextField* field_;
    platform::ui::Label* error_;
    platform::ui::Button* cancel_;
    commerce::balance::BusyButton* confirm_;
    bool binding_ = false;
};

// Opens the binding dialog over `context` and ends when it closes; after a
// binding, the success notice opens on `context` when it is still shown.
QCoro::Task<> showInviteCodeBindDialog(QWidget* context);

}  // namespace commerce::invites
