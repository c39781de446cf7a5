#pragma once

#include "node_editor/actions/media_insert.h"
#include "node_editor/actions/solution_flow_draft_bridge.h"
#include "platform/richtext/embed_view.h"
#include "solution_flow/model/flow_sources.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// The road from a problem's or a section's editor into the flow editor page
// and back: the entry snapshot, the flow to show, the draft callbacks of the
// opening, the page itself through the registered opener, and what a commit
// hands on to the node.
namespace node_editor::actions {

// How the page closed: by its own back or exit (`changed`), and whether the
// author chose to discard. A page closed any other way gives neither.
struct SolutionFlowEditorResult {
    bool changed = false;
    bool discarded = false;
    friend bool operator==(const SolutionFlowEditorResult&, const SolutionFlowEditorResult&) = default;
};

// The flow the page opens on (none: a new flow with its stem head) and where
// it puts the author first.
struct SolutionFlowPanelState {
    FlowPtr flow;
    std::optional<editor::SolutionFlowFocusRequest> focusRequest;
};

// What the page receives from the node editor besides the flow and the
// callbacks.
struct FlowEditorLaunch {
    QPointer<QWidget> context;
    platform::state::Container* container = nullptr;
    // The problem's stem as delta JSON (empty for a section).
    QString stemDeltaJson;
    protocol::Uuid nodeId;
    std::shared_ptr<NodeEditSeed> nodeDraft;
    platform::richtext::EmbedBuilderList embedBuilders;
    // Where the segment fields' pictures, videos and imported documents
    // go; none: the fields offer neither.
    std::optional<RichTextFieldContext> fieldMedia;
};

// The page opener, registered by the flow editor page; none when the page
// closed without a value.
using SolutionFlowEditorOpener = std::function<QCoro::Task<std::optional<SolutionFlowEditorResult>>(
    SolutionFlowDraftCallbacks callbacks, SolutionFlowPanelState state, models::SolutionFlowScopeKind scopeKind,
    QString scopeRefId, FlowEditorLaunch launch)>;
void registerSolutionFlowEditorOpener(SolutionFlowEditorOpener opener);
[[nodiscard]] const SolutionFlowEditorOpener& solutionFlowEditorOpener();

// What a node editor describes to open its flow.
struct SolutionFlowEditorLaunch {
    protocol::Uuid nodeId;
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    solution_flow::model::SolutionFlowPanelSource source;
    std::shared_ptr<NodeEditSeed> nodeDraft;
    QString mediaOwnerId;
    CosIndexList mediaIndex;
    std::optional<editor::SolutionFlowFocusRequest> focusRequest;
    std::optional<editor::ProblemContentAliases> aliases;
    QSet<QString> pendingUploadIds;
    std::function<void()> onDraftWritten;
    std::shared_ptr<EditorMediaState> mediaState = std::make_shared<EditorMediaState>();
    std::function<void(const ReferencedMedia&)> onMediaReferenced;
    std::function<void(const QString& embedId)> removePendingUpload;
    std::function<void(const QSet<QString>& keys)> removeMediaIndexes;
    std::function<CosIndexList()> currentMediaIndex;
};

// Opens the page for one prepared scope: the draft callbacks bound to the
// container's bridge, then the opener. Without an opener one line is logged
// and the page counts as closed without a result.
QCoro::Task<SolutionFlowEditorResult> openFlowEditorWithDraftCallbacks(platform::state::Container& container,
                                                                       FlowDraftScope scope, SolutionFlowPanelState state,
                                                                       FlowEditorLaunch launch);

// The entry snapshot, the flow to show (its pending media in stored form
// when the owner is known), the opening's config and scope, then the page.
// The scope is handed back so that the caller's post-commit step can read
// the final flow from the draft.
QCoro::Task<SolutionFlowEditorResult> openSolutionFlowPanel(platform::state::Container& container,
                                                            SolutionFlowEditorLaunch request, FlowEditorLaunch launch);

// The scope's flow in the draft: under the ref id and, with a mapping, the
// ids it maps to either way; the one with the most segments wins.
[[nodiscard]] FlowPtr draftFlowOfScope(const NodeEditSeed& draft, const editor::ProblemIdMapping& mapping,
                                       models::SolutionFlowScopeKind kind, const QString& scopeRefId);

}  // namespace node_editor::actions
