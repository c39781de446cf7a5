#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace editor {

// What a node editor added while its session is open, chiefly the solution
// flows it produced. Shared and changed in place by the editor and the save
// service; the session that holds it is itself never changed.
struct NodeEditSeed {
    std::optional<QString> option;
    std::optional<QString> extra;
    // Children the editor created that the mind map does not hold yet.
    std::vector<Uuid> pendingChildLinks;
    std::vector<FlowPtr> solutionFlows;

    // Empties the flows, then takes the given ones.
    static void setSolutionFlows(NodeEditSeed& seed, std::vector<FlowPtr> flows);
    // Clears the option and extra and empties the child links and the flows.
    static void clear(NodeEditSeed& seed);
};

// The title as typed, which displays and change keys read.
struct LiveTitle {
    std::optional<QString> value;
};

// One open node editor: the node as opened and the editor's live draft.
// Immutable: replaced, never changed (refreshing the stack's top makes a
// copy, a new identity).
struct NodeEditSession {
    std::shared_ptr<NodeEditSeed> seed = std::make_shared<NodeEditSeed>();
    NodePtr node;
    // The node as currently edited (title, tags, problems).
    std::function<NodePtr()> draftNode;
    // The title being edited, as plain text.
    std::function<QString()> titleText;
    std::shared_ptr<LiveTitle> titleHolder = std::make_shared<LiveTitle>();
    // Writes the editor's further pending drafts before a commit; may be absent.
    std::function<QCoro::Task<>()> flushDrafts;
    // Tells this session from its copies in the derived providers' keys.
    qint64 serial = 0;
    // Shared with the session's copies. Cleared once the editor has
    // confirmed and closed or gone, or the stack has dropped the session for
    // another editor of the node: from then on it holds no draft, even for a
    // caller that still holds it (a walk of the stack across awaits, say).
    std::shared_ptr<bool> open = std::make_shared<bool>(true);

    [[nodiscard]] Uuid nodeId() const { return node->id(); }
    [[nodiscard]] bool isOpen() const { return open && *open; }
    void close() const {
        if (open) *open = false;
    }
};

using NodeEditSessionPtr = std::shared_ptr<const NodeEditSession>;
// Bottom first; the last is the active editor. At most one session per node.
using NodeEditSessionStack = std::vector<NodeEditSessionPtr>;

// A new serial for a session built now.
[[nodiscard]] qint64 nextNodeEditSessionSerial();

// A seed holds a pending draft of its own when it has child links or flows.
[[nodiscard]] bool seedHasPendingDraft(const NodeEditSeed& seed);

}  // namespace editor
