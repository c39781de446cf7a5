#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::state {
class Container;
}

namespace editor {

// "从暂存库获取" of the add-node sheets: the staging-library picker; a chosen
// node goes to `onNode`, then everything over the editor page closes. No
// choice, or a sheet gone meanwhile, does nothing.
QCoro::Task<> fetchFromPasteBoard(QWidget* context, platform::state::Container& container,
                                  std::function<QCoro::Task<>(NodePtr node)> onNode);

}  // namespace editor
