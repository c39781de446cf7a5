#pragma once

#include "platform/ui/button.h"

#include <QString>
#include <QVariant>
#include <QWidget>

// Small pieces that dialog bodies are built from.
namespace platform::ui {

// A button that closes the modal route around it with `value`.
[[nodiscard]] Button* closingButton(const QString& text, ButtonVariant variant, QVariant value);

// `content` in a frameless scroll area, as tall as the content up to
// `maxHeight`, scrolling only vertically; it paints no background of its own.
[[nodiscard]] QWidget* boundedScrollBody(QWidget* content, int maxHeight);

}  // namespace platform::ui
