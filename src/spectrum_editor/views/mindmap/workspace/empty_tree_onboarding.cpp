/*
 * Builds a fixed column of text that is left-aligned and vertically centred: a heading, a line
 * about the panel, a sentence with the add icon in it, and a muted tip. The constructor does all
 * the work, and the widgets belong to this one through its layout.
 */
#include "spectrum_editor/views/mindmap/workspace/empty_tree_onboarding.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

ui::Label* bodyLine(const QString& text, bool muted = false) {
    auto* label = new ui::Label(text, ui::TextRole::bodyMedium,
                                muted ? ui::ColorRole::mutedForeground : ui::ColorRole::foreground);
    // Keeps Qt from detecting markup in the text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

EmptyTreeOnboarding::EmptyTreeOnboarding(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("edit-mindmap-empty-tree-onboarding"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    // No default spacing, so the gaps are just the ones added below: 12, 8 and 12.
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* heading = new ui::Label(QStringLiteral("开始创建你的第一棵知识树！"), ui::TextRole::titleLarge);
    heading->setTextFormat(Qt::PlainText);
    heading->setWeight(700);
    column->addWidget(heading);
    column->addSpacing(12);
    column->addWidget(bodyLine(QStringLiteral("现在你看到的是题谱的「树状编辑区」。")));
    column->addSpacing(8);
    // A plain-text label cannot hold the icon, so the sentence is split into two labels around it.
    auto* pointer = new QHBoxLayout;
    pointer->setSpacing(4);
    pointer->addWidget(bodyLine(QStringLiteral("点击右上角的")));
    pointer->addWidget(new ui::IconView(QStringLiteral("add"), 18));
    pointer->addWidget(bodyLine(QStringLiteral("新增按钮，开始创建你的知识树。")));
    // Takes up the spare width, which keeps the three parts together at the left.
    pointer->addStretch(1);
    column->addLayout(pointer);
    column->addSpacing(12);
    column->addWidget(bodyLine(QStringLiteral("提示：知识树的结构越清晰，读者的理解路径就越高效！"), true));
}

}  // namespace workspace
