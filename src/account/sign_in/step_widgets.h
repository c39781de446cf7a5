#pragma once

#include "account/last_login_method_store.h"
#include "platform/state/async_value.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace platform::ui {
class Button;
class Label;
}

// Small pieces the step screens lay out the same way.
namespace account::sign_in {

class LabeledTextField;

[[nodiscard]] platform::ui::Label* stepTitle(const QString& text);
// The muted, small, centred explanation under a title.
[[nodiscard]] platform::ui::Label* stepExplanation(const QString& text);
[[nodiscard]] platform::ui::Button* stepLink(const QString& text);
// "手机号" with its hint and the phone keyboard; "验证码" with the digit one.
[[nodiscard]] LabeledTextField* newPhoneField();
[[nodiscard]] LabeledTextField* newCodeField();
// `widget` centred with `badge` under it.
[[nodiscard]] QWidget* withBadgeUnder(QWidget* widget, QWidget* badge);

// The method the badges mark: none while it loads or failed.
[[nodiscard]] std::optional<LastLoginMethod> lastMethodOf(
    const platform::state::AsyncValue<std::optional<LastLoginMethod>>& value);

}  // namespace account::sign_in
