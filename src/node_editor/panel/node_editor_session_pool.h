#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace node_editor {

using editor::Uuid;

// One visited node of the workspace's node panel: what its editor was
// built from and the key of that editor (a new key means a new editor).
struct NodeEditorSessionEntry {
    Uuid nodeId;
    editor::PreviewContentArgs previewArgs;
    // The spectrum version the panel was bound to when the entry was made;
    // -1 while unbound.
    std::int64_t bindingVersion = -1;
    QString viewKey;
    int lastUse = 0;
};

// "editor-session-" + node id + "-" + the bound version (-1 while unbound):
// a rebinding changes every key, so every editor starts again.
[[nodiscard]] QString nodeEditorViewKey(const Uuid& nodeId, std::int64_t bindingVersion);

enum class SessionPoolMode { observe, dryRun, evict };

// The panel's entries, one per node visited since the last binding, in the
// order they were first made. The panel runs the size policy in `observe`
// mode, so entries leave only by a rebinding or the panel's end: every
// visited node keeps its editor, its text and its scroll position.
class NodeEditorSessionPool {
public:
    // Told of every entry dropped for a replacement or by the size policy.
    std::function<void(const Uuid& nodeId)> onEvict;

    // Makes sure the node has an entry of this binding: an entry of the same
    // binding is reused (its arguments replaced unless `keepArgs`), one of
    // another binding is replaced in its place by a new one.
    const NodeEditorSessionEntry& ensureEntry(const editor::PreviewContentArgs& args, std::int64_t bindingVersion,
                                              bool keepArgs, const Uuid& nodeId);
    void touch(const Uuid& nodeId);
    // Neither selected, nor changed, nor protected; least recently used first.
    [[nodiscard]] std::vector<Uuid> evictionCandidates(const editor::IdSet& changed, const editor::IdSet& protectedIds,
                                                       const std::optional<Uuid>& selected) const;
    void applySizePolicy(const editor::IdSet& changed, SessionPoolMode mode, const editor::IdSet& protectedIds,
                         const std::optional<Uuid>& selected, int capacity);
    void clear();

    [[nodiscard]] const std::vector<NodeEditorSessionEntry>& entries() const { return entries_; }
    [[nodiscard]] const NodeEditorSessionEntry* find(const Uuid& nodeId) const;

private:
    NodeEditorSessionEntry* findMutable(const Uuid& nodeId);

    std::vector<NodeEditorSessionEntry> entries_;
    int useCounter_ = 0;
};

enum class SpectrumBindingResetAction { noop, apply, defer };

// Whether the panel has to bind to the current spectrum version: nothing
// when it is bound to it already (two absent versions count as equal); a
// wait while drafts are pending once it is bound; otherwise the new
// binding (a first binding happens even with pending drafts).
[[nodiscard]] SpectrumBindingResetAction checkBinding(const std::optional<std::int64_t>& bound,
                                                      const std::optional<std::int64_t>& current, bool pendingDrafts);

}  // namespace node_editor
