#pragma once

#include "node_editor/guides/user_guide_controller.h"
#include "node_editor/page/node_edit_page.h"

#include <QWidget>

namespace app::shared_views {
class HelpTopicCard;
}
namespace platform::state {
class Container;
}

namespace node_editor {

// The first-enter request counter a kind's help card follows; none for a
// directory, whose card never opens by itself.
[[nodiscard]] const platform::state::NotifierProvider<GuideRequestCounter>* guideRequestCounterOf(NodeKindClass kind);

// "题型节点编辑页做什么？", "精讲节点编辑页做什么？" or "导学节点编辑页做什么？" with its three
// lines: the card of the page frame and of the workspace panel's header. A
// problem or section card opens by itself on its counter's request (the
// owner passes each new value on with `setReplayRequest`), then negates the
// counter and marks the kind's first-enter guide completed.
[[nodiscard]] app::shared_views::HelpTopicCard* makeNodeKindHelpCard(platform::state::Container& container,
                                                                     NodeKindClass kind, QWidget* parent = nullptr);

}  // namespace node_editor
