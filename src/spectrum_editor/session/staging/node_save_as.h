#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::state {
class Container;
}

// Copies into the staging library. A reference keeps the very node (later
// edits show wherever it is used); a copy ("另存为副本") is an independent
// node with new ids for the node, its problems' contents and its flows.
namespace editor {

using platform::state::Container;

enum class PasteBoardHostNavigation { none, popUntilEditPage };
enum class PasteBoardSaveAsFailureKind { remoteContentMissing, contentNotReady, unexpected };

struct PasteBoardSaveAsResult {
    std::optional<PasteBoardSaveAsFailureKind> failure;
    [[nodiscard]] bool succeeded() const { return !failure; }
};

// The owner's stored contents of the ids, by id, through
// problem.getOwnedProblemContents; no call for no id. An id the answer
// lacks is a ProblemContentHydrationException (remoteContentMissing).
QCoro::Task<std::unordered_map<Uuid, ContentPtr>> fetchOwnedProblemContents(Container& container,
                                                                            std::vector<Uuid> contentIds,
                                                                            std::int64_t spectrumId);

// The node as given (a copy after editing carries its edit) with every
// problem holding its content: empty ones get a fresh empty content of the
// spectrum's owner, the others are fetched; a problem still without content
// fails (contentNotReadyAfterHydrate).
QCoro::Task<NodePtr> hydrateProblemsForSaveAs(Container& container, NodePtr node);

// The copy, upserted into the spectrum in edit as one step and staged. The
// title gains the line "(另存)" with `appendSuffix`; `flowOverrides` are
// merged into the snapshot's flows first. Never throws: a failure is logged
// ("nodeSaveAs failed: ") and given as its kind; steps already done stay.
QCoro::Task<PasteBoardSaveAsResult> nodeSaveAs(Container& container, NodePtr node,
                                               std::vector<FlowPtr> flowOverrides = {}, bool appendSuffix = false);

// "node.pasteBoard.reference" and "node.copyToClipboard".
QCoro::Task<> pasteBoardReference(Container& container, NodePtr node, QPointer<QWidget> hostContext,
                                  QPointer<QWidget> context,
                                  PasteBoardHostNavigation navigation = PasteBoardHostNavigation::none);
// "node.pasteBoard.saveAsDirect": true when the copy was saved.
QCoro::Task<bool> pasteBoardSaveAsCopy(Container& container, NodePtr node, QPointer<QWidget> hostContext,
                                       QPointer<QWidget> context,
                                       PasteBoardHostNavigation navigation = PasteBoardHostNavigation::none);
// "node.pasteBoard.saveAsAfterEdit": the node edit page for the node, whose
// confirmation goes into a copy only; the node itself never changes.
QCoro::Task<bool> pasteBoardSaveAsAfterEdit(QPointer<QWidget> context, Container& container, NodePtr node,
                                            QPointer<QWidget> hostContext,
                                            PasteBoardHostNavigation navigation = PasteBoardHostNavigation::none);

// The outcome toast of a copy, while the context is shown.
void reportPasteBoardSaveAs(bool afterEdit, const PasteBoardSaveAsResult& result, QWidget* context);

}  // namespace editor
