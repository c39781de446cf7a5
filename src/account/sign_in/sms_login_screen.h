#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
}

namespace account {
class AgreementConsentRow;
class LastLoginBadge;
}
namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

class LabeledTextField;
class PhoneCodeForm;

// The SMS step: phone, code, consent, and the ways to the other methods.
// While a request runs the whole screen is the progress view.
class SmsLoginScreen : public QWidget {
    Q_OBJECT

public:
    explicit SmsLoginScreen(platform::state::Container& container, QWidget* parent = nullptr);
    ~SmsLoginScreen() override;

    [[nodiscard]] PhoneCodeForm* codeForm() const { return codeForm_; }
    [[nodiscard]] LabeledTextField* phoneField() const;
    [[nodiscard]] LabeledTextField* codeField() const;
    [[nodiscard]] platform::ui::Button* sendButton() const;
    [[nodiscard]] platform::ui::Button* verifyButton() const;
    [[nodiscard]] platform::ui::Button* resendButton() const;
    [[nodiscard]] platform::ui::Button* passwordLink() const { return passwordLink_; }
    [[nodiscard]] platform::ui::Button* wechatButton() const { return wechat_; }
    [[nodiscard]] AgreementConsentRow* consentRow() const { return consent_; }
    [[nodiscard]] bool showsProgress() const;

    // What "微信一键登录" runs with the consent value and the page; set by
    // the WeChat sign-in when it is installed, hidden without it.
    using WechatStart = std::function<void(platform::state::Container&, std::shared_ptr<app::dialogs::PageContext>, bool)>;
    static void setWechatStart(WechatStart start);
    [[nodiscard]] static bool hasWechatStart();

private:
    void updateFromState();

    platform::state::Container& container_;
    std::shared_ptr<app::dialogs::PageContext> page_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    PhoneCodeForm* codeForm_;
    platform::ui::Button* passwordLink_;
    platform::ui::Button* wechat_;
    AgreementConsentRow* consent_;
    LastLoginBadge* sendBadge_;
    LastLoginBadge* verifyBadge_;
    LastLoginBadge* passwordBadge_;
    LastLoginBadge* wechatBadge_;
};

}  // namespace account::sign_in
