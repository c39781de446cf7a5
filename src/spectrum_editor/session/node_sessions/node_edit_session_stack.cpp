/*
 * Keeps the open sessions as notifier state that is edited by copying the stack, changing the copy
 * and setting it, so a stack read earlier does not change under its reader. Removals share one
 * helper that also clears the session's open flag, which is how anyone still holding a dropped
 * session learns that it has ended. A second notifier counts pins by anchor, and the stack listens
 * to the total to take or release its keep-alive link. The derived providers at the top are built
 * from the stack provider, so the order of these definitions matters.
 */
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"

#include "spectrum_editor/session/node_sessions/node_session_providers.h"

#include "app/state/provider_catalogue.h"
#include "platform/state/container.h"

#include <algorithm>

namespace editor {

const platform::state::NotifierProvider<NodeEditSessionStackPinRegistryNotifier>
    nodeEditSessionStackPinRegistryProvider{QStringLiteral("nodeEditSessionStackPinRegistryProvider"),
                                            app::state::catalogueOptions("nodeEditSessionStackPinRegistryProvider")};
const platform::state::NotifierProvider<NodeEditSessionStackNotifier> nodeEditSessionStackProvider{
    QStringLiteral("nodeEditSessionStackProvider"), app::state::catalogueOptions("nodeEditSessionStackProvider")};

// In the stack's own file: the derived providers copy the stack provider
// when they are made, so it must exist first.
const platform::state::Provider<NodeEditSessionPtr> nodeEditSessionProvider =
    app::state::makeNodeEditSessionProvider<NodeEditSessionAccess>(QStringLiteral("nodeEditSessionProvider"),
                                                                   nodeEditSessionStackProvider);
const SessionForNodeFamily sessionForNodeProvider =
    app::state::makeSessionForNodeProvider<NodeEditSessionAccess, Uuid>(QStringLiteral("sessionForNodeProvider"),
                                                                        nodeEditSessionStackProvider);

QString toText(NodeEditSessionStackPinAnchor anchor) {
    switch (anchor) {
    case NodeEditSessionStackPinAnchor::authorWorkspace: return QStringLiteral("NodeEditSessionStackPinAnchor.authorWorkspace");
    case NodeEditSessionStackPinAnchor::mindmapEditRoute: return QStringLiteral("NodeEditSessionStackPinAnchor.mindmapEditRoute");
    case NodeEditSessionStackPinAnchor::nodeEditPageScaffold:
        return QStringLiteral("NodeEditSessionStackPinAnchor.nodeEditPageScaffold");
    }
    return {};
}

int NodeEditSessionStackPinRegistry::total() const {
    int sum = 0;
    for (const auto& [anchor, count] : counts) sum += count;
    return sum;
}

NodeEditSessionStackPinRegistry NodeEditSessionStackPinRegistry::pinned(NodeEditSessionStackPinAnchor anchor) const {
    auto next = *this;
    // A missing anchor starts at 0 here, so its first pin makes it 1.
    ++next.counts[anchor];
    return next;
}

NodeEditSessionStackPinRegistry NodeEditSessionStackPinRegistry::unpinned(NodeEditSessionStackPinAnchor anchor) const {
    const auto found = counts.find(anchor);
    if (found == counts.end()) return *this;
    auto next = *this;
    // A count of 2 becomes 1 and stays; a count of 1 becomes 0 and its entry goes. Pinning an
    // anchor and then unpinning it therefore gives a registry equal to the one before.
    if (--next.counts[anchor] <= 0) next.counts.erase(anchor);
    return next;
}

NodeEditSessionStack NodeEditSessionStackNotifier::build() {
    // Each build starts without a link; the listener below then reports the present total at once,
    // so pins placed before this build count too.
    keepAlive_.reset();
    ref().listen(
        nodeEditSessionStackPinRegistryProvider,
        [weak = weak_from_this()](const NodeEditSessionStackPinRegistry& pins) {
            if (const auto self = weak.lock()) static_cast<NodeEditSessionStackNotifier&>(*self).followPins(pins.total());
        },
        /*fireImmediately=*/true);
    return {};
}

void NodeEditSessionStackNotifier::followPins(int total) {
    // The link is taken when the total reaches 1 and is left alone when it goes on to 2. At 0 it
    // is closed and forgotten, so that a later pin takes a new one.
    if (total < 1) {
        if (keepAlive_) keepAlive_->close();
        keepAlive_.reset();
    } else if (!keepAlive_ && isMounted()) {
        keepAlive_ = ref().keepAlive();
    }
}

namespace {

// Takes the matching sessions off and closes them (a copy of a kept session
// shares its flag and stays open): whoever still holds one finds no draft.
template <class Matches>
bool dropSessions(NodeEditSessionStack& sessions, const Matches& matches, const NodeEditSessionPtr& kept = nullptr) {
    const auto before = sessions.size();
    std::erase_if(sessions, [&](const NodeEditSessionPtr& session) {
        if (!matches(*session)) return false;
        // Compares the flag pointers, not the sessions: closing an older copy that shares the flag
        // would also end the session that push is about to add.
        if (!kept || session->open != kept->open) session->close();
        return true;
    });
    return sessions.size() != before;
}

}  // namespace

void NodeEditSessionStackNotifier::push(NodeEditSessionPtr session) {
    auto sessions = state();
    // Pushing B2 for node B on the stack A, B1, C gives A, C, B2, and B1 is closed unless it
    // shares B2's flag. The session is moved only after this call, because both the match and the
    // kept argument still read it.
    dropSessions(sessions, [&](const NodeEditSession& open) { return open.nodeId() == session->nodeId(); }, session);
    sessions.push_back(std::move(session));
    setState(std::move(sessions));
}

void NodeEditSessionStackNotifier::removeForNode(const Uuid& nodeId) {
    auto sessions = state();
    // Without a match the state is not set, so watchers are not told of a removal that changed
    // nothing.
    if (dropSessions(sessions, [&](const NodeEditSession& open) { return open.nodeId() == nodeId; }))
        setState(std::move(sessions));
}

void NodeEditSessionStackNotifier::removeSession(const Uuid& nodeId, qint64 serial) {
    auto sessions = state();
    if (dropSessions(sessions,
                     [&](const NodeEditSession& open) { return open.nodeId() == nodeId && open.serial == serial; }))
        setState(std::move(sessions));
}

void NodeEditSessionStackNotifier::refreshTop() {
    auto sessions = state();
    if (sessions.empty()) return;
    // The copy keeps the serial and shares the seed, title holder and open flag, so only the
    // pointer differs, and closing either one closes both.
    sessions.back() = std::make_shared<const NodeEditSession>(*sessions.back());
    setState(std::move(sessions));
}

void NodeEditSessionStackNotifier::clear() {
    auto sessions = state();
    if (dropSessions(sessions, [](const NodeEditSession&) { return true; })) setState(std::move(sessions));
}

void refreshTopSessionIfAny(platform::state::Container& container) {
    // Asked first, so that a refresh does not read a stack the container does not hold yet.
    if (!container.exists(nodeEditSessionStackProvider)) return;
    container.read(nodeEditSessionStackProvider.notifier())->refreshTop();
}

void removeSessionsOfNode(platform::state::Container& container, const Uuid& nodeId) {
    container.read(nodeEditSessionStackProvider.notifier())->removeForNode(nodeId);
}

}  // namespace editor
