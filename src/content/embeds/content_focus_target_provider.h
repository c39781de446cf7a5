#pragma once

#include "content/embeds/author_todo.h"
#include "platform/state/notifier.h"

#include <optional>

namespace content::embeds {

// The pending jump into a node's content: set by the workspace's to-do list
// and node actions, read by the node editors, cleared by the editor that has
// put its caret there. Kept for the whole run; none at start.
class ContentFocusTargetNotifier final : public platform::state::Notifier<std::optional<ContentFocusTarget>> {
public:
    std::optional<ContentFocusTarget> build() override { return std::nullopt; }

    void set(ContentFocusTarget target) { setState(std::move(target)); }
    void clear() { setState(std::nullopt); }
};

extern const platform::state::NotifierProvider<ContentFocusTargetNotifier> contentFocusTargetProvider;

}  // namespace content::embeds
