#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class Form;
}

namespace account::sign_in {

class LabeledTextField;

// Runs a controller's operation and keeps the controller alive until the
// operation ends, also when the screen that asked goes first.
template <class Controller, class... Params, class... Args>
QCoro::Task<> runKeepingAlive(std::shared_ptr<Controller> controller, QCoro::Task<> (Controller::*operation)(Params...),
                              Args... args) {
    co_await ((*controller).*operation)(std::move(args)...);
}

// The phone-and-code part that the SMS, reset and binding steps share: the
// phone field, the code field, "发送验证码", then "验证验证码" with
// "重新发送" under it. Both send buttons run the same action, and the code
// field empties once it ends, whatever its outcome. Enter in a field presses
// the button of the stage.
class PhoneCodeForm : public QWidget {
    Q_OBJECT

public:
    // phone: nothing sent yet; code: a code was sent; verified: the code
    // passed, both fields stay shown and read-only and the buttons go.
    enum class Stage { phone, code, verified };

    struct Actions {
        std::function<QCoro::Task<>(QString phone)> send;
        std::function<QCoro::Task<>(QString code, QString phone)> verify;
        // Names the screen in the log line of a failure nothing caught.
        QString owner;
    };

    explicit PhoneCodeForm(Actions actions, QWidget* parent = nullptr);

    void setStage(Stage stage);
    [[nodiscard]] Stage stage() const { return stage_; }
    // Widgets shown centred under "发送验证码" and under "验证验证码" (the
    // last-sign-in badge); the form takes ownership.
    void setBadges(QWidget* underSend, QWidget* underVerify);

    [[nodiscard]] LabeledTextField* phoneField() const { return phone_; }
    [[nodiscard]] LabeledTextField* codeField() const { return code_; }
    [[nodiscard]] platform::ui::Button* sendButton() const { return send_; }
    [[nodiscard]] platform::ui::Button* verifyButton() const { return verify_; }
    [[nodiscard]] platform::ui::Button* resendButton() const { return resend_; }
    [[nodiscard]] platform::ui::Form* form() const { return form_; }

private:
    void send();
    void verify();

    Actions actions_;
    Stage stage_ = Stage::phone;
    LabeledTextField* phone_;
    LabeledTextField* code_;
    QWidget* sendBlock_;
    QWidget* verifyBlock_;
    platform::ui::Button* send_;
    platform::ui::Button* verify_;
    platform::ui::Button* resend_;
    platform::ui::Form* form_;
};

}  // namespace account::sign_in
