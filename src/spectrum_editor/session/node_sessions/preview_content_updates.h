#pragma once

#include "spectrum_editor/session/node_sessions/preview_content_args.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Container;
}

namespace editor {

// A change of a loaded preview's node; its problems follow the node's.
using PreviewNodeChange = std::function<NodePtr(const NodePtr& node)>;

// What the session asks of the open read-only node previews, whose content
// lives in a library above it; that library registers the implementation.
class PreviewContentUpdates {
public:
    virtual ~PreviewContentUpdates() = default;
    // The loaded preview of `args` with `change` applied; nothing while it
    // has no content or is not open.
    virtual void update(platform::state::Container& container, const PreviewArgsPtr& args,
                        const PreviewNodeChange& change) = 0;
    // The open preview of `args` computed again for `node`; its last
    // content stays shown meanwhile.
    virtual void reload(platform::state::Container& container, const PreviewArgsPtr& args, NodePtr node) = 0;
    // Every open preview of `node`'s id computed again for it.
    virtual void reloadPreviewsOf(platform::state::Container& container, NodePtr node) = 0;
    // The problem the open preview of `args` shows; none before it loaded.
    [[nodiscard]] virtual std::optional<int> shownProblemIndex(platform::state::Container& container,
                                                               const PreviewArgsPtr& args) = 0;
};

void registerPreviewContentUpdates(std::shared_ptr<PreviewContentUpdates> updates);
// The registered updates, or null: without them no preview can be open.
[[nodiscard]] PreviewContentUpdates* previewContentUpdates();

// After an edit of the node reached the spectrum in edit, its open
// previews show the version the spectrum now holds.
void refreshPreviewsOfNode(platform::state::Container& container, const Uuid& nodeId);

}  // namespace editor
