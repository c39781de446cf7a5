#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// "新增节点到暂存库": a node created straight into the staging library.
namespace workspace {

// The ghost plus button of the staging library's header; its press opens
// the sheet below.
[[nodiscard]] QWidget* buildPasteBoardAddNodeButton(platform::state::Container& container);

// The three tiles of "PasteBoardAddNodeBottomSheet", each opening the node
// editor on a new node of its kind.
[[nodiscard]] QWidget* buildPasteBoardAddNodeSheet(platform::state::Container& container);

// The sheet from the bottom, named "PasteBoardAddNodeBottomSheet"; it closes
// itself after a save.
QCoro::Task<> showPasteBoardAddNodeSheet(QWidget* context, platform::state::Container& container);

}  // namespace workspace
