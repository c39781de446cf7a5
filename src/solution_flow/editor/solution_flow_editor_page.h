#pragma once

#include "platform/ui/themed.h"
#include "solution_flow/canvas/flow_canvas_params.h"
#include "solution_flow/editor/flow_editor_flashes.h"
#include "solution_flow/editor/solution_flow_editor_controller.h"
#include "platform/richtext/selection.h"
#include "platform/state/subscription.h"
#include "solution_flow/model/proposition_highlight.h"
#include "solution_flow/model/proposition_refs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QSplitter;

namespace platform::ui {
class Button;
}
namespace platform::state {
class ProviderWatcher;
}
namespace app::shared_views {
class HelpTopicCard;
}
namespace solution_flow::canvas {
class SolutionFlowCanvas;
}
namespace solution_flow::segments {
enum class SegmentField;
class ChildReferenceRail;
class FlowEditorSidePane;
class SegmentEditorCard;
class StemSegmentEditor;
}
namespace node_editor::body {
class BodyRichField;
}
namespace workspace {
struct ChildNodeManagerSheetRequest;
}
namespace solution_flow::clues {
class PropositionHighlightOverlay;
}

namespace solution_flow::flow_editor {

class PaneReveal;
class PageSegmentHost;

class FlowEditorClueTools;

// The full-page 途衡 editor over the node editor: the header (back, "编辑途衡",
// "放弃本次途衡修改"), the canvas on the left with its toolbar, and the
// selected segment's editable card on the right. Back, Escape and the
// refused pop all commit; the page leaves through `onLeave` with its
// result. Ctrl+Z outside a field steps the structure history; inside one,
// the field's own.
class SolutionFlowEditorPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        FlowPtr flow;
        models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
        QString scopeRefId;
        std::optional<Uuid> initialSegmentId;
        // The field the page brings forward and flashes on entry; without
        // one the initial segment's whole card flashes.
        QString initialFieldPath;
        SolutionFlowDraftCallbacks callbacks;
        platform::richtext::EmbedBuilderList embedBuilders;
        // The problem's stem as stored delta text, shown in the head card.
        QString stemDeltaJson;
        std::function<void(SolutionFlowEditorResult)> onLeave;
        // The owner token of the undo registry and the focus scope.
        std::shared_ptr<void> owner;
        // The node whose flow this is: its children are the rail's.
        std::optional<Uuid> nodeId;
        // Where the fields' media and imported documents go; none: the
        // fields offer neither.
        std::optional<node_editor::actions::RichTextFieldContext> fieldMedia;
        // Whether the author's first entry opens the title's guide card.
        bool firstEnterGuide = false;
    };

    SolutionFlowEditorPage(platform::state::Container& container, Inputs inputs, QWidget* parent = nullptr);
    ~SolutionFlowEditorPage() override;

    [[nodiscard]] SolutionFlowEditorController& controller() { return *controller_; }
    [[nodiscard]] canvas::SolutionFlowCanvas* canvas() const { return canvas_; }
    [[nodiscard]] segments::SegmentEditorCard* card() const { return card_; }
    // The stem-analysis segment's editor while that segment is selected and
    // the clue tools are installed.
    [[nodiscard]] segments::StemSegmentEditor* stemEditor() const { return stem_; }
    [[nodiscard]] const std::optional<QString>& pendingStemDraft() const { return pendingDraftText_; }
    [[nodiscard]] platform::ui::Button* discardButton() const { return discard_; }
    [[nodiscard]] app::shared_views::HelpTopicCard* guideCard() const { return guideCard_; }
    [[nodiscard]] QSplitter* splitter() const { return split_; }
    [[nodiscard]] FlowEditorClueTools& clueTools() { return *clueTools_; }
    // What the segment editors report to, with the registry of their fields.
    [[nodiscard]] PageSegmentHost& segmentHost() { return *segmentHost_; }
    // The clue overlay in the canvas's corner, in its author form.
    [[nodiscard]] clues::PropositionHighlightOverlay* clueOverlay() const { return overlay_; }
    [[nodiscard]] const std::shared_ptr<model::PropositionHighlightController>& highlight() const { return highlight_; }
    // The child rail at the window's left edge (a problem's flow only).
    [[nodiscard]] segments::FlowEditorSidePane* sidePane() const { return sidePane_; }
    [[nodiscard]] segments::ChildReferenceRail* childRail() const;

    // Moves the page to a clue reference: selects its segment and focuses
    // the field that holds it.
    void locatePropositionRef(const model::PropositionRef& ref);
    // A jump to a place of the flow: selects the segment, brings the field
    // its path names into view after the next frame and flashes it for 2 s.
    // Without a segment only a clue-ledger path leads anywhere: the clue
    // overlay opens on the clue the path names.
    void revealField(std::optional<Uuid> segmentId, const QString& fieldPath,
                     std::optional<::editor::IssueFieldLocator> locator = std::nullopt);
    // Opens the clue overlay (selecting the clue when given); false while it
    // cannot open.
    bool openPropositionOverlay(std::optional<Uuid> clueId = std::nullopt);
    [[nodiscard]] const FlowEditorFlashes& flashes() const { return *flashes_; }

    QCoro::Task<> back();
    QCoro::Task<> discard();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildCanvas();
    void buildSidePane();
    // What the child sheet and a child's "编辑节点" know of this node; none
    // while the node cannot be found.
    [[nodiscard]] std::optional<workspace::ChildNodeManagerSheetRequest> childRequest() const;
    void openChildNode(const editor::NodePtr& child);
    // Closes the child sheet, if open, before the page leaves.
    QCoro::Task<> prepareClose();
    void rebuildPane(bool force = false);
    void refreshClueTools();
    void refreshOverlay();
    [[nodiscard]] QWidget* buildStemEditor(const SegmentPtr& segment, QWidget* parent);
    // The stem clue draft: a selection of the stem proposed as a clue, which
    // becomes one only once confirmed.
    void extractStemSelection(const platform::richtext::Delta& stem, platform::richtext::Selection selection);
    void confirmStemDraft(const QString& text);
    void cancelStemDraft();
    // Scrolls the pane to the stem editor's part of this name.
    void revealStemPart(const QString& objectName);
    void applySplit();
    void consumeFieldFocus(const Uuid& segmentId, const QString& group,
                           const std::optional<::editor::IssueFieldLocator>& locator);
    void applyFlashes();
    void flashHighlightHost();
    // The key a field of the segment registered with the page under, for a
    // field group ("derivation", "output", "narrative"); empty for others.
    [[nodiscard]] QString fieldKeyOfGroup(const Uuid& segmentId, const QString& group) const;
    [[nodiscard]] ::editor::FlowValidationOptions validationOptions() const;
    [[nodiscard]] platform::richtext::EmbedBuilderList fieldEmbedBuilders(const FlowPtr& flow, const Uuid& segmentId) const;
    // The node editor's builders after one for each picture or video put
    // into this flow and not yet synced, which shows it from its bytes.
    [[nodiscard]] platform::richtext::EmbedBuilderList mediaEmbedBuilders() const;
    // Into a field of the card or the stem's explanation.
    void insertFieldMedia(node_editor::body::BodyRichField* view, bool isVideo);
    void importIntoField(node_editor::body::BodyRichField* view);
    // A picture or video came or went: the fields and cards show it.
    void refreshMediaBuilders();
    void registerHandlers();
    void unregisterHandlers();
    void leave(const std::optional<SolutionFlowEditorResult>& result);

    platform::state::Container& container_;
    Inputs inputs_;
    std::unique_ptr<SolutionFlowEditorController> controller_;
    std::unique_ptr<FlowEditorClueTools> clueTools_;
    std::shared_ptr<PageSegmentHost> segmentHost_;
    // The ledger the card's clue tools were last built for.
    std::vector<model::PropositionPtr> clueToolsLedger_;
    std::shared_ptr<model::PropositionHighlightController> highlight_ =
        std::make_shared<model::PropositionHighlightController>();
    std::shared_ptr<model::HighlightScrollTracker> tracker_ = std::make_shared<model::HighlightScrollTracker>();
    platform::state::Subscription highlightListener_;
    clues::PropositionHighlightOverlay* overlay_ = nullptr;
    std::vector<model::PropositionPtr> overlayLedger_;
    bool overlayPlaced_ = false;
    canvas::SolutionFlowCanvas* canvas_ = nullptr;
    QSplitter* split_ = nullptr;
    QScrollArea* pane_ = nullptr;
    segments::SegmentEditorCard* card_ = nullptr;
    segments::StemSegmentEditor* stem_ = nullptr;
    std::optional<QString> pendingDraftText_;
    int draftSeq_ = 0;
    platform::ui::Button* discard_ = nullptr;
    app::shared_views::HelpTopicCard* guideCard_ = nullptr;
    platform::state::ProviderWatcher* guideWatcher_ = nullptr;
    std::shared_ptr<bool> guideCancelled_ = std::make_shared<bool>(false);
    segments::FlowEditorSidePane* sidePane_ = nullptr;
    std::shared_ptr<std::function<QCoro::Task<>()>> closeSideSheet_ =
        std::make_shared<std::function<QCoro::Task<>()>>();
    std::unique_ptr<PaneReveal> paneReveal_;
    std::unique_ptr<FlowEditorFlashes> flashes_ = std::make_unique<FlowEditorFlashes>();
    QPointer<QWidget> flashMark_;
    std::shared_ptr<canvas::FlowIssuesButtonMemory> issuesMemory_ = std::make_shared<canvas::FlowIssuesButtonMemory>();
    std::optional<Uuid> revealSegmentId_;
    // The clue the highlight rule flashed last.
    std::optional<Uuid> highlightFlash_;
    int revealCount_ = 0;
    std::optional<double> savedRatio_;
    bool applyingSplit_ = false;
    bool left_ = false;
};

// The page opener the node editors' launch calls: the page pushed as a
// full-page route over the context's overlay host, its result the pop value.
QCoro::Task<std::optional<SolutionFlowEditorResult>> openSolutionFlowEditor(
    SolutionFlowDraftCallbacks callbacks, node_editor::actions::SolutionFlowPanelState state,
    models::SolutionFlowScopeKind scopeKind, QString scopeRefId, node_editor::actions::FlowEditorLaunch launch);

}  // namespace solution_flow::flow_editor
