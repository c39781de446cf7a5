#pragma once

#include <QWidget>

#include <functional>

namespace editor {

// The "编辑" of a child's preview page: a ghost icon button (icon 16) with
// that tooltip; `onPress` runs on each press, given the button.
[[nodiscard]] QWidget* childPreviewEditButton(std::function<void(QWidget* button)> onPress);

}  // namespace editor
