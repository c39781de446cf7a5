#pragma once

#include "app/config/app_config.h"
#include "platform/ui/dialog.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::ui {
class Button;
class Label;
class ScrollArea;
}

namespace account {

// "用户协议与隐私政策": the agreement text, scrollable, and the two choices
// "我知道了" (closes, changes nothing) and "同意并继续" (consents, closes).
// Until loadAgreementText answers it shows the configured text as it is,
// or the built-in one when the configuration has none.
class AgreementDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    AgreementDialog(app::config::AppConfig config, std::function<void(bool)> onAccepted, QWidget* parent = nullptr);

    // The body never grows past this height; it scrolls instead.
    void setMaxBodyHeight(int height);
    [[nodiscard]] QString agreementText() const;
    [[nodiscard]] platform::ui::Button* acceptButton() const { return accept_; }

private:
    QCoro::Task<> loadText(app::config::AppConfig config);

    platform::ui::ScrollArea* scroll_;
    platform::ui::Label* text_;
    platform::ui::Button* accept_;
};

// Opens the dialog over `context` (through the program's dialog entry) and
// ends when it closes. A consent calls `onAccepted` with true.
QCoro::Task<> showAgreementDialog(QWidget* context, app::config::AppConfig config,
                                  std::function<void(bool)> onAccepted);

}  // namespace account
