#pragma once

#include "platform/state/provider.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"

#include <QString>

#include <utility>
#include <vector>

namespace app::state {

// What the staging library's node list needs of its two sources: the board's
// ordered node ids, and a lookup of a node by id in the spectrum in edit.
// The editing session names them when it declares its provider:
//
//     struct PasteBoardAccess {
//         using Board = PasteBoardState;
//         using Spectrum = EditMindmapState;
//         using Node = std::shared_ptr<const ServerNode>;
//         static const std::vector<protocol::Uuid>& nodeIds(const PasteBoardState& board);
//         static const Node* findNode(const EditMindmapState& spectrum, const protocol::Uuid& id);
//     };
template <class T>
concept PasteBoardAccess = requires(const typename T::Board& board, const typename T::Spectrum& spectrum) {
    typename T::Node;
    { T::findNode(spectrum, *std::begin(T::nodeIds(board))) } -> std::convertible_to<const typename T::Node*>;
};

// The spectrum's nodes for the ids, in the ids' order; ids that the spectrum
// lacks are skipped.
template <PasteBoardAccess T, class Ids>
[[nodiscard]] std::vector<typename T::Node> nodesOfIds(const typename T::Spectrum& spectrum, const Ids& ids) {
    std::vector<typename T::Node> nodes;
    for (const auto& id : ids)
        if (const auto* node = T::findNode(spectrum, id)) nodes.push_back(*node);
    return nodes;
}

// The staging library's nodes as nodes of the spectrum in edit. It fails
// while the spectrum is still loading (the value is not there yet) and with
// the load's error when the load failed.
template <PasteBoardAccess T, class BoardProvider, class SpectrumProvider>
[[nodiscard]] auto makePasteBoardNodesProvider(QString name, BoardProvider board, SpectrumProvider spectrum) {
    return platform::state::Provider<std::vector<typename T::Node>>(
        std::move(name),
        [board, spectrum](platform::state::Ref& ref) {
            const auto ids = ref.watch(board);
            const auto edit = ref.watch(spectrum);
            return nodesOfIds<T>(edit.value(), T::nodeIds(ids));
        },
        platform::state::kAutoDispose);
}

}  // namespace app::state
