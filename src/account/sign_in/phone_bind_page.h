#pragma once

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
}

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

class LabeledTextField;
class PhoneCodeForm;

// "/bind-phone": a phone, its code, then the binding (or the switch to the
// account the number belongs to). While busy only a spinner shows.
class PhoneBindPage : public QWidget {
    Q_OBJECT

public:
    explicit PhoneBindPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] LabeledTextField* phoneField() const { return phone_; }
    [[nodiscard]] LabeledTextField* codeField() const { return code_; }
    [[nodiscard]] platform::ui::Button* sendButton() const { return send_; }
    [[nodiscard]] platform::ui::Button* verifyButton() const { return verify_; }
    [[nodiscard]] bool showsProgress() const;

private:
    void updateFromState();

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    LabeledTextField* phone_;
    LabeledTextField* code_;
    platform::ui::Button* send_;
    platform::ui::Button* verify_;
    PhoneCodeForm* codeForm_;
};

}  // namespace account::sign_in
