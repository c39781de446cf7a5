#pragma once

#include "protocol/models/solution_flow.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

// "新增节点到暂存库": a node created straight into the staging library.
namespace workspace {

// The three kinds of a new node as the add sheets offer them (this one and
// the child-node manager's), each with its tile's key.
struct NewNodeKindTile {
    const char* title;
    const char* subtitle;
    protocol::models::ServerNodeKind kind;
    const char* key;
    const char* icon;
};
inline constexpr NewNodeKindTile kNewNodeKindTiles[] = {
    {"新增题型节点", "用于承载题目与解析，是组织题谱结构的主要节点类型。", protocol::models::ServerNodeKind::problem,
     "problem", "quiz"},
    {"新增精讲节点", "写概念、公式、解题方法，没有练习题，读者点进来就能查阅知识。",
     protocol::models::ServerNodeKind::section, "section", "menu_book"},
    {"新增导学节点", "用于分组下级节点，并在理解前介绍接下来要进入的板块。", protocol::models::ServerNodeKind::directory,
     "directory", "account_tree"},
};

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
