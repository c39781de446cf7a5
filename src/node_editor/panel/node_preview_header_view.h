#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace editor {
struct PreviewContentArgs;
}
namespace platform::state {
class Container;
}

namespace node_editor {

// The read-only preview of a node that the panel's preview mode shows,
// registered by the reader's previews (which link above the node
// editors). Unregistered, the mode shows an empty area under its bar.
using NodePreviewPaneFactory =
    std::function<QWidget*(platform::state::Container& container, const editor::PreviewContentArgs& args)>;
[[nodiscard]] NodePreviewPaneFactory& nodePreviewPaneFactory();

// The panel's preview mode for one node: a bar with "预览节点" and a pencil
// that leaves the preview, over the node's read-only preview.
class NodePreviewHeaderView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodePreviewHeaderView(platform::state::Container& container, const editor::PreviewContentArgs& args,
                          std::function<void()> onLeave, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* preview() const { return preview_; }

private:
    QWidget* preview_ = nullptr;
};

}  // namespace node_editor
