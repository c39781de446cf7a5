/*
 * Keeps built card models between calls and builds again just those that may have changed. Each
 * call gathers its inputs, compares them with the previous call's, and either clears everything or
 * marks single entries through reverse maps from node id, content id and flow key to card. It then
 * stores the new inputs and refreshes the marked cards, or walks the whole list when the
 * references differ. Comparison goes by object address, which works because the stored inputs keep
 * the previous snapshot and node list alive. The steps depend on order: invalidation needs the old
 * inputs, refreshing the new ones.
 */
#include "spectrum_editor/session/cards/node_card_model_memo.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/helpers/ref_target_node.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QHash>

#include <algorithm>

namespace editor {

namespace {

using models::SolutionFlowScopeKind;

// The items of `after` that are not those of `before` and the other way
// round, by identity; `reordered` when the items both hold are not in the
// same order. Lists of one length are compared place by place, so an item
// replaced in place is a removal and an addition at the same index.
template <class T>
struct ListChange {
    std::vector<T> removed;
    std::vector<T> added;
    // While true, `removed[i]` and `added[i]` come from the same index of the two lists, so
    // callers may pair them. Once false, the two vectors may differ in length and must not be
    // indexed together.
    bool samePlaces = true;
    bool reordered = false;
};

// With equal lengths, [A, B, C] to [A, B2, C] gives removed {B} and added {B2}. Two swapped items
// show up as changes at both of their places, so `reordered` stays false there; it is set only for
// lists of different lengths.
template <class T>
ListChange<T> changeBetween(const std::vector<T>& before, const std::vector<T>& after) {
    ListChange<T> change;
    if (&before == &after) return change;
    if (before.size() == after.size()) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) {
                change.removed.push_back(before[i]);
                change.added.push_back(after[i]);
            }
        return change;
    }
    change.samePlaces = false;
    std::unordered_set<const void*> was;
    std::unordered_set<const void*> is;
    was.reserve(before.size());
    is.reserve(after.size());
    for (const auto& item : before) was.insert(item.get());
    for (const auto& item : after) is.insert(item.get());
    for (const auto& item : before)
        if (!is.contains(item.get())) change.removed.push_back(item);
    for (const auto& item : after)
        if (!was.contains(item.get())) change.added.push_back(item);
    auto next = [](const std::vector<T>& list, std::size_t at, const std::unordered_set<const void*>& kept) {
        while (at < list.size() && !kept.contains(list[at].get())) ++at;
        return at;
    };
    // Steps through the items both lists hold, side by side. [A, B, C] to [A, C] pairs A with A
    // and C with C, so nothing is reordered; [A, B, C] to [C, A] meets A against C at once and
    // stops.
    std::size_t a = next(before, 0, is);
    std::size_t b = next(after, 0, was);
    while (a < before.size() && b < after.size()) {
        if (before[a] != after[b]) {
            change.reordered = true;
            break;
        }
        a = next(before, a + 1, is);
        b = next(after, b + 1, was);
    }
    return change;
}

// The content ids the index maps to the node (as `nodeIdForContent` reads
// them).
std::vector<Uuid> contentIdsOf(const models::ServerNode& node) {
    std::vector<Uuid> ids;
    for (const auto& problem : node.problems()) {
        std::optional<Uuid> id = problem->contentId();
        if (!id && problem->content()) id = problem->content()->id();
        if (id) ids.push_back(*id);
    }
    return ids;
}

// Built on first use and kept, so a call without an index can still resolve its references through
// the same lookup.
const MindMapIndex& emptyIndex() {
    static const auto empty = MindMapIndex::build(NodeList(), {}, false);
    return empty;
}

// The disposed check comes before the read. An empty result makes the call count as not loaded,
// with a null snapshot.
std::optional<EditMindmapState> loadedState(platform::state::Container& container) {
    if (container.isDisposed()) return std::nullopt;
    return container.read(editMindmapProvider.notifier())->currentState();
}

