/*
 * Builds the help card of a node kind and picks the guide request counter that belongs to it.
 * helpCardOf gives the texts; makeNodeKindHelpCard then sets the icon size and ties problem and
 * section cards to their first-enter guides. Directories have neither counter nor guide, so a
 * change to one of these choices has to be made in the other as well.
 */
#include "node_editor/page/node_kind_help_card.h"

#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/first_enter_guide.h"
#include "node_editor/guides/user_guide_controller.h"
#include "platform/state/container.h"

namespace node_editor {

namespace {

using app::shared_views::HelpTopicCard;

HelpTopicCard::Options helpCardOf(NodeKindClass kind) {
    switch (kind) {
        case NodeKindClass::section:
            return {.key = QStringLiteral("section_editor_question_help"),
                    .title = QStringLiteral("精讲节点编辑页做什么？"),
                    .body = QStringLiteral("精讲节点用于讲解概念、公式与解题方法，不承载题目和途衡。\n"
                                           "在这里填写标题概括本节要点，并在精讲内容区编写正文，支持插入公式、图片与视频。\n"
                                           "也可添加子节点进一步细分知识点；子节点不会进入读者的练习路径，仅供下钻查阅。"),
                    .topicKey = QStringLiteral("node_editor.section_editor"),
                    .label = QStringLiteral("不熟悉这里？点开看说明")};
        case NodeKindClass::directory:
            // The key stays unset here, unlike for the other two kinds.
            return {.title = QStringLiteral("导学节点编辑页做什么？"),
                    .body = QStringLiteral("导学节点用于分组下级节点，不直接承载题目。\n"
                                           "导学引导语会在读者进入下级内容前展示，帮助说明接下来要理解的板块。\n"
                                           "用好导学节点能让题谱结构更易读。"),
                    .topicKey = QStringLiteral("node_editor.directory_editor"),
                    .label = QStringLiteral("查看说明")};
        // The problem texts stand after the switch, so each path returns a card, and a value
        // outside the three kinds gets these texts too.
        case NodeKindClass::problem: break;
    }
    return {.key = QStringLiteral("problem_editor_question_help"),
            .title = QStringLiteral("题型节点编辑页做什么？"),
            .body = QStringLiteral("题型节点承载一道或多道题目，是读者练习与理解解析的核心节点。\n"
                                   "在这里编辑题目内容与参考答案，并用途衡把解法拆成环节。\n"
                                   "途衡中的关键环节可关联子节点，读者遇到难点时能下钻查阅。"),
            .topicKey = QStringLiteral("node_editor.problem_editor"),
            .label = QStringLiteral("不熟悉这里？点开看说明")};
}

}  // namespace

const platform::state::NotifierProvider<GuideRequestCounter>* guideRequestCounterOf(NodeKindClass kind) {
    // The providers are returned by address so that null can stand for a kind without a counter;
    // callers test it before use.
    switch (kind) {
        case NodeKindClass::problem: return &problemEditorGuideRequestProvider;
        case NodeKindClass::section: return &sectionEditorGuideRequestProvider;
        case NodeKindClass::directory: break;
    }
    return nullptr;
}

HelpTopicCard* makeNodeKindHelpCard(platform::state::Container& container, NodeKindClass kind, QWidget* parent) {
    auto options = helpCardOf(kind);
    options.iconSize = 16;
    // The guide is tied to the options, not to the finished card, so both calls have to come
    // before the options are moved away below.
    if (kind == NodeKindClass::problem) followFirstEnterGuide(options, container, FirstEnterGuideKind::problemEditor);
    if (kind == NodeKindClass::section) followFirstEnterGuide(options, container, FirstEnterGuideKind::sectionEditor);
    return new HelpTopicCard(std::move(options), parent);
}

}  // namespace node_editor
