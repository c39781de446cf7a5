/*
 * Picks the editor that the floating toolbar serves and derives the keys that identify that
 * choice. resolve() tries the active editor, then the remembered one, then a fallback
 * registration, and stores what the first or last of these finds for later calls. The key
 * functions work on such a target, while syncRegistrationGeometry() separately keeps each node's
 * last known geometry up to date. Controllers are matched by address throughout.
 */
#include "content/editor/overlay_toolbar_target.h"

#include "platform/richtext/rich_text_controller.h"

#include <vector>

namespace content::editor {

namespace {

const void* controllerOf(const RichFieldActions& editor) { return editor.controller.get(); }

// The title's scope is left out, so while a title is active resolve() goes on to the remembered
// editor or a fallback.
bool isResolvableScope(AppFocusScope scope) {
    return scope == AppFocusScope::contentEditor || scope == AppFocusScope::answerEditor ||
           scope == AppFocusScope::sectionEditor || scope == AppFocusScope::solutionFlowEditor;
}

OverlayToolbarTarget targetOf(const NodeEditorRegistration& registration, AppFocusScope scope,
                              const RichFieldActions& editor) {
    return {registration, scope, editor};
}

// The editor a fallback registration offers: the section's, the content's,
// the answer's, else its first.
OverlayToolbarTarget fallbackTargetOf(const NodeEditorRegistration& registration) {
    // A registration without fields still yields a target, with neither scope nor editor; callers
    // must check both.
    OverlayToolbarTarget target{registration, std::nullopt, std::nullopt};
    if (registration.fields.empty()) return target;
    for (const auto scope : {AppFocusScope::sectionEditor, AppFocusScope::contentEditor, AppFocusScope::answerEditor})
        if (const auto it = registration.fields.find(scope); it != registration.fields.end())
            return targetOf(registration, scope, it->second);
    // The map is ordered by scope, so this is the lowest enum value present, which may be a scope
    // that isResolvableScope() rejects.
    const auto& [scope, editor] = *registration.fields.begin();
    return targetOf(registration, scope, editor);
}

}  // namespace

// Narrower than isResolvableScope(): an answer editor can be resolved as a target, but it never
// counts as active and gets no key.
bool isOverlayToolbarScope(AppFocusScope scope) {
    return scope == AppFocusScope::contentEditor || scope == AppFocusScope::sectionEditor;
}

// A target without an editor leaves the earlier memory in place.
void OverlayTargetResolver::remember(const OverlayToolbarTarget& target) {
    if (!target.editor) return;
    controller_ = controllerOf(*target.editor);
    scope_ = target.scope;
    editorKey_ = target.editor->editorKey;
}

OverlayToolbarTarget OverlayTargetResolver::resolve(const NodeEditorRegistry& registry,
                                                    const app::dialogs::ActiveScopeState& active) {
    const auto& registrations = registry.registrations();
    const void* activeController = active.controller.get();
    // The active editor, in the focused registration first.
    if (isResolvableScope(active.scope) && activeController) {
        if (const auto focused = registry.focusedKey()) {
            if (const auto it = registrations.find(*focused); it != registrations.end()) {
                const auto editor = it->second.fields.find(active.scope);
                // The scope alone is not enough, since the field may hold a different controller
                // from the active one; the search then widens to all registrations.
                if (editor != it->second.fields.end() && controllerOf(editor->second) == activeController) {
                    auto target = targetOf(it->second, active.scope, editor->second);
                    remember(target);
                    return target;
                }
            }
        }
        // Here the controller decides, and the target takes the scope it is registered under, even
        // if that differs from the active one. Nodes are visited in key order and the first match
        // wins.
        for (const auto& [key, registration] : registrations)
            for (const auto& [scope, editor] : registration.fields)
                if (isResolvableScope(scope) && controllerOf(editor) == activeController) {
                    auto target = targetOf(registration, scope, editor);
                    remember(target);
                    return target;
                }
    }
    // The editor found last, while its registration still holds it.
    if (controller_ && scope_ && editorKey_ && isResolvableScope(*scope_)) {
        for (const auto& [key, registration] : registrations) {
            bool holdsRemembered = false;
            for (const auto& [scope, editor] : registration.fields) holdsRemembered |= controllerOf(editor) == controller_;
            if (!holdsRemembered) continue;
            // The node is found by its controller but the field is taken by the remembered scope.
            // If the node no longer has that scope, the search ends and the fallback decides.
            if (const auto it = registration.fields.find(*scope_); it != registration.fields.end())
                return targetOf(registration, *scope_, it->second);
            break;
        }
    }
    // A registration to fall back on: the last with editors and a rectangle,
    // else the last with editors, else the first.
    if (registrations.empty()) return {};
    const NodeEditorRegistration* chosen = nullptr;
    // There is no break, so a later match replaces an earlier one: if nodes "a" and "c" both
    // qualify, "c" is chosen.
    for (const auto& [key, registration] : registrations)
        if (!registration.fields.empty() && (registration.editorRect || registration.lastEditorRect)) chosen = &registration;
    if (!chosen)
        for (const auto& [key, registration] : registrations)
            if (!registration.fields.empty()) chosen = &registration;
    // Reached when no registration has fields; the map is not empty here, so begin() is valid.
    if (!chosen) chosen = &registrations.begin()->second;
    auto target = fallbackTargetOf(*chosen);
    // Remembering the fallback keeps a resolvable choice stable: the next call finds it in the
    // remembered step, even if another node would now rank higher.
    remember(target);
    return target;
}

// Scope and controller must both match, so a second editor of the same scope does not make this
// target active.
bool isOverlayTargetActive(const OverlayToolbarTarget& target, const app::dialogs::ActiveScopeState& active) {
    return active.controller && target.editor && target.scope && active.scope == *target.scope &&
           isOverlayToolbarScope(active.scope) && active.controller.get() == controllerOf(*target.editor);
}

QString focusScopeName(AppFocusScope scope) {
    switch (scope) {
    case AppFocusScope::none: return QStringLiteral("none");
    case AppFocusScope::mindmap: return QStringLiteral("mindmap");
    case AppFocusScope::dialog: return QStringLiteral("dialog");
    case AppFocusScope::titleEditor: return QStringLiteral("titleEditor");
    case AppFocusScope::contentEditor: return QStringLiteral("contentEditor");
    case AppFocusScope::answerEditor: return QStringLiteral("answerEditor");
    case AppFocusScope::sectionEditor: return QStringLiteral("sectionEditor");
    case AppFocusScope::solutionFlowEditor: return QStringLiteral("solutionFlowEditor");
    }
    // Reached only by a value outside the enumerators above.
    return QStringLiteral("none");
}

namespace {
// Needs a target with registration, scope and editor; both callers check that first. The
// controller's address is part of the text, as in "n1:contentEditor:4096", so putting another
// controller in the same field changes the key.
QString keyText(const OverlayToolbarTarget& target) {
    return target.registration->nodeKey + u':' + focusScopeName(*target.scope) + u':' +
           QString::number(reinterpret_cast<quintptr>(controllerOf(*target.editor)));
}
}  // namespace

// Has a value only while the target's editor is the active one, unlike overlayCollapseKey(), which
// ignores the active scope.
std::optional<QString> overlayTargetKey(const OverlayToolbarTarget& target, const app::dialogs::ActiveScopeState& active) {
    if (!target.registration || !isOverlayTargetActive(target, active)) return std::nullopt;
    return keyText(target);
}

std::optional<QString> overlayCollapseKey(const OverlayToolbarTarget& target) {
    if (!target.registration || !target.editor || !target.scope || !isOverlayToolbarScope(*target.scope))
        return std::nullopt;
    return keyText(target);
}

// Copies are collected first and stored after the loop, because storing changes the registry's map
// while the loop would still be walking it.
void syncRegistrationGeometry(NodeEditorRegistry& registry) {
    std::vector<NodeEditorRegistration> updated;
    for (const auto& [key, registration] : registry.registrations()) {
        auto copy = registration;
        // Only a present value is carried over, so when a page drops its rectangle the last one
        // stays for placement to use.
        if (registration.editorRect) copy.lastEditorRect = registration.editorRect;
        if (registration.viewportTop) copy.lastViewportTop = registration.viewportTop;
        if (copy.lastEditorRect != registration.lastEditorRect || copy.lastViewportTop != registration.lastViewportTop)
            updated.push_back(std::move(copy));
    }
    // When nothing differs nobody is told, so a listener that calls this again does not set off
    // another round.
    if (updated.empty()) return;
    // One notification for the whole round.
    for (auto& registration : updated) registry.storeRegistration(std::move(registration));
    registry.notifySafely();
}

}  // namespace content::editor