void addOnce(std::vector<Uuid>& ids, const Uuid& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

// What every card of a call reads besides its reference.
struct NodeCardModelMemo::Inputs {
    // Held only during the call: the memo keeps no index alive, so the one
    // an edit replaced is freed with its state, not in the next call.
    std::shared_ptr<const MindMapIndex> index;
    bool hasIndex = false;
    // Together these tell whether the index is still the one last seen. The address alone is not
    // enough: once an index is freed, a new one could stand at the same address, so a match counts
    // only while the weak pointer has not expired.
    std::weak_ptr<const MindMapIndex> indexSeen;
    const MindMapIndex* indexId = nullptr;
    // Its nodes (the snapshot's list, which the history keeps).
    std::shared_ptr<const std::vector<NodePtr>> indexNodes;
    bool loaded = false;
    SnapshotPtr snapshot;
    app::state::ProblemIdMapping aliases;
    NodeEditSessionStack sessions;
    NodePtr argsNode;
    bool previewOnly = false;
    // Kept only to be compared by address, never read through after its call. The flows and links
    // below are copies, so a change of them under the same address is noticed too.
    const NodeEditSeed* seed = nullptr;
    std::vector<FlowPtr> seedFlows;
    std::vector<Uuid> seedLinks;
    bool hasSource = false;
    bool sourceLocal = false;
    std::vector<FlowPtr> sourceFlows;

    // The same for every card: what a change of builds every card again.
    [[nodiscard]] bool sameCallAs(const Inputs& o) const {
        // The index and the snapshot themselves are left out, since `invalidate` compares their
        // contents to mark single cards. Whether there is one at all does count: an index or a
        // state that appears or goes away clears everything.
        return hasIndex == o.hasIndex && loaded == o.loaded && aliases == o.aliases &&
               sessions == o.sessions && argsNode == o.argsNode && previewOnly == o.previewOnly && seed == o.seed &&
               seedFlows == o.seedFlows && seedLinks == o.seedLinks && hasSource == o.hasSource &&
               sourceLocal == o.sourceLocal && sourceFlows == o.sourceFlows;
    }
};

struct NodeCardModelMemo::Entry {
    Card model;
    std::optional<Uuid> designated;
    // Built again at the next ask; `resolve`: its designated node too.
    bool stale = true;
    bool resolve = true;
    // Its card shows an open session or the node of one.
    bool follows = false;
    // The number of the call that last built the entry. `call_` is raised before any refresh, so
    // the initial 0 matches no call.
    std::uint64_t call = 0;
    // The node ids read by the last build, kept so that a rebuild registers only the new ones in
    // `byNode_`.
    std::vector<Uuid> nodes;
    // Its places in the last call's references.
    std::vector<std::size_t> places;
};

std::size_t NodeCardModelMemo::KeyHash::operator()(const Key& key) const {
    return qHash(key.ref) ^ static_cast<std::size_t>(key.kind);
}

NodeCardModelMemo::NodeCardModelMemo() = default;
NodeCardModelMemo::~NodeCardModelMemo() = default;

// Dropping the references matters as much as dropping the entries: without them `sameReferences`
// fails, and the call goes through the full list instead of looking for marked entries that no
// longer exist.
void NodeCardModelMemo::invalidateAll() {
    entries_.clear();
    byNode_.clear();
    byContent_.clear();
    byFlowKey_.clear();
    marked_.clear();
    following_.clear();
    references_.reset();
    cards_.clear();
}

void NodeCardModelMemo::mark(const Key& key, bool resolve) {
    const auto at = entries_.find(key);
    if (at == entries_.end()) return;
    // An entry already stale is not listed a second time, so many changes to one card still leave
    // a single key.
    if (!at->second.stale) marked_.push_back(key);
    at->second.stale = true;
    // A pending resolve survives later marks: a content mark followed by a node mark must still
    // look up the designated node again.
    at->second.resolve = at->second.resolve || resolve;
}

void NodeCardModelMemo::markNode(const Uuid& nodeId) {
    if (const auto at = byNode_.find(nodeId); at != byNode_.end())
        for (const auto& key : at->second) mark(key, false);
}

void NodeCardModelMemo::markContent(const Uuid& contentId) {
    if (const auto at = byContent_.find(contentId); at != byContent_.end())
        for (const auto& key : at->second) mark(key, true);
}

void NodeCardModelMemo::markFlowKey(const QString& key) {
    if (const auto at = byFlowKey_.find(key); at != byFlowKey_.end())
        for (const auto& entryKey : at->second) mark(entryKey, false);
}

// A node whose record changed reads again the cards it designates; the
// contents it gained or lost (all of them when it moved) resolve again the
// cards naming them, since the node holding a content may have changed.
void NodeCardModelMemo::diffNodes(const std::vector<NodePtr>& before, const std::vector<NodePtr>& after) {
    const auto change = changeBetween(before, after);
    if (change.reordered) {
        invalidateAll();
        return;
    }
    // When the same node id stands at the same place, only the difference of its contents counts.
    // A node going from contents {p, q} to {q, r} marks its own cards and resolves those naming p
    // or r, but not those naming only q.
    for (std::size_t i = 0; i < change.added.size(); ++i) {
        const auto& now = *change.added[i];
        markNode(now.id());
        const auto* was = change.samePlaces && change.removed[i]->id() == now.id() ? change.removed[i].get() : nullptr;
        const auto gained = contentIdsOf(now);
        const auto held = was ? contentIdsOf(*was) : std::vector<Uuid>{};
        for (const auto& id : gained)
            if (std::find(held.begin(), held.end(), id) == held.end()) markContent(id);
        for (const auto& id : held)
            if (std::find(gained.begin(), gained.end(), id) == gained.end()) markContent(id);
    }
    for (std::size_t i = 0; i < change.removed.size(); ++i) {
        const auto& old = *change.removed[i];
        // A node replaced in place was handled by the loop above. `samePlaces` has to be tested
        // first, because otherwise `added` may have no item at this index.
        if (change.samePlaces && change.added[i]->id() == old.id()) continue;
        markNode(old.id());
        for (const auto& id : contentIdsOf(old)) markContent(id);
    }
}

void NodeCardModelMemo::invalidate(const Inputs& now) {
    // On the first call there is nothing to compare with, and new entries start out stale anyway.
    if (!last_) return;
    const Inputs& was = *last_;
    if (!was.sameCallAs(now)) {
        invalidateAll();
        return;
    }
    const bool sameIndex = !was.indexSeen.expired() && was.indexId == now.indexId;
    // `sameCallAs` has already established that both calls have an index or neither has, so the
    // old node list is there whenever the new one is. Should this clear everything, the marking
    // below simply finds no entries.
    if (now.hasIndex && !sameIndex) diffNodes(*was.indexNodes, *now.indexNodes);
    if (was.snapshot == now.snapshot || !was.snapshot || !now.snapshot) return;
    // A node the index lacks is looked up in the state.
    const auto& wasNodes = was.snapshot->nodes().vector();
    const auto& nowNodes = now.snapshot->nodes().vector();
    // True when both indexes were built over the very lists the snapshots hold. The comparison
    // above then covers the state's nodes, and a second one would find nothing more.
    const bool indexHoldsThem = now.hasIndex && was.indexNodes.get() == &wasNodes && now.indexNodes.get() == &nowNodes;
    if (!indexHoldsThem) diffNodes(wasNodes, nowNodes);
    const auto flows = changeBetween(was.snapshot->solutionFlows().vector(), now.snapshot->solutionFlows().vector());
    if (flows.reordered) {
        invalidateAll();
        return;
    }
    // Both sides are marked because a flow may change its key: one moving from key a to key b
    // alters the cards under a and those under b.
    for (const auto& flow : flows.removed) markFlowKey(flowKey(*flow));
    for (const auto& flow : flows.added) markFlowKey(flowKey(*flow));
}

void NodeCardModelMemo::remember(const Key& key, Entry& entry, const std::vector<Uuid>& contentIds) {
    std::vector<Uuid> nodes;
    if (entry.designated) addOnce(nodes, *entry.designated);
    if (entry.model->node) addOnce(nodes, entry.model->node->id());
    if (entry.model->session) addOnce(nodes, entry.model->session->nodeId());
    // Ids read before but no longer read keep their registration in `byNode_`. A later change
    // there may cause a needless build, but no missed one.
    for (const auto& id : nodes)
        if (std::find(entry.nodes.begin(), entry.nodes.end(), id) == entry.nodes.end()) byNode_[id].push_back(key);
    entry.nodes = std::move(nodes);
    for (const auto& id : contentIds) byContent_[id].push_back(key);
}

bool NodeCardModelMemo::sameReferences(const std::vector<CardReference>& references) const {
    if (!references_ || references.size() != references_->size() || cards_.size() != references.size()) return false;
    // The kept pointer holds that list alive, so another list cannot have taken its address.
    if (&references == references_.get()) return true;
    for (std::size_t i = 0; i < references.size(); ++i) {
        const auto& a = references[i];
        const auto& b = (*references_)[i];
        if (a.scopeKind != b.scopeKind) return false;
        // Mostly the caller's own strings again, shared with the copies kept.
        if (a.scopeRefId.constData() == b.scopeRefId.constData() && a.scopeRefId.size() == b.scopeRefId.size())
            continue;
        if (a.scopeRefId != b.scopeRefId) return false;
    }
    return true;
}

void NodeCardModelMemo::refresh(const Key& key, Entry& entry, const std::shared_ptr<const MindMapIndex>& index,
                                const PreviewContentArgs& args, const NodeEditSeed* seed,
                                platform::state::Container& container, const CardFlowSource* source) {
    // The call number lets a key that is both marked and following, or named twice in the list, be
    // built only once per call.
    if (entry.call == call_ || (entry.model && !entry.stale && !entry.follows)) return;
    entry.call = call_;
    const Inputs& in = *last_;
    // Made by the first build of a call, so a call that builds nothing does without it.
    if (!aliases_) aliases_.emplace(in.aliases);
    const auto kind = static_cast<SolutionFlowScopeKind>(key.kind);
    std::vector<Uuid> contentIds;
    if (entry.resolve || !entry.model) {
        entry.designated = designatedNodeOfReference(index ? *index : emptyIndex(), in.aliases, kind, key.ref);
        if (kind == SolutionFlowScopeKind::problem) contentIds = refTargetContentIds(*aliases_, key.ref);
        // Registered only at the first build: the keys follow from the alias map, the kind and the
        // reference, and a changed alias map drops the entry altogether.
        if (!entry.model)
            for (const auto& flow : cardFlowKeys(*aliases_, kind, key.ref)) byFlowKey_[flow].push_back(key);
    }
    // A rebuild makes a new object instead of altering the old one, so a card a caller still holds
    // stays as it was.
    entry.model = std::make_shared<const NodeCardModel>(
        buildProblemNodeCardModelFor(args, seed, index, container, kind, key.ref, entry.designated, source));
    ++builds_;
    remember(key, entry, contentIds);
    entry.stale = entry.resolve = false;
    // Its draft and pending links change without a new stack.
    const auto& node = entry.model->node;
    entry.follows = entry.model->session ||
                    (node && std::find(openNodes_.begin(), openNodes_.end(), node->id()) != openNodes_.end());
    if (entry.follows) following_.push_back(key);
}

const std::vector<NodeCardModelMemo::Card>& NodeCardModelMemo::problemCards(
    const PreviewContentArgs& args, const NodeEditSeed* seed, std::shared_ptr<const MindMapIndex> indexFallback,
    platform::state::Container& container, const std::vector<CardReference>& references,
    const CardFlowSource* source) {
    return cardsOf(args, seed, std::move(indexFallback), container, references, nullptr, source);
}

const std::vector<NodeCardModelMemo::Card>& NodeCardModelMemo::problemCards(
    const PreviewContentArgs& args, const NodeEditSeed* seed, std::shared_ptr<const MindMapIndex> indexFallback,
    platform::state::Container& container, References references, const CardFlowSource* source) {
    // The list is bound before the pointer is moved, as the order in which arguments are evaluated
    // is not fixed. The pointer must not be null.
    const auto& list = *references;
    return cardsOf(args, seed, std::move(indexFallback), container, list, std::move(references), source);
}

const std::vector<NodeCardModelMemo::Card>& NodeCardModelMemo::cardsOf(
    const PreviewContentArgs& args, const NodeEditSeed* seed, std::shared_ptr<const MindMapIndex> indexFallback,
    platform::state::Container& container, const std::vector<CardReference>& references, References shared,
    const CardFlowSource* source) {
    const auto state = loadedState(container);
    auto now = std::make_unique<Inputs>(Inputs{
        .index = args.index ? args.index : std::move(indexFallback),
        .loaded = state.has_value(),
        .snapshot = state ? state->snapshotPtr() : nullptr,
        .aliases = container.isDisposed() ? app::state::ProblemIdMapping{}
                                          : container.read(app::state::problemIdMappingProvider),
        .sessions = !container.isDisposed() && container.exists(nodeEditSessionStackProvider)
                        ? container.read(nodeEditSessionStackProvider)
                        : NodeEditSessionStack{},
        .argsNode = args.node,
        .previewOnly = args.previewOnly,
        .seed = seed,
        .seedFlows = seed ? seed->solutionFlows : std::vector<FlowPtr>{},
        .seedLinks = seed ? seed->pendingChildLinks : std::vector<Uuid>{},
        .hasSource = source != nullptr,
        .sourceLocal = source && source->local,
        .sourceFlows = source ? source->flows : std::vector<FlowPtr>{}});
    if (now->index) {
        now->hasIndex = true;
        now->indexSeen = now->index;
        now->indexId = now->index.get();
        now->indexNodes = now->index->nodes().owner();
    }
    // Has to run before `last_` is replaced, since it compares the two; `refresh` later reads
    // `last_` as the inputs of this call.
    invalidate(*now);
    last_ = std::move(now);
    // The local copy keeps the index alive until the call returns, while the stored inputs let go
    // of it.
    const auto index = last_->index;
    last_->index.reset();
    ++call_;
    aliases_.reset();
    openNodes_.clear();
    for (const auto& session : last_->sessions) openNodes_.push_back(session->nodeId());

    if (sameReferences(references)) {
        if (shared) references_ = std::move(shared);
        // Only what was marked, or follows a session, can have changed.
        auto keys = std::move(marked_);
        // A vector that was moved from has no specified content, so it is emptied explicitly.
        marked_.clear();
        keys.insert(keys.end(), following_.begin(), following_.end());
        following_.clear();
        for (const auto& key : keys) {
            const auto at = entries_.find(key);
            // A marked entry the current list does not show stays stale and is built when a later
            // list names it.
            if (at == entries_.end() || at->second.places.empty()) continue;
            refresh(key, at->second, index, args, seed, container, source);
            for (const auto place : at->second.places) cards_[place] = at->second.model;
        }
        return cards_;
    }
    // Places are indexes into the previous list and would write to the wrong cards. The marks can
    // be dropped as well, since the entries keep their stale flags and every reference is
    // refreshed below.
    for (auto& [key, entry] : entries_) entry.places.clear();
    marked_.clear();
    following_.clear();
    references_ = shared ? std::move(shared) : std::make_shared<const std::vector<CardReference>>(references);
    cards_.assign(references.size(), nullptr);
    // For the references [p, s, p], p is built at most once and gets the places 0 and 2. Entries
    // the new list leaves out remain, ready for reuse by a later one.
    for (std::size_t i = 0; i < references.size(); ++i) {
        Key key{static_cast<int>(references[i].scopeKind), references[i].scopeRefId};
        auto& entry = entries_.try_emplace(key).first->second;
        refresh(key, entry, index, args, seed, container, source);
        entry.places.push_back(i);
        cards_[i] = entry.model;
    }
    return cards_;
}

NodeCardModelMemo::Card NodeCardModelMemo::problemCard(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                       std::shared_ptr<const MindMapIndex> indexFallback,
                                                       platform::state::Container& container,
                                                       SolutionFlowScopeKind scopeKind, const QString& scopeRefId,
                                                       const CardFlowSource* source) {
    // The single reference becomes the remembered list, so the next call with a longer list walks
    // it in full, though cards that are still fresh are reused.
    return problemCards(args, seed, std::move(indexFallback), container, {{scopeKind, scopeRefId}}, source).front();
}

}  // namespace editor
