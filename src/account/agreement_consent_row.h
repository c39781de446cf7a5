#pragma once

#include "app/config/app_config.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
class Checkbox;
}

namespace account {

// "我已阅读并同意《用户协议与隐私政策》" on one line: the box and its label
// ask for the opposite of `accepted`, the link opens the agreement dialog,
// whose "同意并继续" asks for true. The row shows what its owner says;
// `onChanged` reports what the user asked for.
class AgreementConsentRow : public QWidget {
    Q_OBJECT

public:
    AgreementConsentRow(bool accepted, std::function<void(bool)> onChanged, app::config::AppConfig config,
                        QWidget* parent = nullptr);

    void setAccepted(bool accepted);
    [[nodiscard]] bool isAccepted() const { return accepted_; }
    [[nodiscard]] platform::ui::Checkbox* checkbox() const { return checkbox_; }
    [[nodiscard]] platform::ui::Button* agreementLink() const { return link_; }

private:
    bool accepted_;
    std::function<void(bool)> onChanged_;
    app::config::AppConfig config_;
    platform::ui::Checkbox* checkbox_;
    platform::ui::Button* link_;
};

}  // namespace account
