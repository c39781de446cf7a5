/*
 * Holds the editing state of one flow and runs the operations on it, without any widget. An
 * operation plans its result on the current flow, records history where it is undoable, and hands
 * the new flow to setFlow, which refreshes the labels, reports the draft and signals the
 * listeners. History must be recorded before setFlow, because a snapshot copies the flow as it
 * stands. Dialogs, commits and frame callbacks suspend the work, so whatever resumes checks a
 * shared alive flag before it touches a member.
 */
#include "solution_flow/editor/solution_flow_editor_controller.h"

#include "platform/async/frame_scheduler.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/segment_replacement.h"
#include "solution_flow/model/solution_steps.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"
#include "spectrum_editor/session/flows/solution_flow_normalization.h"

#include <cmath>

namespace solution_flow::flow_editor {

namespace {

inline const QString kCannotDelete = QStringLiteral("无法删除");
inline const QString kKeepOneStep = QStringLiteral("至少保留一个解题步骤");
inline const QString kStemIsFixed = QStringLiteral("题干线索整理是固定起点，不可删除。");

// A linear search by id; null when the flow has no such segment, which the callers use as their
// existence test.
SegmentPtr segmentOf(const FlowPtr& flow, const Uuid& id) {
    for (const auto& segment : flow->segments())
        if (segment->id() == id) return segment;
    return nullptr;
}

FlowPtr openingFlow(const FlowPtr& given, models::SolutionFlowScopeKind kind, const QString& ref) {
    if (!given) return ::editor::defaultSolutionFlow(kind, ref);
    return model::normalizePropositionLedger(model::collapseEmptyMergeSegments(given));
}

}  // namespace

// 300 of 1200 gives 0.25; a first of -5 gives 0, and a whole of 0 or a non-finite value gives no
// ratio, so the caller has nothing to divide or store.
std::optional<double> splitRatio(double first, double whole) {
    if (!std::isfinite(whole) || whole <= 0 || !std::isfinite(first)) return std::nullopt;
    return std::clamp(first / whole, 0.0, 1.0);
}

// flow_ is declared before scopeRefId_ and is therefore initialised first: openingFlow reads the
// scopeRefId parameter before it is moved away. Swapping the two members would hand it a
// moved-from string.
SolutionFlowEditorController::SolutionFlowEditorController(FlowPtr flow, models::SolutionFlowScopeKind scopeKind,
                                                           QString scopeRefId, SolutionFlowDraftCallbacks callbacks,
                                                           FlowEditorPrompts prompts,
                                                           std::optional<Uuid> initialSegmentId, QObject* parent)
    : QObject(parent),
      flow_(openingFlow(flow, scopeKind, scopeRefId)),
      scopeKind_(scopeKind),
      scopeRefId_(std::move(scopeRefId)),
      callbacks_(std::move(callbacks)),
      prompts_(std::move(prompts)) {
    // The requested segment is looked up in the opened flow and not in the given one, since
    // collapsing may have removed it. Failing that the first segment is selected, and an empty
    // flow leaves no selection.
    if (initialSegmentId && segmentOf(flow_, *initialSegmentId))
        selected_ = initialSegmentId;
    else if (!flow_->segments().empty())
        selected_ = flow_->segments().front()->id();
    rebuildDerived();
}

SolutionFlowEditorController::~SolutionFlowEditorController() { *alive_ = false; }

void SolutionFlowEditorController::detach() {
    *alive_ = false;
    // Drops the history together with the alive flag: coroutines and frame callbacks that resume
    // later see the flag and return.
    history_.clear();
}

void SolutionFlowEditorController::rebuildDerived() { labels_ = model::solutionStepLabels(flow_); }

SegmentPtr SolutionFlowEditorController::selectedSegment() const {
    return selected_ ? segmentOf(flow_, *selected_) : nullptr;
}

// Outside the problem scope no segment counts as the stem, so a section's segments get none of the
// head's protection. An unknown id gives false as well.
bool SolutionFlowEditorController::isStemSegment(const Uuid& segmentId) const {
    if (scopeKind_ != models::SolutionFlowScopeKind::problem) return false;
    const auto segment = segmentOf(flow_, segmentId);
    return segment && ::editor::isStemAnalysisSegment(*flow_, *segment);
}

void SolutionFlowEditorController::selectSegment(std::optional<Uuid> segmentId) {
    // An id the flow does not hold is ignored and keeps the present selection, while an empty
    // optional clears it. Selecting the same segment again emits nothing, so a caller that needs a
    // redraw has to ask for one itself.
    if (segmentId && !segmentOf(flow_, *segmentId)) return;
    if (segmentId == selected_) return;
    selected_ = segmentId;
    emit selectionChanged();
}

void SolutionFlowEditorController::setFlow(FlowPtr flow) {
    flow_ = model::collapseEmptyMergeSegments(flow);
    // The labels are refreshed before the callback and the signal, because listeners read
    // stepLabels() while they handle flowChanged.
    rebuildDerived();
    if (!closing_ && callbacks_.onFlowChanged) callbacks_.onFlowChanged(flow_);
    emit flowChanged();
}

void SolutionFlowEditorController::migrateStructure() {
    auto migrated = model::connectUnlinkedSegments(flow_);
    // When there is nothing to connect the result compares equal to the present flow, and neither
    // a draft report nor a signal goes out.
    if (migrated != flow_) setFlow(std::move(migrated));
}

void SolutionFlowEditorController::repairSelection(const FlowPtr& flow) {
    // Checks against the flow passed in, which a history step is about to install, and not against
    // flow_.
    if (!selected_ || segmentOf(flow, *selected_)) return;
    if (flow->segments().empty())
        selected_.reset();
    else
        selected_ = flow->segments().front()->id();
    emit selectionChanged();
}

void SolutionFlowEditorController::recordStructureSnapshot() {
    // The deep copy keeps the entry independent of the flow that goes on being edited. Call this
    // before setFlow: afterwards the state to return to is gone.
    history_.push(model::FlowSnapshotEntry{flow_->deepCopy()});
    ++historyRevision_;
    emit historyChanged();
}

void SolutionFlowEditorController::recordHistoryEntry(model::FlowHistoryEntry entry) {
    history_.push(std::move(entry));
    ++historyRevision_;
    emit historyChanged();
}

void SolutionFlowEditorController::captureCreatedEmbedPlacements(const Uuid& clueId) {
    model::recordCreatedEmbedPlacements(history_, *flow_, clueId);
}

void SolutionFlowEditorController::updatePropositionContent(const Uuid& clueId, const platform::richtext::Delta& content) {
    const auto updated = model::applyPropositionContent(flow_, clueId, content);
    if (updated != flow_) setFlow(updated);
}

bool SolutionFlowEditorController::insertSegment(const Uuid& anchorId, bool parallel, bool narrative) {
    const auto anchor = segmentOf(flow_, anchorId);
    if (!anchor) return false;
    // A segment beside the head would be a second start: the head would lose
    // its protection and its label.
    if (parallel && isStemSegment(anchorId)) return false;
    const auto plan = parallel ? model::planInsertParallelSegment(flow_->edges(), anchorId, narrative, flow_->segments())
                               : model::planInsertNextSegment(flow_->edges(), narrative, flow_->segments(),
                                                              model::segmentStepKey(*anchor));
    // A plan that adds no segment means the insertion was refused; returning before the snapshot
    // keeps an empty step out of the undo history.
    if (plan.segments.size() == flow_->segments().size()) return false;
    recordStructureSnapshot();
    // Both ids are set before setFlow so that the canvas rebuilt on flowChanged already selects
    // and centres the new segment. selectionChanged follows afterwards, when the segment can be
    // found in flow_ and the pane can show it.
    selected_ = plan.selectSegmentId;
    inserted_ = plan.selectSegmentId;
    setFlow(model::applySegmentInsert(flow_, plan));
    emit selectionChanged();
    return true;
}

QCoro::Task<> SolutionFlowEditorController::deleteSegment(Uuid segmentId) {
    // The id comes by value and the flag is copied into the coroutine, since both are needed after
    // the dialog, when the caller's data and this object may be gone.
    const auto alive = alive_;
    if (flow_->segments().size() <= 1) {
        if (prompts_.toast) prompts_.toast(kCannotDelete, kKeepOneStep);
        co_return;
    }
    if (!segmentOf(flow_, segmentId)) co_return;
    if (isStemSegment(segmentId)) {
        if (prompts_.toast) prompts_.toast(kCannotDelete, kStemIsFixed);
        co_return;
    }
    // Keeps the flow the dialog text was made from, to compare it with the flow found when the
    // answer arrives.
    const auto planned = flow_;
    auto plan = model::planSegmentDelete(flow_->edges(), segmentId, flow_->segments());
    const bool confirmed =
        prompts_.confirmDelete ? co_await prompts_.confirmDelete(model::buildSegmentDeleteDialog(plan, labels_)) : true;
    if (!*alive || !confirmed) co_return;
    // The flow may have changed under the dialog (an undo by shortcut, a
    // held edit): plan again on the flow as it is now.
    if (flow_ != planned) {
        if (!segmentOf(flow_, segmentId) || flow_->segments().size() <= 1) co_return;
        plan = model::planSegmentDelete(flow_->edges(), segmentId, flow_->segments());
    }
    // The neighbour named by the plan takes over the selection before the flow changes, so no
    // listener meets a selection whose segment has just been removed. Deleting an unselected
    // segment leaves the selection alone.
    if (selected_ == segmentId) selected_ = plan.nextSelectedId;
    recordStructureSnapshot();
    setFlow(model::applySegmentDelete(flow_, segmentId, plan));
    emit selectionChanged();
}

void SolutionFlowEditorController::onSegmentEdited(SegmentPtr edited) {
    if (!edited) return;
    const auto old = segmentOf(flow_, edited->id());
    if (!old) return;
    // The old segment decides two things: whether the change is large enough for a snapshot, and
    // otherwise whether there is a change at all. An edit without a difference returns here, and a
    // smaller text edit updates the flow without a history entry.
    if (model::replacementRecordsSnapshot(old.get(), *edited)) recordStructureSnapshot();
    else if (!model::segmentsDiffer(old.get(), *edited)) return;
    setFlow(model::replaceSegmentInFlow(flow_, old, edited).flow);
}

void SolutionFlowEditorController::undo() { step(true); }
void SolutionFlowEditorController::redo() { step(false); }

void SolutionFlowEditorController::step(bool isUndo) {
    // Three undos in one frame, with enough history: the first is applied and two are counted; the
    // second runs two frames later and the third two frames after that. Applying them at once
    // would replace the flow while the page is still rebuilding for the previous one.
    if (historyBusy_) {
        ++(isUndo ? deferredUndo_ : deferredRedo_);
        return;
    }
    auto taken = isUndo ? history_.popUndo(flow_) : history_.popRedo(flow_);
    // An empty history returns before the busy flag is set, so no frames are spent on it.
    if (!taken) return;
    historyBusy_ = true;
    // The busy flag is cleared two frames on whatever happens here.
    afterFrames(2, [this] { finishHistoryStep(); });
    // This may emit selectionChanged while flow_ is still the old flow. Listeners that look the
    // segment up need historyStepApplied, sent after setFlow, to build from the new one.
    repairSelection(taken->flow);
    setFlow(taken->flow);
    ++historyRevision_;
    emit historyStepApplied();
    emit historyChanged();
}

void SolutionFlowEditorController::finishHistoryStep() {
    historyBusy_ = false;
    // Takes one waiting request per finished step, undos before redos; the step it starts sets the
    // busy flag again and comes back here.
    if (deferredUndo_ > 0) {
        --deferredUndo_;
        undo();
    } else if (deferredRedo_ > 0) {
        --deferredRedo_;
        redo();
    }
}

void SolutionFlowEditorController::afterFrames(int frames, std::function<void()> action) {
    const auto alive = alive_;
    // Counts down by rescheduling itself: 2 runs the action on the second frame, and 1 or less on
    // the next one. The alive flag is tested on every frame, before `this` is used.
    platform::async::addPostFrameCallback([this, alive, frames, action = std::move(action)]() mutable {
        if (!*alive) return;
        if (frames <= 1)
            action();
        else
            afterFrames(frames - 1, std::move(action));
    });
}

QCoro::Task<std::optional<SolutionFlowEditorResult>> SolutionFlowEditorController::close(bool discard) {
    if (closing_) co_return std::nullopt;
    // Set before anything is awaited: a second close returns at once, and a setFlow that runs
    // meanwhile, such as a late edit, does not report a draft behind the commit or discard.
    closing_ = true;
    const auto alive = alive_;
    try {
        if (discard) {
            if (callbacks_.onExit) callbacks_.onExit();
            if (callbacks_.onDiscard) co_await callbacks_.onDiscard();
        } else {
            // Assigned directly and not through setFlow, so the normalised flow goes to onCommit
            // without a draft report or a rebuild of the page.
            flow_ = ::editor::normalizeSolutionFlow(flow_, false);
            if (callbacks_.onCommit) co_await callbacks_.onCommit(flow_);
        }
    } catch (...) {
        const auto error = std::current_exception();
        if (!*alive) co_return std::nullopt;
        // Opens the controller again after a failure: edits are reported as drafts once more and
        // the history is still there. The empty result tells the page to stay.
        closing_ = false;
        if (prompts_.presentError) prompts_.presentError(error);
        co_return std::nullopt;
    }
    if (!*alive) co_return std::nullopt;
    // The history is dropped after the commit or discard has succeeded, so a failed attempt leaves
    // undo working. The higher revision tells the canvas that its undo state is out of date.
    history_.clear();
    ++historyRevision_;
    closing_ = false;
    emit historyChanged();
    co_return SolutionFlowEditorResult{.changed = true, .discarded = discard};
}

QCoro::Task<std::optional<SolutionFlowEditorResult>> SolutionFlowEditorController::discardChanges() {
    if (discarding_) co_return std::nullopt;
    // closing_ is not yet set while the question is open, so this separate flag keeps a second
    // click from opening a second dialog.
    discarding_ = true;
    const auto alive = alive_;
    const bool leave = prompts_.confirmDiscard ? co_await prompts_.confirmDiscard() : true;
    if (!*alive) co_return std::nullopt;
    std::optional<SolutionFlowEditorResult> result;
    if (leave) result = co_await close(true);
    // Released on every path that returns to a living controller, also when the author stays or
    // the close failed, so the question can be asked again.
    if (*alive) discarding_ = false;
    co_return result;
}

}  // namespace solution_flow::flow_editor
