#include "content/editor/node_editor_registry.h"

#include "platform/async/frame_scheduler.h"

namespace content::editor {

namespace {
int layoutDepth = 0;
}

bool isRichTextScope(AppFocusScope scope) {
    return scope == AppFocusScope::contentEditor || scope == AppFocusScope::answerEditor ||
           scope == AppFocusScope::sectionEditor || scope == AppFocusScope::solutionFlowEditor;
}

NodeEditorRegistry::LayoutPhase::LayoutPhase() { ++layoutDepth; }
NodeEditorRegistry::LayoutPhase::~LayoutPhase() { --layoutDepth; }
bool NodeEditorRegistry::LayoutPhase::active() { return layoutDepth > 0; }

const NodeEditorRegistration& NodeEditorRegistry::entryFor(const QString& nodeKey) {
    auto [it, inserted] = registrations_.try_emplace(nodeKey);
    if (inserted) it->second.nodeKey = nodeKey;
    return it->second;
}

void NodeEditorRegistry::replaceRegistration(NodeEditorRegistration registration) {
    storeRegistration(std::move(registration));
    notifySafely();
}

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
    if (!entryFor(nodeKey).fields.contains(scope)) return;
    focusedKey_ = nodeKey;
    focusedScope_ = scope;
    notifySafely();
}

void NodeEditorRegistry::clearFocused(const QString& nodeKey, AppFocusScope scope) {
    if (focusedKey_ != nodeKey || focusedScope_ != scope) return;
    focusedKey_.reset();
    focusedScope_.reset();
    notifySafely();
}

std::optional<int> NodeEditorRegistry::requestPendingFocus(AppFocusScope scope, const QString& nodeKey) {
    if (!isRichTextScope(scope)) return std::nullopt;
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

bool NodeEditorRegistry::isTargeted(AppFocusScope scope, const QString& nodeKey) const {
    return (requestedKey_ == nodeKey && requestedScope_ == scope) || (pendingKey_ == nodeKey && pendingScope_ == scope);
}

platform::state::Subscription NodeEditorRegistry::addListener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void NodeEditorRegistry::notifySafely() {
    if (disposed_) return;
    if (!LayoutPhase::active()) {
        listeners_.notify();
        return;
    }
    platform::async::addPostFrameCallback([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock() && !disposed_) listeners_.notify();
    });
}

void NodeEditorRegistry::dispose() {
    disposed_ = true;
    expiries_.clear();
    listeners_.clear();
    alive_.reset();
}

}  // namespace content::editor
