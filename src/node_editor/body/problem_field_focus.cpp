/*
 * Works out which of the two fields is the toolbar target and emits targetChanged when that answer
 * changes. Focus changes, toolbar presses, popovers and the insert dialog each update part of the
 * state and then run recompute(), the one place that writes target_. Claims go out to two shared
 * places, the container's active scope and the registry found through registry(), and changes
 * there come back through listeners. Deferred callbacks hold a weak pointer to alive_ and give up
 * once the object is gone.
 */
#include "node_editor/body/problem_field_focus.h"

#include "content/editor/editor_overlay_toolbar.h"
#include "content/editor/node_editor_registry.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"


namespace node_editor::body {

using app::dialogs::activeScopeProvider;
using content::editor::NodeEditorRegistry;

ProblemFieldFocus::ProblemFieldFocus(platform::state::Container& container, QWidget* host, QString editorNodeKey,
                                     Field stem, Field answer)
    : QObject(host), container_(container), host_(host), editorNodeKey_(std::move(editorNodeKey)),
      stem_(std::move(stem)), answer_(std::move(answer)) {
    // Held for as long as the editor lives: the scope is kept while watched.
    scopeChanges_ = container_.listen(activeScopeProvider, [this](const auto&) { recompute(); });
    for (const auto scope : {AppFocusScope::contentEditor, AppFocusScope::answerEditor})
        if (auto* editor = fieldOf(scope).editor.data())
            connect(editor, &platform::richtext::RichTextEditor::focusChanged, this,
                    [this, scope](bool focused) { handleFieldFocusChange(focused, scope); });
    recompute();
}

ProblemFieldFocus::~ProblemFieldFocus() {
    *alive_ = false;
    // The cached registry: the editor's parents may be going already.
    if (toolbar_ && registry_ && !registry_->isDisposed()) releasePendingTokens();
}

// Any scope other than answerEditor, none included, gives the stem, so a caller that must tell
// none apart has to check before asking.
const ProblemFieldFocus::Field& ProblemFieldFocus::fieldOf(AppFocusScope scope) const {
    return scope == AppFocusScope::answerEditor ? answer_ : stem_;
}

bool ProblemFieldFocus::hasFocus(AppFocusScope scope) const {
    const auto& editor = fieldOf(scope).editor;
    return editor && editor->hasFocus();
}

NodeEditorRegistry* ProblemFieldFocus::registry() {
    auto* toolbar = host_ ? content::editor::EditorOverlayToolbar::of(host_) : nullptr;
    NodeEditorRegistry* found = toolbar && !toolbar->registry().isDisposed() ? &toolbar->registry() : nullptr;
    // The same address alone is not enough to keep the binding: toolbar_ turns null when its
    // toolbar is destroyed, and a new registry could then sit at the old address. In that case the
    // listener is bound again and the tokens are dropped.
    if (found == registry_ && (found == nullptr || toolbar_)) return found;
    // Another registry (or none): what the old one held for this editor goes with it.
    registryChanges_ = {};
    stemPendingToken_.reset();
    answerPendingToken_.reset();
    registry_ = found;
    toolbar_ = found ? toolbar : nullptr;
    if (found) {
        std::weak_ptr<bool> alive = alive_;
        registryChanges_ = found->addListener([this, alive] {
            if (!alive.expired()) onRegistryChanged();
        });
    }
    return found;
}

AppFocusScope ProblemFieldFocus::activeScope() const { return container_.read(activeScopeProvider).scope; }

void ProblemFieldFocus::setActiveScope(AppFocusScope scope, const Field* field) {
    container_.read(activeScopeProvider.notifier())->setActive(scope, field ? field->controller : nullptr);
}

void ProblemFieldFocus::setActiveEditor(bool active) {
    if (active_ == active) return;
    active_ = active;
    std::weak_ptr<bool> alive = alive_;
    if (!active) {
        // After the frame: the newly active editor may be taking the focus.
        platform::async::addPostFrameCallback([this, alive] {
            // active_ is read again when the frame is over, so an editor switched off and on
            // within one frame keeps its focus.
            if (alive.expired() || active_) return;
            for (const auto scope : {AppFocusScope::contentEditor, AppFocusScope::answerEditor})
                if (hasFocus(scope)) fieldOf(scope).editor->clearFocus();
        });
    }
    recompute();
}

void ProblemFieldFocus::activateEditor(AppFocusScope scope) {
    const int activation = ++activationCounter_;
    // Pinned before anything is announced, so a recompute set off by the scope listener on the way
    // already counts this field as wanted.
    pinned_ = scope;
    auto* registry = this->registry();
    if (registry) registry->requestFocus(scope, editorNodeKey_);
    setActiveScope(scope, &fieldOf(scope));
    if (registry) registry->setFocused(scope, editorNodeKey_);
    recompute();
    std::weak_ptr<bool> alive = alive_;
    platform::async::addPostFrameCallback([this, alive, scope, activation] {
        if (alive.expired()) return;
        if (const auto& editor = fieldOf(scope).editor; editor && !editor->hasFocus()) editor->setFocus();
        pinRelease_ = platform::async::clock().callAfter(kPinLife, [this, alive, scope, activation] {
            // The counter lets a newer press outlive an older timer. Press the stem (activation
            // 1), then the answer 100 ms later (activation 2): the first timer finds the counter
            // at 2 and leaves the answer pinned, and the second one ends the pin.
            if (alive.expired() || activationCounter_ != activation || pinned_ != scope) return;
            pinned_.reset();
            recompute();
        });
    });
}

void ProblemFieldFocus::onToolbarPopoverChanged(bool open, AppFocusScope scope) {
    const bool stem = scope != AppFocusScope::answerEditor;
    (stem ? stemPopoverOpen_ : answerPopoverOpen_) = open;
    auto& token = stem ? stemPendingToken_ : answerPendingToken_;
    if (open) {
        // Activation comes before the token check because its registry() call may drop tokens of a
        // replaced registry; the check then sees the current state. A second open in a row keeps
        // the token it already holds.
        activateEditor(scope);
        if (!token)
            if (auto* registry = this->registry()) token = registry->requestPendingFocus(scope, editorNodeKey_);
    } else {
        const auto held = token;
        token.reset();
        if (held)
            if (auto* registry = this->registry()) registry->clearPendingFocus(*held);
    }
    recompute();
}

void ProblemFieldFocus::setChildInsertDialogOpen(bool open) {
    childInsertDialogOpen_ = open;
    recompute();
}

void ProblemFieldFocus::handleFieldFocusChange(bool focused, AppFocusScope scope) {
    auto* registry = this->registry();
    // An editor that is not active claims nothing, even when its field reports gaining the focus;
    // it just withdraws what still names this scope.
    if (!active_) {
        if (activeScope() == scope) setActiveScope(AppFocusScope::none, nullptr);
        if (registry) registry->clearFocused(editorNodeKey_, scope);
    } else if (focused) {
        setActiveScope(scope, &fieldOf(scope));
        if (registry) registry->setFocused(scope, editorNodeKey_);
    } else if (registry && registry->isTargeted(scope, editorNodeKey_)) {
        // A toolbar or a popover took the focus for the field: it stays the
        // active one until the target lapses.
        setActiveScope(scope, &fieldOf(scope));
        registry->setFocused(scope, editorNodeKey_);
        releaseLater(scope);
    } else {
        // The scope is cleared only while it still names this field's scope. If the other field
        // has claimed it in the meantime, that claim stands.
        if (activeScope() == scope) setActiveScope(AppFocusScope::none, nullptr);
        if (registry) registry->clearFocused(editorNodeKey_, scope);
    }
    recompute();
}

void ProblemFieldFocus::releaseLater(AppFocusScope scope) {
    std::weak_ptr<bool> alive = alive_;
    (scope == AppFocusScope::answerEditor ? answerRelease_ : stemRelease_) =
        platform::async::clock().callAfter(kPinLife, [this, alive, scope] {
            if (!alive.expired()) releaseFieldFocusIfIdle(scope);
        });
}

void ProblemFieldFocus::releaseFieldFocusIfIdle(AppFocusScope scope) {
    // Conditions are checked afresh when the delay ends: a field that got its focus back, or that
    // the registry still targets, keeps its claim.
    if (hasFocus(scope)) return;
    auto* registry = this->registry();
    if (registry && registry->isTargeted(scope, editorNodeKey_)) return;
    const auto state = container_.read(activeScopeProvider);
    // The scope alone is ambiguous, since another problem's editor uses the same two scopes.
    // Comparing the controller as well keeps this late release from clearing a claim made by
    // another editor.
    if (state.scope == scope && state.controller == fieldOf(scope).controller)
        setActiveScope(AppFocusScope::none, nullptr);
    if (registry) registry->clearFocused(editorNodeKey_, scope);
    recompute();
}

void ProblemFieldFocus::onRegistryChanged() {
    // Uses the cached registry instead of registry(), which could replace the very subscription
    // that is calling.
    if (!registry_ || !toolbar_ || registry_->isDisposed()) return;
    for (const auto scope : {AppFocusScope::contentEditor, AppFocusScope::answerEditor})
        if (!hasFocus(scope) && registry_->isTargeted(scope, editorNodeKey_)) releaseLater(scope);
}

void ProblemFieldFocus::releasePendingTokens() {
    if (!registry_ || !toolbar_ || registry_->isDisposed()) return;
    for (auto* token : {&stemPendingToken_, &answerPendingToken_}) {
        if (*token) registry_->clearPendingFocus(**token);
        token->reset();
    }
}

// Both fields can be wanted at once, for example when the stem has the focus while the answer's
// popover is open. The answer then wins if the active scope is answerEditor; otherwise the stem
// does. With one field wanted, that field is the target whatever the active scope says.
void ProblemFieldFocus::recompute() {
    const bool stemWanted = hasFocus(AppFocusScope::contentEditor) || pinned_ == AppFocusScope::contentEditor ||
                            childInsertDialogOpen_ || stemPopoverOpen_;
    const bool answerWanted =
        hasFocus(AppFocusScope::answerEditor) || pinned_ == AppFocusScope::answerEditor || answerPopoverOpen_;
    AppFocusScope next = AppFocusScope::none;
    if (answerWanted && activeScope() == AppFocusScope::answerEditor)
        next = AppFocusScope::answerEditor;
    else if (stemWanted)
        next = AppFocusScope::contentEditor;
    else if (answerWanted)
        next = AppFocusScope::answerEditor;
    // none is not recorded here, so lastTarget() still names a field after the target lapses.
    if (next != AppFocusScope::none) lastTarget_ = next;
    if (next == target_) return;
    target_ = next;
    emit targetChanged();
}

}  // namespace node_editor::body
