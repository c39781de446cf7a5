#pragma once

#include "platform/state/make_family.h"
#include "platform/state/provider.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

namespace app::state {

// What the shell reads of an open node edit session: the id of its edited
// node and the current value of its draft-title notifier (the title being
// edited, as normalised rich-text JSON). The editing session names them in a
// traits type when it declares its providers with the makers below:
//
//     struct NodeEditSessionAccess {
//         using Session = NodeEditSession;
//         static const protocol::Uuid& nodeId(const NodeEditSession& session);
//         static QString draftTitle(const NodeEditSession& session);
//     };
//
// The stack is a list of shared pointers to sessions, the top last; a
// session's identity is its object.
template <class T>
concept NodeEditSessionAccess = requires(const typename T::Session& session) {
    { T::nodeId(session) == T::nodeId(session) } -> std::convertible_to<bool>;
    { T::draftTitle(session) } -> std::convertible_to<QString>;
};

namespace detail {

template <class Element>
QString identityText(const Element& session) {
    return QString::number(reinterpret_cast<std::uintptr_t>(std::to_address(session)), 16);
}

}  // namespace detail

// "sn:" and the draft title of each session of the node, bottom to top,
// joined with ";": it changes whenever that node's sessions or their titles
// change, so a card showing the title being edited is rebuilt. The keys
// below add each session's identity, which the title alone does not tell.
template <NodeEditSessionAccess T, class Stack, class Id>
[[nodiscard]] QString nodeEditSessionSignature(const Stack& sessions, const Id& nodeId) {
    QStringList parts;
    for (const auto& session : sessions)
        if (T::nodeId(*session) == nodeId) parts << QStringLiteral("sn:") + QString(T::draftTitle(*session));
    return parts.join(u';');
}

// "empty", or the stack's length, the top node's signature and the top
// session's identity, joined with ":".
template <NodeEditSessionAccess T, class Stack>
[[nodiscard]] QString topSessionKey(const Stack& sessions) {
    if (sessions.empty()) return QStringLiteral("empty");
    const auto& top = sessions.back();
    return QStringLiteral("%1:%2:%3")
        .arg(qsizetype(sessions.size()))
        .arg(nodeEditSessionSignature<T>(sessions, T::nodeId(*top)), detail::identityText(top));
}

// The index of the session nearest the top whose node is `nodeId`, or -1.
template <NodeEditSessionAccess T, class Stack, class Id>
[[nodiscard]] qsizetype topmostSessionIndex(const Stack& sessions, const Id& nodeId) {
    for (auto i = qsizetype(sessions.size()) - 1; i >= 0; --i)
        if (T::nodeId(*sessions[std::size_t(i)]) == nodeId) return i;
    return -1;
}

// The found session's index, the node's signature and the session's
// identity, joined with ":"; "none:" and the stack's length when the node
// has no open session.
template <NodeEditSessionAccess T, class Stack, class Id>
[[nodiscard]] QString sessionForNodeKey(const Stack& sessions, const Id& nodeId) {
    const auto index = topmostSessionIndex<T>(sessions, nodeId);
    if (index < 0) return QStringLiteral("none:%1").arg(qsizetype(sessions.size()));
    return QStringLiteral("%1:%2:%3")
        .arg(index)
        .arg(nodeEditSessionSignature<T>(sessions, nodeId), detail::identityText(sessions[std::size_t(index)]));
}

// The session on top of the stack, or null. It watches only the selection
// key, so it is rebuilt when the top session or that node's sessions really
// change, not on every change of the stack.
template <NodeEditSessionAccess T, class StackProvider>
[[nodiscard]] auto makeNodeEditSessionProvider(QString name, StackProvider stack) {
    using Stack = std::decay_t<typename StackProvider::Value>;
    using Element = typename Stack::value_type;
    return platform::state::Provider<Element>(
        std::move(name),
        [stack](platform::state::Ref& ref) -> Element {
            (void)ref.watch(stack.select([](const Stack& sessions) { return topSessionKey<T>(sessions); }));
            const Stack sessions = ref.read(stack);
            return sessions.empty() ? Element() : sessions.back();
        },
        platform::state::kAutoDispose);
}

// A family by node id: the session of that node nearest the top, or null.
template <NodeEditSessionAccess T, class Id, class StackProvider>
[[nodiscard]] auto makeSessionForNodeProvider(QString name, StackProvider stack) {
    using Stack = std::decay_t<typename StackProvider::Value>;
    using Element = typename Stack::value_type;
    return platform::state::family<Id>(
        std::move(name),
        [stack](platform::state::Ref& ref, const Id& nodeId) -> Element {
            (void)ref.watch(
                stack.select([nodeId](const Stack& sessions) { return sessionForNodeKey<T>(sessions, nodeId); }));
            const Stack sessions = ref.read(stack);
            const auto index = topmostSessionIndex<T>(sessions, nodeId);
            return index < 0 ? Element() : sessions[std::size_t(index)];
        },
        platform::state::kAutoDispose);
}

}  // namespace app::state
