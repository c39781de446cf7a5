#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QWidget>

#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class Label;
}

namespace editor {
class SpectrumNodeLookup;
}

// The body of the flow editor's child-reference sheet: the node's children
// through the child-node manager, with a heading, their count and a note.
namespace workspace {

class ChildNodeSheetPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // `index` turns into the map the node is resolved in; `node` stands in
    // while no draft of it exists.
    ChildNodeSheetPanel(platform::state::Container& container, std::shared_ptr<editor::SpectrumNodeLookup> lookup,
                        editor::PreviewContentArgs args, std::function<std::shared_ptr<const editor::MindMapIndex>()> index,
                        editor::NodePtr node, QWidget* parent = nullptr);

    // True when the node resolved and the panel shows.
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] int childCount() const { return childCount_; }

private:
    void rebuild();

    std::shared_ptr<editor::SpectrumNodeLookup> lookup_;
    editor::PreviewContentArgs args_;
    std::function<std::shared_ptr<const editor::MindMapIndex>()> index_;
    editor::NodePtr node_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* body_ = nullptr;
    bool ready_ = false;
    int childCount_ = 0;
};

[[nodiscard]] QString childNodeCountText(int count);

}  // namespace workspace
