#pragma once

#include "platform/geometry/transform4.h"
#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"
#include "solution_flow/clues/empty_flow_preview.h"
#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/proposition_highlight.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace platform::ui {
class Button;
}

// The 途衡 section of a problem inside other pages (the node editor, the
// node preview): the flow's warnings with links that locate them, a
// read-only preview of the flow with the clue overlay, "全屏查看" into
// "途衡预览", and the empty state when there is no flow content.
namespace solution_flow::clues {

class ReadonlySolutionFlowView;

struct SolutionFlowPanelInputs {
    protocol::models::SolutionFlowScopeKind scopeKind = protocol::models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    // The flow to show now (none without one); asked on every refresh.
    std::function<model::FlowPtr()> resolveFlow;
    // The flow's check report; none without a check.
    std::function<std::optional<model::SolutionFlowCheckReport>(const model::FlowPtr&)> checkFlow;
    std::optional<QString> stemQuestion;
    // The host's builders; the read-only set without them.
    std::optional<platform::richtext::EmbedBuilderList> embedBuilders;
    // An author's preview of a product: never locates, never opens the editor,
    // and may show its remote load's failure.
    bool authorPreview = false;
    std::optional<FlowLoadFailure> loadFailure;
    std::function<void(QWidget* context, const QString& scopeRefId)> onOpenEditor;
    std::function<void(QWidget* context, const QString& scopeRefId, const editor::SolutionFlowFocusRequest& request)>
        onLocateIssue;
    bool showEditorButton = false;
    // The flow's child nodes by id for its child-node cards (none: drawn as
    // unresolved), and a tapped child-node card (never in an author preview).
    std::function<editor::NodePtr(const protocol::Uuid&)> childLookup;
    std::function<void(QWidget* context, const editor::NodePtr& node)> onOpenChildNode;
};

// The panel's inline preview height for the cards' bounds: 160 more,
// within 240..600.
[[nodiscard]] double flowPanelPreviewHeight(double cardsHeight);
// The focus request of an issue's locator.
[[nodiscard]] editor::SolutionFlowFocusRequest focusRequestOf(const model::ValidationIssue& issue);
// It names a segment or a field.
[[nodiscard]] bool hasTarget(const editor::SolutionFlowFocusRequest& request);

class SolutionFlowPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SolutionFlowPanel(SolutionFlowPanelInputs inputs, QWidget* parent = nullptr);
    ~SolutionFlowPanel() override;

    // Resolves the flow again; a new flow (or a new key) rebuilds.
    void refresh();
    // "全屏查看": "途衡预览" over the page until it closes.
    QCoro::Task<> openFullscreen();

    [[nodiscard]] const model::FlowPtr& flow() const { return flow_; }
    [[nodiscard]] bool hasWarnings() const { return !warnings_.issues.empty(); }
    [[nodiscard]] const model::FlowIssueLists& warnings() const { return warnings_; }
    [[nodiscard]] double previewHeight() const { return previewHeight_; }
    [[nodiscard]] int generation() const { return generation_; }
    [[nodiscard]] bool fullscreenOpen() const { return fullscreenOpen_; }
    [[nodiscard]] const std::optional<platform::geometry::Transform4>& storedTransform() const {
        return storedTransform_;
    }
    [[nodiscard]] QString inlineViewportKey() const;
    [[nodiscard]] QString fullscreenViewportKey() const;
    [[nodiscard]] ReadonlySolutionFlowView* preview() const { return preview_; }
    [[nodiscard]] EmptyFlowPreview* emptyPreview() const { return empty_; }
    [[nodiscard]] platform::ui::Button* editorButton() const { return editorButton_; }
    [[nodiscard]] platform::ui::Button* warningButton() const { return warningButton_; }
    [[nodiscard]] platform::ui::Button* fullscreenButton() const { return fullscreenButton_; }
    [[nodiscard]] const std::shared_ptr<model::PropositionHighlightController>& controller() const {
        return controller_;
    }
    // The inline preview's reported cards' bounds (what the canvas reports).
    void applyContentHeight(double cardsHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void rebuildChrome();
    void updatePreview();
    void checkStaleHighlight();
    [[nodiscard]] QString scopeKey() const;

    SolutionFlowPanelInputs inputs_;
    std::shared_ptr<model::PropositionHighlightController> controller_ =
        std::make_shared<model::PropositionHighlightController>();
    std::shared_ptr<model::HighlightScrollTracker> tracker_ = std::make_shared<model::HighlightScrollTracker>();
    double previewHeight_ = 400;
    bool clearScheduled_ = false;
    std::optional<platform::geometry::Transform4> storedTransform_;
    int generation_ = 0;
    bool fullscreenOpen_ = false;
    bool built_ = false;

    model::FlowPtr flow_;
    std::optional<model::SolutionFlowCheckReport> report_;
    model::FlowIssueLists warnings_;
    QString shownKey_;

    QVBoxLayout* column_ = nullptr;
    QWidget* chrome_ = nullptr;
    QWidget* warningList_ = nullptr;
    QWidget* previewFrame_ = nullptr;
    ReadonlySolutionFlowView* preview_ = nullptr;
    EmptyFlowPreview* empty_ = nullptr;
    platform::ui::Button* editorButton_ = nullptr;
    platform::ui::Button* warningButton_ = nullptr;
    platform::ui::Button* fullscreenButton_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "途衡预览": the same flow over the page, sharing the panel's highlight,
// fitted on its first layout; "暂无途衡内容" without content.
struct FlowPreviewData;

class FlowPreviewDialog : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    FlowPreviewDialog(const FlowPreviewData& data, const SolutionFlowPanelInputs& inputs,
                      std::shared_ptr<model::PropositionHighlightController> controller,
                      std::shared_ptr<model::HighlightScrollTracker> tracker, QString viewportKey, QSize size,
                      QWidget* parent = nullptr);

    [[nodiscard]] ReadonlySolutionFlowView* preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReadonlySolutionFlowView* preview_ = nullptr;
};

}  // namespace solution_flow::clues
