/*
 * Makes an icon button whose press hands the button itself to the caller's callback.
 */
#include "spectrum_editor/session/children/child_preview_edit_button.h"

#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"

namespace editor {

QWidget* childPreviewEditButton(std::function<void(QWidget* button)> onPress) {
    auto* button = platform::ui::Button::iconButton(QStringLiteral("edit"), platform::ui::ButtonVariant::ghost);
    button->setObjectName(QStringLiteral("child-preview-edit"));
    button->setIconPixelSize(16);
    new platform::ui::Tooltip(button, QStringLiteral("编辑"));
    // The button is the connection's context object too, so the connection and the moved-in
    // callback end with it.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, onPress = std::move(onPress)] {
        if (onPress) onPress(button);
    });
    return button;
}

}  // namespace editor
