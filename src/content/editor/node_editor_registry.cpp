/*
 * Keeps, for each node key, the geometry and the editors of a page, with three separate marks: the
 * focused editor, a briefly requested one and a pending one held by token. Changes are stored
 * first and then told through notifySafely, which waits for the end of the frame during layout.
 * Scroll changes are thinned by shouldNotify before they reach the listeners. After dispose()
 * nothing is told any more.
 */
#include "content/editor/node_editor_registry.h"

#include "platform/async/frame_scheduler.h"

#include <cmath>

namespace content::editor {

namespace {
// A depth, not a flag, so that nested layout phases end only with the outermost. It is shared by
// all registries and unguarded, so phases belong to one thread.
int layoutDepth = 0;
}

// The gate of the registry: registering, focusing and requesting ignore other scopes.
bool isRichTextScope(AppFocusScope scope) {
    return scope == AppFocusScope::contentEditor || scope == AppFocusScope::answerEditor ||
           scope == AppFocusScope::sectionEditor || scope == AppFocusScope::solutionFlowEditor;
}

NodeEditorRegistry::LayoutPhase::LayoutPhase() { ++layoutDepth; }
NodeEditorRegistry::LayoutPhase::~LayoutPhase() { --layoutDepth; }
bool NodeEditorRegistry::LayoutPhase::active() { return layoutDepth > 0; }

NodeEditorRegistration NodeEditorRegistration::copyWith(const NodeEditorRegistrationChanges& changes) const {
    auto copy = *this;
    // An unset change means keep the old value, so an unset rectangle cannot erase one; that takes
    // clearEditorRect, which is applied last and wins over a given rectangle.
    if (changes.embedded) copy.embedded = *changes.embedded;
    if (changes.viewportTop) copy.viewportTop = changes.viewportTop;
    if (changes.editorRect) copy.editorRect = changes.editorRect;
    if (changes.scrollOffset) copy.scrollOffset = changes.scrollOffset;
    if (changes.fields) copy.fields = *changes.fields;
    if (changes.clearEditorRect) copy.editorRect.reset();
    return copy;
}

ViewportNotice shouldNotify(const ViewportChange& change) {
    // updateViewport has already returned when nothing differs, so an equal offset means the
    // rectangle or the top moved. That is told without a record, and so does not delay the next
    // scroll notice.
    if (change.offsetBefore == change.offsetAfter) return ViewportNotice::notify;
    if (change.rectOrTopChanged || !change.offsetBefore || !change.offsetAfter) return ViewportNotice::notifyAndRecord;
    // Pure scrolling is told only from one unit upwards and not within the interval since the last
    // recorded notice: 100.0 to 100.6 is silent, 100 to 130 is told if the interval has passed.
    if (std::abs(*change.offsetAfter - *change.offsetBefore) < 1.0) return ViewportNotice::silent;
    if (change.lastNotified && change.now - *change.lastNotified < NodeEditorRegistry::kScrollNoticeInterval)
        return ViewportNotice::silent;
    return ViewportNotice::notifyAndRecord;
}

// The pointer leads into the registry's own storage; do not keep it past unregisterPage for that
// key.
const NodeEditorRegistration* NodeEditorRegistry::registrationOf(const QString& nodeKey) const {
    const auto it = registrations_.find(nodeKey);
    return it == registrations_.end() ? nullptr : &it->second;
}

void NodeEditorRegistry::registerPage(bool embedded, const QString& nodeKey) {
    const auto it = registrations_.find(nodeKey);
    // An entry may already exist because an editor or a viewport arrived first; then only the
    // embedded flag is changed and its fields and geometry stay.
    if (it != registrations_.end() && it->second.embedded == embedded) return;
    if (it == registrations_.end())
        registrations_[nodeKey] = NodeEditorRegistration{.nodeKey = nodeKey, .embedded = embedded};
    else
        it->second = it->second.copyWith({.embedded = embedded});
    notifySafely();
}

void NodeEditorRegistry::unregisterPage(const QString& nodeKey) {
    if (registrations_.erase(nodeKey) == 0) return;
    lastNotified_.erase(nodeKey);
    if (requestedKey_ == nodeKey) {
        requestedKey_.reset();
        requestedScope_.reset();
        // Advancing the serial turns the expiry still scheduled for this page's request into a
        // no-op.
        ++requestSerial_;
    }
    if (pendingKey_ == nodeKey) {
        pendingKey_.reset();
        pendingScope_.reset();
        // A token handed out for this page no longer matches: if it was 3, the counter is now 4
        // and clearPendingFocus(3) does nothing.
        ++pendingToken_;
    }
    if (focusedKey_ == nodeKey) {
        focusedKey_.reset();
        focusedScope_.reset();
    }
    notifySafely();
}

void NodeEditorRegistry::updateViewport(std::optional<QRect> editorRect, std::optional<double> scrollOffset,
                                        const QString& nodeKey, std::optional<double> viewportTop) {
    const auto& current = entryFor(nodeKey);
    // A missing top or offset keeps the stored one, whereas a missing rectangle clears it.
    const auto top = viewportTop ? viewportTop : current.viewportTop;
    const auto offset = scrollOffset ? scrollOffset : current.scrollOffset;
    if (current.editorRect == editorRect && current.viewportTop == top && current.scrollOffset == offset) return;
    const ViewportChange change{.rectOrTopChanged = current.editorRect != editorRect || current.viewportTop != top,
                                .offsetBefore = current.scrollOffset,
                                .offsetAfter = offset,
                                .lastNotified = lastNotified_.contains(nodeKey)
                                                    ? std::optional(lastNotified_.at(nodeKey))
                                                    : std::nullopt,
                                .now = platform::async::clock().now()};
    // Built in full before the store, since current refers to the entry about to be overwritten.
    auto next = current.copyWith({.viewportTop = top, .editorRect = editorRect, .scrollOffset = offset,
                                  .clearEditorRect = !editorRect});
    registrations_[nodeKey] = std::move(next);
    const auto notice = shouldNotify(change);
    // The new geometry is stored by now, so a silent change is still seen by whoever reads the
    // entry next.
    if (notice == ViewportNotice::silent) return;
    if (notice == ViewportNotice::notifyAndRecord) lastNotified_[nodeKey] = change.now;
    notifySafely();
}

// Creates an empty entry for an unknown key, which lets editors and viewports come before
// registerPage.
const NodeEditorRegistration& NodeEditorRegistry::entryFor(const QString& nodeKey) {
    auto [it, inserted] = registrations_.try_emplace(nodeKey);
    if (inserted) it->second.nodeKey = nodeKey;
    return it->second;
}

void NodeEditorRegistry::replaceRegistration(NodeEditorRegistration registration) {
    storeRegistration(std::move(registration));
    notifySafely();
}

// Stores without notifying; replaceRegistration adds the notice.
void NodeEditorRegistry::storeRegistration(NodeEditorRegistration registration) {
    const QString key = registration.nodeKey;
    registrations_[key] = std::move(registration);
}

void NodeEditorRegistry::registerEditor(const RichFieldActions& actions, AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return;
    NodeEditorRegistration copy = entryFor(nodeKey);
    copy.fields[scope] = actions;
    registrations_[nodeKey] = std::move(copy);
    notifySafely();
}

// The page's entry stays even without fields. Only the focus mark is dropped: requested and
// pending marks remain, so an editor registered again under the same key and scope is still
// targeted.
void NodeEditorRegistry::unregisterEditor(AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return;
    const auto it = registrations_.find(nodeKey);
    if (it == registrations_.end() || !it->second.fields.contains(scope)) return;
    NodeEditorRegistration copy = it->second;
    copy.fields.erase(scope);
    it->second = std::move(copy);
    if (focusedKey_ == nodeKey && focusedScope_ == scope) {
        focusedKey_.reset();
        focusedScope_.reset();
    }
    notifySafely();
}

void NodeEditorRegistry::setFocused(AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return;
    // Focus is recorded only for a field that is registered, so registerEditor has to come first.
    if (!entryFor(nodeKey).fields.contains(scope)) return;
    focusedKey_ = nodeKey;
    focusedScope_ = scope;
    notifySafely();
}

void NodeEditorRegistry::clearFocused(const QString& nodeKey, AppFocusScope scope) {
    // An editor that loses focus late cannot erase the mark of the one that has taken it since.
    if (focusedKey_ != nodeKey || focusedScope_ != scope) return;
    focusedKey_.reset();
    focusedScope_.reset();
    notifySafely();
}

std::optional<int> NodeEditorRegistry::requestPendingFocus(AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return std::nullopt;
    // A new request replaces the pending target and outdates the earlier token, so the earlier
    // holder's release cannot clear it.
    ++pendingToken_;
    pendingKey_ = nodeKey;
    pendingScope_ = scope;
    notifySafely();
    return pendingToken_;
}

void NodeEditorRegistry::clearPendingFocus(int token) {
    if (token != pendingToken_) return;
    pendingKey_.reset();
    pendingScope_.reset();
    notifySafely();
}

void NodeEditorRegistry::requestFocus(AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return;
    requestedKey_ = nodeKey;
    requestedScope_ = scope;
    // Each request has its own serial and timer. After requests 1 and 2, the first timer finds
    // serial 2 and leaves the target alone; only the second clears it.
    const int serial = ++requestSerial_;
    notifySafely();
    expiries_[serial] = platform::async::clock().callAfter(kRequestedFocusLife, [this, serial] {
        // Only the latest request expires its own target.
        expiries_.erase(serial);
        if (disposed_ || requestSerial_ != serial) return;
        requestedKey_.reset();
        requestedScope_.reset();
        notifySafely();
    });
}

// Compares key and scope alone, so an editor can be targeted before it is registered.
bool NodeEditorRegistry::isTargeted(AppFocusScope scope, const QString& nodeKey) const {
    return (requestedKey_ == nodeKey && requestedScope_ == scope) || (pendingKey_ == nodeKey && pendingScope_ == scope);
}

platform::state::Subscription NodeEditorRegistry::addListener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void NodeEditorRegistry::notifySafely() {
    if (disposed_) return;
    // Listeners may rebuild widgets, so during a layout phase they are called after the frame
    // instead of in the middle of it.
    if (!LayoutPhase::active()) {
        listeners_.notify();
        return;
    }
    platform::async::addPostFrameCallback([this, alive = std::weak_ptr<bool>(alive_)] {
        // The weak pointer is tested first: if the registry has been destroyed, disposed_ must not
        // be read.
        if (alive.lock() && !disposed_) listeners_.notify();
    });
}

void NodeEditorRegistry::dispose() {
    // Set first, so that any call arriving from here on changes data without telling anyone.
    // Resetting alive_ also disarms the frame callbacks already queued.
    disposed_ = true;
    expiries_.clear();
    listeners_.clear();
    alive_.reset();
}

}  // namespace content::editor
