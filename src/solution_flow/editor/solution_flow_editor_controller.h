#pragma once

#include "node_editor/actions/solution_flow_launch.h"
#include "platform/richtext/delta.h"
#include "solution_flow/model/flow_history.h"
#include "solution_flow/model/segment_plans.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The flow editor page without its widgets: the edited flow and the
// selected segment, the structure operations (insert, delete with
// reconnection, the edit of one segment's texts), the structure history
// with its undo and redo, and leaving by commit or discard. Every change
// of the flow goes through setFlow, which reports it to the draft
// callbacks unless the page is closing.
namespace solution_flow::flow_editor {

using model::FlowPtr;
using model::SegmentPtr;
using node_editor::actions::SolutionFlowDraftCallbacks;
using node_editor::actions::SolutionFlowEditorResult;
using protocol::Uuid;
namespace models = protocol::models;

// What the controller asks of its page: confirmations, toasts, errors.
struct FlowEditorPrompts {
    std::function<QCoro::Task<bool>(model::SegmentDeleteDialogText text)> confirmDelete;
    std::function<QCoro::Task<bool>()> confirmDiscard;
    std::function<void(const QString& title, const QString& text)> toast;
    std::function<void(std::exception_ptr error)> presentError;
};

class SolutionFlowEditorController : public QObject {
    Q_OBJECT

public:
    // No flow: the scope's default flow. A given flow has its empty merge
    // segments collapsed and its clue ledger normalised.
    SolutionFlowEditorController(FlowPtr flow, models::SolutionFlowScopeKind scopeKind, QString scopeRefId,
                                 SolutionFlowDraftCallbacks callbacks, FlowEditorPrompts prompts,
                                 std::optional<Uuid> initialSegmentId = std::nullopt, QObject* parent = nullptr);
    ~SolutionFlowEditorController() override;

    [[nodiscard]] const FlowPtr& flow() const { return flow_; }
    [[nodiscard]] models::SolutionFlowScopeKind scopeKind() const { return scopeKind_; }
    [[nodiscard]] const std::optional<Uuid>& selectedSegmentId() const { return selected_; }
    [[nodiscard]] SegmentPtr selectedSegment() const;
    [[nodiscard]] bool isStemSegment(const Uuid& segmentId) const;
    [[nodiscard]] const model::StepLabels& stepLabels() const { return labels_; }
    void selectSegment(std::optional<Uuid> segmentId);

    void setFlow(FlowPtr flow);
    void repairSelection(const FlowPtr& flow);
    // "一键迁移": an older flow without edges gets them; not undoable.
    void migrateStructure();

    // A next step after the anchor's step, or a segment beside the anchor;
    // false (nothing recorded) when refused: no such segment, or a parallel
    // segment beside the stem-analysis head, which would give the flow a
    // second start.
    bool insertSegment(const Uuid& anchorId, bool parallel, bool narrative);
    QCoro::Task<> deleteSegment(Uuid segmentId);
    // The segment the last insert made, which the canvas brings into view.
    [[nodiscard]] const std::optional<Uuid>& insertedSegmentId() const { return inserted_; }
    // One segment's texts as its card edited them.
    void onSegmentEdited(SegmentPtr edited);

    [[nodiscard]] bool canUndo() const { return history_.canUndo(); }
    [[nodiscard]] bool canRedo() const { return history_.canRedo(); }
    [[nodiscard]] int historyRevision() const { return historyRevision_; }
    [[nodiscard]] bool historyBusy() const { return historyBusy_; }
    [[nodiscard]] const model::FlowStructureHistory& history() const { return history_; }
    void recordStructureSnapshot();
    // A clue's addition or deletion, pushed like a snapshot.
    void recordHistoryEntry(model::FlowHistoryEntry entry);
    // Once a created clue's embed went in: the newest entry, when it is that
    // clue's addition, takes its placements.
    void captureCreatedEmbedPlacements(const Uuid& clueId);
    // The clue's content and text from the document, the items naming it and
    // the condition texts with it. Not recorded in the history.
    void updatePropositionContent(const Uuid& clueId, const platform::richtext::Delta& content);
    // A step still being applied counts the request and replays it after.
    void undo();
    void redo();

    [[nodiscard]] bool isClosing() const { return closing_; }
    // The leave: commit (the flow normalised without repair) or discard
    // (media forgotten, then the draft put back). The result once left; none
    // while another close runs or when the commit or discard failed (the
    // error is presented, the page stays with its flow).
    QCoro::Task<std::optional<SolutionFlowEditorResult>> close(bool discard);
    // "放弃本次途衡修改": asks first; none when the author keeps editing.
    QCoro::Task<std::optional<SolutionFlowEditorResult>> discardChanges();
    // The page went without closing: nothing runs for it any more.
    void detach();

signals:
    void flowChanged();
    void selectionChanged();
    void historyChanged();
    // An undo or redo replaced the flow: open field editors show old texts.
    void historyStepApplied();

private:
    void step(bool isUndo);
    void finishHistoryStep();
    void afterFrames(int frames, std::function<void()> action);
    void rebuildDerived();

    FlowPtr flow_;
    models::SolutionFlowScopeKind scopeKind_;
    QString scopeRefId_;
    SolutionFlowDraftCallbacks callbacks_;
    FlowEditorPrompts prompts_;
    std::optional<Uuid> selected_;
    std::optional<Uuid> inserted_;
    model::StepLabels labels_;
    model::FlowStructureHistory history_;
    int historyRevision_ = 0;
    bool historyBusy_ = false;
    int deferredUndo_ = 0;
    int deferredRedo_ = 0;
    bool closing_ = false;
    bool discarding_ = false;
    // Guards what frames and dialogs resume after the page went.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The canvas's share of the split after a resize: only for a finite whole
// extent above 0, clamped to 0..1.
[[nodiscard]] std::optional<double> splitRatio(double first, double whole);

}  // namespace solution_flow::flow_editor
