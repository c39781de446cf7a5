#pragma once

#include "app/dialogs/active_scope.h"
#include "content/editor/node_editor_registry.h"

#include <QString>

#include <optional>

namespace content::editor {

// Which editor the floating toolbar acts on: a registration, one of its
// scopes and that scope's editor. The empty target has none of the three.
struct OverlayToolbarTarget {
    std::optional<NodeEditorRegistration> registration;
    std::optional<AppFocusScope> scope;
    std::optional<RichFieldActions> editor;

    [[nodiscard]] bool isEmpty() const { return !registration && !scope && !editor; }
};

// Whether the floating toolbar serves this scope at all (the problem's
// content and the section body).
[[nodiscard]] bool isOverlayToolbarScope(AppFocusScope scope);

// Finds the editor the toolbar acts on: the active editor wherever it is
// registered, else the editor found last, else a fallback registration. It
// remembers what it found so that a toolbar press, which moves the active
// scope away for a moment, keeps its target.
class OverlayTargetResolver {
public:
    [[nodiscard]] OverlayToolbarTarget resolve(const NodeEditorRegistry& registry, const app::dialogs::ActiveScopeState& active);

private:
    void remember(const OverlayToolbarTarget& target);

    const void* controller_ = nullptr;
    std::optional<AppFocusScope> scope_;
    std::optional<QString> editorKey_;
};

// The active editor is the target's: the active scope has a controller,
// equals the target's scope (content or section) and holds the target
// editor's controller.
[[nodiscard]] bool isOverlayTargetActive(const OverlayToolbarTarget& target, const app::dialogs::ActiveScopeState& active);

// "<node key>:<scope name>:<controller identity>" while the target is
// active; none otherwise.
[[nodiscard]] std::optional<QString> overlayTargetKey(const OverlayToolbarTarget& target,
                                                      const app::dialogs::ActiveScopeState& active);
// The same text, needing only a registration, an editor and a content or
// section scope: which editor the author collapsed the toolbar for.
[[nodiscard]] std::optional<QString> overlayCollapseKey(const OverlayToolbarTarget& target);

// Carries each registration's current editor rectangle and viewport top into
// its last known ones; tells the registry's listeners when any changed.
void syncRegistrationGeometry(NodeEditorRegistry& registry);

[[nodiscard]] QString focusScopeName(AppFocusScope scope);

}  // namespace content::editor
