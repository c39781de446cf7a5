/*
 * Stacks an optional position list, a help link and the node kind menu, and adds the position to
 * what the menu reports. The list only updates position_, and the menu's signals are sent on with
 * the value it has at that moment, so a position counts only if picked before the kind.
 */
#include "spectrum_editor/views/staging/insert_position_select.h"

#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "spectrum_editor/views/staging/add_child_node_kind_menu.h"
#include "spectrum_editor/views/staging/help_link.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

constexpr char kNodeTypeHelpBody[] =
    "题谱由「题型节点」「精讲节点」和「导学节点」组成，它们分别负责练习、讲解和组织结构。\n\n"
    "题型节点：用于承载具体题目、参考答案与途衡，适合把一道题拆成可学习的解题过程；也可以添加下级节点，继续拆分题型或补充精讲内容。\n"
    "精讲节点：用于讲解概念、公式与解题方法，只承载富文本内容，不配置题目和途衡，适合做知识补充或方法总结。\n"
    "导学节点：用于分组下级节点，不直接承载题目，并在理解前介绍接下来要进入的板块。理解时，若下级内容所属的首个上级导学节点尚未展示，将优先展示该节点，帮助读者了解接下来要理解的板块。";

}  // namespace

// With a count of 3 the values 0, 1 and 2 read "1", "2" and "末尾"; with a count of 1 the only
// option is "末尾".
QString insertPositionLabel(int value, int positionCount) {
    return value + 1 == positionCount ? QStringLiteral("末尾") : QString::number(value + 1);
}

// position_ starts at the count, which is the end, and a count below 1 is raised to 1. Without the
// list it stays there and select() returns null.
InsertPositionSelect::InsertPositionSelect(Options options, QWidget* parent)
    : QWidget(parent), position_(std::max(options.positionCount, 1)) {
    setObjectName(QStringLiteral("insert-position-select"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    const int count = std::max(options.positionCount, 1);
    if (options.showPositionSelect) {
        select_ = new ui::Select;
        select_->setHint(QStringLiteral("请选择排序，默认为末尾"));
        std::vector<ui::Select::Option> choices;
        for (int value = 0; value < count; ++value) choices.push_back({value, insertPositionLabel(value, count)});
        select_->setOptions(std::move(choices));
        select_->setPopupMaxHeight(280);
        // Option values count from 0 and position_ from 1, so the option labelled "2" has the
        // value 1 and stores 2. An invalid value leaves the position as it was.
        connect(select_, &ui::Select::chosen, this, [this](const QVariant& value) {
            if (value.isValid()) position_ = value.toInt() + 1;
        });
        column->addSpacing(8);
        column->addWidget(select_);
        column->addSpacing(8);
        column->addSpacing(4);
    }
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(workspaceHelpLink(QStringLiteral("mindmap.node_type"), QStringLiteral("三类节点分别适合做什么？"),
                                         QString::fromUtf8(kNodeTypeHelpBody)));
    column->addLayout(helpRow);
    column->addSpacing(4);
    menu_ = new AddChildNodeKindMenu(options.canPick);
    connect(menu_, &AddChildNodeKindMenu::kindChosen, this,
            [this](editor::models::ServerNodeKind kind) { emit kindChosen(kind, position_); });
    connect(menu_, &AddChildNodeKindMenu::pickChosen, this, [this] { emit pickChosen(position_); });
    column->addWidget(menu_);
    column->addStretch(1);
}

}  // namespace workspace
