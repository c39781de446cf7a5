#pragma once

#include "spectrum_editor/session/cards/node_card_model.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace editor {

class EditMindmapState;

// A problem- or section-scoped flow reference a card is built for.
struct CardReference {
    models::SolutionFlowScopeKind scopeKind;
    QString scopeRefId;
};

// Problem card models by reference, kept across changes of the spectrum in
// edit: a change of the state, the index or the flows builds again only the
// cards whose own inputs changed (the designated node's record, the node
// holding a content the reference names, a flow under one of its keys); a
// change of the alias map, the open sessions or the call's arguments builds
// every card again. The records are immutable, so the same objects give the
// same answer; an answer never differs from a fresh build.
class NodeCardModelMemo {
public:
    using Card = std::shared_ptr<const NodeCardModel>;

    NodeCardModelMemo();
    ~NodeCardModelMemo();
    NodeCardModelMemo(const NodeCardModelMemo&) = delete;
    NodeCardModelMemo& operator=(const NodeCardModelMemo&) = delete;

    // The cards of the references, in their order, reading the container
    // once; valid until the next call. Asked again for the same references,
    // it touches only the cards that were marked.
    [[nodiscard]] const std::vector<Card>& problemCards(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                 std::shared_ptr<const MindMapIndex> indexFallback,
                                                 platform::state::Container& container,
                                                 const std::vector<CardReference>& references,
                                                 const CardFlowSource* source = nullptr);
    // The same for a list that does not change: given again, it is known
    // without comparing its references.
    using References = std::shared_ptr<const std::vector<CardReference>>;
    [[nodiscard]] const std::vector<Card>& problemCards(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                 std::shared_ptr<const MindMapIndex> indexFallback,
                                                 platform::state::Container& container, References references,
                                                 const CardFlowSource* source = nullptr);
    [[nodiscard]] Card problemCard(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                   std::shared_ptr<const MindMapIndex> indexFallback,
                                   platform::state::Container& container, models::SolutionFlowScopeKind scopeKind,
                                   const QString& scopeRefId, const CardFlowSource* source = nullptr);
    // How many cards were built so far.
    [[nodiscard]] int builds() const { return builds_; }

private:
    struct Inputs;
    struct Entry;
    struct Key {
        int kind;
        QString ref;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        // Not noexcept: the table then keeps each hash, and a lookup never
        // hashes a string again to find where its bucket ends.
        std::size_t operator()(const Key& key) const;
    };

    // Marks the entries whose inputs differ between the last call's inputs
    // and these.
    void invalidate(const Inputs& now);
    void invalidateAll();
    void markNode(const Uuid& nodeId);
    void markContent(const Uuid& contentId);
    void markFlowKey(const QString& key);
    void diffNodes(const std::vector<NodePtr>& before, const std::vector<NodePtr>& after);
    void remember(const Key& key, Entry& entry, const std::vector<Uuid>& contentIds);
    [[nodiscard]] bool sameReferences(const std::vector<CardReference>& references) const;
    const std::vector<Card>& cardsOf(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                     std::shared_ptr<const MindMapIndex> indexFallback,
                                     platform::state::Container& container, const std::vector<CardReference>& references,
                                     References shared, const CardFlowSource* source);
    // Builds the entry again when it is marked or follows a session.
    void refresh(const Key& key, Entry& entry, const std::shared_ptr<const MindMapIndex>& index,
                 const PreviewContentArgs& args, const NodeEditSeed* seed, platform::state::Container& container,
                 const CardFlowSource* source);
    void mark(const Key& key, bool resolve);

    std::unique_ptr<Inputs> last_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    // Which entries read what, for marking them when it changes.
    std::unordered_map<Uuid, std::vector<Key>> byNode_;
    std::unordered_map<Uuid, std::vector<Key>> byContent_;
    std::unordered_map<QString, std::vector<Key>> byFlowKey_;
    // The entries marked since their last build, and those that follow an
    // open session (built on every call).
    std::vector<Key> marked_;
    std::vector<Key> following_;
    // The last call's references and their cards.
    References references_;
    std::vector<Card> cards_;
    // This call's number, the open sessions' nodes and the alias map.
    std::uint64_t call_ = 0;
    std::vector<Uuid> openNodes_;
    std::optional<ProblemIdMapping> aliases_;
    int builds_ = 0;
};

}  // namespace editor
