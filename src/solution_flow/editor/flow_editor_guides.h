#pragma once

class QWidget;

namespace app::shared_views {
class HelpTopicCard;
}
namespace platform::state {
class Container;
}

// The flow editor's help: the guide card beside the page's title, which
// opens by itself on the author's first entry, and the two cards of the
// canvas toolbar.
namespace solution_flow::flow_editor {

// "不熟悉这里？点开看说明": what the 途衡 editor is for. It opens by itself on
// the flow editor's first-enter request (the owner passes each new value on
// with `setReplayRequest`), then takes the request and marks the guide
// completed.
[[nodiscard]] app::shared_views::HelpTopicCard* makeFlowEditorGuideCard(platform::state::Container& container,
                                                                        QWidget* parent = nullptr);
// "查看说明" beside "途衡环节导航与编辑".
[[nodiscard]] app::shared_views::HelpTopicCard* makeSegmentNavigatorHelpCard(QWidget* parent = nullptr);
// "查看说明" beside the insert buttons: a next step or a parallel segment.
[[nodiscard]] app::shared_views::HelpTopicCard* makeStepTypeHelpCard(QWidget* parent = nullptr);

}  // namespace solution_flow::flow_editor
