#pragma once

#include "app/dialogs/single_child_widget.h"
#include "spectrum_editor/session/common/records.h"

#include <memory>

namespace platform::state {
class Container;
}

namespace editor {

class NodeEmbedResolver;

// Nodes by id as the spectrum in edit and its open sessions hold them.
class SpectrumNodeLookup {
public:
    explicit SpectrumNodeLookup(platform::state::Container& container) : container_(&container) {}
    // The node as its open session drafts it, else the structure's; null
    // when neither knows it or nothing is loaded.
    [[nodiscard]] NodePtr nodeById(const Uuid& nodeId) const;

private:
    platform::state::Container* container_;
};

// The editor scope around a node editor page (and the workspace): the node
// lookup and the node embed resolver its editors and embeds reach.
class EditorScope : public app::dialogs::SingleChildWidget {
    Q_OBJECT

public:
    EditorScope(std::shared_ptr<SpectrumNodeLookup> lookup, std::shared_ptr<NodeEmbedResolver> resolver,
                QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<SpectrumNodeLookup>& lookup() const { return lookup_; }
    [[nodiscard]] const std::shared_ptr<NodeEmbedResolver>& resolver() const { return resolver_; }

    // The nearest scope around `widget` (or the widget itself), or null.
    [[nodiscard]] static EditorScope* of(const QWidget* widget);
    // Its resolver, or null.
    [[nodiscard]] static NodeEmbedResolver* readNodeEmbedResolver(const QWidget* widget);

private:
    std::shared_ptr<SpectrumNodeLookup> lookup_;
    std::shared_ptr<NodeEmbedResolver> resolver_;
};

// A scope bound to the spectrum in edit of `container`: its lookup and an
// EditorScopeNodeHost.
[[nodiscard]] EditorScope* editorScopeOverrides(platform::state::Container& container, QWidget* parent = nullptr);

}  // namespace editor
