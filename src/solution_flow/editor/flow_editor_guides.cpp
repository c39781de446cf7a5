/*
 * Builds three help cards from fixed texts, each handed back as a new widget under the given
 * parent. The first card alone carries a `key` and is tied to the first-enter guide, which is why
 * it needs the state container and the other two do not.
 */
#include "solution_flow/editor/flow_editor_guides.h"

#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/first_enter_guide.h"

namespace solution_flow::flow_editor {

using app::shared_views::HelpTopicCard;

HelpTopicCard* makeFlowEditorGuideCard(platform::state::Container& container, QWidget* parent) {
    // Designated initialisers must follow the order in which `Options` declares its fields, so a
    // new one goes in at its declared place.
    HelpTopicCard::Options options{
        .key = QStringLiteral("solution_flow_edit_title_guide"),
        .title = QStringLiteral("途衡编辑器是什么？"),
        .body = QStringLiteral(
            "给题目画解题流程图的工具，把解法做成一步步的说明书。\n\n"
            "一、整理解题线索\n"
            "在正文工具栏展开「插入线索」引用已有线索，或用「插入空线索」在光标处创建占位；也可选中题干关键语句「提取为线索」，"
            "确认后才会真正创建。画布右下「线索」浮层可浏览与管理全题线索。读者点击线索卡片即可追溯来源。\n\n"
            "二、拆分解题环节\n"
            "点击左上角「插入下一步」，选择「逻辑环节」或「叙述环节」，在右侧写这一步的内容与讲解。"
            "关键环节可关联子节点，读者遇到难点时能直接点进去下钻查阅。"),
        .topicKey = QStringLiteral("solution_flow.editor_overview"),
        .iconSize = 16,
        .label = QStringLiteral("不熟悉这里？点开看说明")};
    // This has to come before the return, which moves `options` into the card and leaves nothing
    // here to rely on.
    node_editor::followFirstEnterGuide(options, container, node_editor::FirstEnterGuideKind::solutionFlowEditor);
    return new HelpTopicCard(std::move(options), parent);
}

HelpTopicCard* makeSegmentNavigatorHelpCard(QWidget* parent) {
    return new HelpTopicCard(
        {.title = QStringLiteral("什么是途衡环节导航与编辑？"),
         .body = QStringLiteral("这里展示当前途衡中的各个环节，用来查看环节之间的组织关系，并快速切换到要编辑的环节。\n"
                                "你也可以通过「插入下一步」和「添加并列环节」继续编辑途衡结构。\n"
                                "点击左侧某个环节后，可以在右侧编辑它的具体内容。"),
         .topicKey = QStringLiteral("solution_flow.segment_navigator"),
         .iconSize = 16,
         .label = QStringLiteral("查看说明")},
        parent);
}

// The text turns on one question: does the segment need another segment's result? If so it is a
// next step, otherwise a parallel one.
HelpTopicCard* makeStepTypeHelpCard(QWidget* parent) {
    return new HelpTopicCard(
        {.title = QStringLiteral("如何选择插入下一步和添加并列环节？"),
         .body = QStringLiteral(
             "\"插入下一步\"用于有前后推导顺序的情况：后面的环节需要使用前面环节得出的结论继续推导。画布上会形成新的后续步骤。\n\n"
             "\"添加并列环节\"用于同一步内的多个独立推导：这些环节都可以直接通过现有条件推出，不需要先完成彼此中的某一个。"
             "画布上会在当前步骤内并列展示。\n\n"
             "如果后一个环节要用到前一个环节的最终得出，就不要使用并列环节，应当插入下一步。"),
         .topicKey = QStringLiteral("solution_flow.step_type"),
         .iconSize = 16,
         .label = QStringLiteral("查看说明")},
        parent);
}

}  // namespace solution_flow::flow_editor
