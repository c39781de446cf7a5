/*
 * Keeps one entry per visited node in a plain vector and finds it by a linear search on the node
 * id. A counter shared by all entries stamps each use, and the size policy drops the entries with
 * the lowest stamps first. Dropped and replaced entries are reported through `onEvict`, while
 * emptying the pool reports nothing. The binding check at the end keeps no state: it only compares
 * two versions.
 */
#include "node_editor/panel/node_editor_session_pool.h"

#include <algorithm>

namespace node_editor {

// With version 7 the key ends in "-7"; while unbound it ends in "--1", the separator followed by
// the minus sign.
QString nodeEditorViewKey(const Uuid& nodeId, std::int64_t bindingVersion) {
    return QStringLiteral("editor-session-") + nodeId.toString() + QLatin1Char('-') + QString::number(bindingVersion);
}

const NodeEditorSessionEntry* NodeEditorSessionPool::find(const Uuid& nodeId) const {
    const auto it = std::ranges::find(entries_, nodeId, &NodeEditorSessionEntry::nodeId);
    return it == entries_.end() ? nullptr : &*it;
}

NodeEditorSessionEntry* NodeEditorSessionPool::findMutable(const Uuid& nodeId) {
    // Casting const away is sound here because this method is itself non-const and the vector
    // holds non-const entries.
    return const_cast<NodeEditorSessionEntry*>(std::as_const(*this).find(nodeId));
}

// The returned reference points into the vector, so it holds only until entries are next added or
// removed.
const NodeEditorSessionEntry& NodeEditorSessionPool::ensureEntry(const editor::PreviewContentArgs& args,
                                                                 std::int64_t bindingVersion, bool keepArgs,
                                                                 const Uuid& nodeId) {
    auto* existing = findMutable(nodeId);
    if (existing && existing->bindingVersion == bindingVersion) {
        // `keepArgs` matters only for an entry of the same binding; a new or replaced entry takes
        // the given arguments in any case.
        if (!keepArgs) existing->previewArgs = args;
        existing->lastUse = ++useCounter_;
        return *existing;
    }
    NodeEditorSessionEntry fresh{.nodeId = nodeId,
                                 .previewArgs = args,
                                 .bindingVersion = bindingVersion,
                                 .viewKey = nodeEditorViewKey(nodeId, bindingVersion),
                                 .lastUse = ++useCounter_};
    if (existing) {
        // A stale binding: replaced in its place.
        *existing = std::move(fresh);
        // The callback runs after the replacement, so a lookup from inside it finds the new entry.
        // It may add entries and so move the vector's storage, hence the second lookup below; it
        // must leave this node's entry in the pool.
        if (onEvict) onEvict(nodeId);
        return *findMutable(nodeId);
    }
    entries_.push_back(std::move(fresh));
    return entries_.back();
}

void NodeEditorSessionPool::touch(const Uuid& nodeId) {
    if (auto* entry = findMutable(nodeId)) entry->lastUse = ++useCounter_;
}

std::vector<Uuid> NodeEditorSessionPool::evictionCandidates(const editor::IdSet& changed,
                                                            const editor::IdSet& protectedIds,
                                                            const std::optional<Uuid>& selected) const {
    std::vector<const NodeEditorSessionEntry*> candidates;
    for (const auto& entry : entries_) {
        // With nothing selected the first test is false for every entry, so only the two sets hold
        // entries back.
        if (entry.nodeId == selected || changed.contains(entry.nodeId) || protectedIds.contains(entry.nodeId)) continue;
        candidates.push_back(&entry);
    }
    std::ranges::stable_sort(candidates, {}, &NodeEditorSessionEntry::lastUse);
    std::vector<Uuid> ids;
    ids.reserve(candidates.size());
    for (const auto* entry : candidates) ids.push_back(entry->nodeId);
    return ids;
}

void NodeEditorSessionPool::applySizePolicy(const editor::IdSet& changed, SessionPoolMode mode,
                                            const editor::IdSet& protectedIds, const std::optional<Uuid>& selected,
                                            int capacity) {
    // A capacity of zero or less means no limit.
    if (capacity <= 0 || static_cast<int>(entries_.size()) <= capacity) return;
    const auto candidates = evictionCandidates(changed, protectedIds, selected);
    // Observing and the dry run only look; no editor is thrown away.
    if (mode != SessionPoolMode::evict) return;
    // With capacity 3 and stamps 1 to 5, where the entry stamped 1 is selected and no other is
    // held back, the candidates are 2, 3, 4, 5; 2 and 3 go and the loop stops. If too few
    // candidates exist, the pool stays above its capacity. The ids are copies, so erasing entries
    // doesn't disturb the loop.
    for (const auto& id : candidates) {
        if (static_cast<int>(entries_.size()) <= capacity) break;
        std::erase_if(entries_, [&](const NodeEditorSessionEntry& entry) { return entry.nodeId == id; });
        if (onEvict) onEvict(id);
    }
}

void NodeEditorSessionPool::clear() {
    entries_.clear();
    // The counter can start over because no entry with an older stamp is left to compare with.
    useCounter_ = 0;
}

SpectrumBindingResetAction checkBinding(const std::optional<std::int64_t>& bound,
                                        const std::optional<std::int64_t>& current, bool pendingDrafts) {
    if (bound == current) return SpectrumBindingResetAction::noop;
    // Bound to 4 with 5 current, pending drafts give `defer`; once they are gone, the same
    // versions give `apply`.
    if (pendingDrafts && bound) return SpectrumBindingResetAction::defer;
    return SpectrumBindingResetAction::apply;
}

}  // namespace node_editor
