/*
 * Answers two questions for the widgets of an editor: what a node currently looks like, and which
 * resolver serves this part of the window. A scope holds a node lookup and an embed resolver, and
 * a widget finds the nearest one by climbing its parent chain. The factory at the end builds both
 * over the same container, so they see the same sessions and structure.
 */
#include "spectrum_editor/session/scope/editor_scope.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/scope/editor_scope_node_host.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

NodePtr SpectrumNodeLookup::nodeById(const Uuid& nodeId) const {
    if (container_->isDisposed()) return nullptr;
    // An open session goes before the structure, since its draft can hold edits that have not been
    // committed there yet.
    if (const auto session = openSessionOfNode(*container_, nodeId)) return currentDraftOf(*container_, session->node);
    const auto state = container_->read(editMindmapProvider.notifier())->currentState();
    return state ? state->findNode(nodeId) : nullptr;
}

EditorScope::EditorScope(std::shared_ptr<SpectrumNodeLookup> lookup, std::shared_ptr<NodeEmbedResolver> resolver,
                         QWidget* parent)
    : SingleChildWidget(parent), lookup_(std::move(lookup)), resolver_(std::move(resolver)) {}

EditorScope* EditorScope::of(const QWidget* widget) {
    // The climb starts at the widget itself, so the innermost of several nested scopes wins, and a
    // null widget gives null. The const_cast is needed because the scope is handed out mutable.
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* scope = qobject_cast<EditorScope*>(w)) return scope;
    return nullptr;
}

NodeEmbedResolver* EditorScope::readNodeEmbedResolver(const QWidget* widget) {
    auto* scope = of(widget);
    // The pointer is borrowed from the scope's shared_ptr; a caller that keeps it longer needs the
    // shared_ptr from resolver().
    return scope ? scope->resolver_.get() : nullptr;
}

EditorScope* editorScopeOverrides(platform::state::Container& container, QWidget* parent) {
    // Lookup and host both keep a bare pointer to the container, so it must outlive the scope.
    // Without a parent the caller owns the returned widget.
    return new EditorScope(std::make_shared<SpectrumNodeLookup>(container),
                           std::make_shared<EditorScopeNodeHost>(container), parent);
}

}  // namespace editor
