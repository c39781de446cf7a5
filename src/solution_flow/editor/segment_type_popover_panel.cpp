/*
 * Builds a small menu of two choices with a help link under it, and passes the chosen kind on as a
 * flag. The guide flag given at construction, or later through setGuideActive, is turned into a
 * replay request for the help card; when the card reports a showing, the callback goes out if a
 * showing has been marked as counting for the guide.
 */
#include "solution_flow/editor/segment_type_popover_panel.h"

#include "app/shared_views/help_topic_card.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/tooltip.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace solution_flow::flow_editor {

namespace ui = platform::ui;
using app::shared_views::HelpTopicCard;

namespace {

const QString kStepTypeQuestion = QStringLiteral("逻辑环节和叙述环节怎么选？");

}  // namespace

SegmentTypePopoverPanel::SegmentTypePopoverPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("solution_flow_segment_type_popover_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 8);
    column->setSpacing(0);
    // Builds one menu row and returns its button. The kind is captured by value for the click,
    // while the other captures by reference serve just the two calls below, inside the
    // constructor.
    const auto entry = [&](const QString& label, const QString& key, bool narrative) {
        auto* button = new ui::Button(label, ui::ButtonVariant::ghost, this);
        button->setObjectName(key);
        button->setContentAlignment(Qt::AlignLeft);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, narrative] {
            if (inputs_.onChoose) inputs_.onChoose(narrative);
        });
        column->addWidget(button);
        return button;
    };
    logical_ = entry(QStringLiteral("逻辑环节"), QStringLiteral("segment-type-logical"), false);
    narrative_ = entry(QStringLiteral("叙述环节"), QStringLiteral("segment-type-narrative"), true);
    column->addSpacing(4);
    column->addWidget(new ui::Divider(this));
    column->addSpacing(6);

    *completeGuideOnShow_ = inputs_.guideActive;
    HelpTopicCard::Options help{
        .key = QStringLiteral("solution_flow_segment_type_popover_replay"),
        .title = kStepTypeQuestion,
        .body = QStringLiteral(
            "逻辑环节用于组织可以继续细化的解题步骤。\n"
            "凡是这一步本身承载了解题推进，比如需要说明「为什么这样做」、可能关联子节点让读者下钻查阅，"
            "或希望读者在途衡中点击跳转复习对应内容，都建议使用逻辑环节。\n\n"
            "叙述环节用于补充解题过程中的零碎说明。\n"
            "比如承接上下文、解释一句中间结论、补充注意事项，或写「综上」「因此」等不需要继续拆分、"
            "也不承担子节点跳转的文字说明，都适合使用叙述环节。"),
        .topicKey = QStringLiteral("solution_flow.step_type"),
        .iconSize = 14,
        .label = kStepTypeQuestion,
        .replayRequest = inputs_.guideActive ? 1 : 0,
        .showsLabel = true};
    // The callback owns the flag and a copy of onGuideShown, so neither is read through the panel,
    // and the guarded pointer drops the report once the panel has gone. The flag is read at
    // showing time: a help bubble opened by hand while the guide has not been active reports
    // nothing.
    help.onReplayShown = [complete = completeGuideOnShow_, onShown = inputs_.onGuideShown,
                          self = QPointer<SegmentTypePopoverPanel>(this)] {
        if (*complete && self && onShown) onShown();
    };
    help_ = new HelpTopicCard(std::move(help), this);
    // The bubble points at the link from below, clear of the entries.
    help_->tooltip()->setPlacement(ui::TooltipPlacement::below);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(12, 0, 0, 0);
    foot->addWidget(help_);
    column->addLayout(foot);
}

void SegmentTypePopoverPanel::setGuideActive(bool active) {
    // A rebuild with the same flag stops here, so it does not ask for the bubble again.
    if (active == inputs_.guideActive) return;
    inputs_.guideActive = active;
    // Turning the guide off stores the flag and leaves the card's request and completeGuideOnShow_
    // as they are.
    if (!active) return;
    // Every automatic showing asks with 1, so the card shows itself once.
    *completeGuideOnShow_ = true;
    // Going through 0 makes the following 1 a change of value, also when the card already holds 1
    // from an earlier request.
    help_->setReplayRequest(0);
    help_->setReplayRequest(1);
}

}  // namespace solution_flow::flow_editor
