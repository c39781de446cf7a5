#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform::ui {
class Label;
class TextField;
}  // namespace platform::ui

namespace content::toolbar {

// What an address typed into the link editor becomes: the trimmed address
// when it is one a reader may open (http, https, mailto), else none. Other
// schemes (file:, javascript:, a custom one) would be handed to the desktop
// by a reader's tap, so they never reach the document.
[[nodiscard]] std::optional<QString> acceptedLinkAddress(const QString& typed);

// The message shown under the field for an address that is refused.
[[nodiscard]] QString refusedLinkMessage();

// The toolbar's link editor: the address of the link at the selection, a
// field to change it, "确定" to apply it over the selection and "移除链接"
// to take it off. A refused address stays in the field with the message
// below it, and nothing is applied.
class LinkEditorPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `apply` is given the accepted address, or none to remove the link.
    LinkEditorPanel(std::function<void(std::optional<QString>)> apply, QWidget* parent = nullptr);

    void setAddress(const QString& address);
    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Label* message() const { return message_; }
    void submit();

private:
    std::function<void(std::optional<QString>)> apply_;
    platform::ui::TextField* field_;
    platform::ui::Label* message_;
};

}  // namespace content::toolbar
