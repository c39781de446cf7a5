#pragma once

#include "platform/geometry/transform4.h"
#include "platform/richtext/embed_view.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "solution_flow/model/proposition_highlight.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/flow_viewport.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QPainter;
class QWidget;

// What a host hands the solution-flow canvas on each build: the flow's
// lists, the requests, the callbacks and the settings of its profile.
namespace solution_flow::canvas {

using platform::geometry::Transform4;
using protocol::Uuid;
namespace models = protocol::models;

// The zoom operations the free mode hands its host, in this order.
struct FlowCanvasCallbacks {
    std::function<void()> zoomIn;
    std::function<void()> zoomOut;
    std::function<void()> zoomToActualSize;
    std::function<void()> resetView;
};

// A pointer event as the overlay layer receives it, in canvas coordinates.
struct FlowOverlayPointerEvent {
    enum class Phase { down, move, up, cancel };
    Phase phase = Phase::down;
    QPointF position;
    Qt::MouseButton button = Qt::NoButton;
};

// A host's layer that moves and scales with the content (the presentation's
// board). It paints under the viewport transform, over the cards.
class FlowCanvasOverlayLayer {
public:
    virtual ~FlowCanvasOverlayLayer() = default;
    virtual void paint(QPainter& painter, const QRectF& canvas) = 0;
    [[nodiscard]] virtual bool hitTest(QPointF position) const { return true; }
    virtual void pointerEvent(const FlowOverlayPointerEvent& event) = 0;
};

// The three flags the canvas copies into the two stages of its overlay.
struct FlowCanvasLayerFlags {
    bool hitTestable = true;
    bool pointerKindGate = false;
    bool gateOtherKinds = false;
};

// What the editor's issues button keeps while the toolbar row is built
// again on every change: whether must-fix items were there at its last
// build, whether it opened by itself already, and whether its list is open.
// The host holds it; the row starts it afresh once nothing is pending.
struct FlowIssuesButtonMemory {
    bool hadMustFix = false;
    bool autoOpenScheduled = false;
    bool open = false;
};

struct SolutionFlowCanvasParams {
    std::vector<models::Ptr<models::SolutionSegment>> segments;
    std::vector<models::Ptr<models::SolutionSegmentEdge>> edges;
    std::vector<models::Ptr<models::SolutionProposition>> ledger;
    std::optional<QString> stemQuestion;
    std::function<models::Ptr<models::ServerNode>(const Uuid&)> childLookup;
    std::unordered_map<Uuid, QString> stepLabels;
    std::optional<Uuid> selectedSegmentId;

    std::optional<Uuid> focusSegmentId;
    model::FlowFocusViewportMode focusMode = model::FlowFocusViewportMode::centerPreserveScale;
    std::optional<QString> focusKey;
    bool focusEnabled = true;
    std::optional<Uuid> revealSegmentId;
    std::function<void()> onRevealHandled;

    std::unordered_map<Uuid, int> inDegrees;
    std::unordered_map<Uuid, int> outDegrees;
    std::function<void(const Uuid&)> onSelectSegment;
    std::function<void(const Uuid&, bool parallel, bool narrative)> onInsertSegment;
    std::function<void(const Uuid&)> onDeleteSegment;
    std::function<void(const models::Ptr<models::ServerNode>&)> onOpenChildNode;
    std::function<void(const QString& token)> onOpenUnresolvedChildNode;

    bool readOnly = false;
    bool showMatchClaims = true;
    platform::richtext::EmbedBuilderList embedBuilders;
    double contentMargin = 0;
    std::function<std::unique_ptr<FlowCanvasOverlayLayer>(QSizeF contentSize)> overlayBuilder;
    FlowCanvasLayerFlags overlayFlags;
    // Owned by the canvas once given; placed 16 from the right and bottom.
    QWidget* cornerOverlay = nullptr;
    std::function<void(const QRectF& canvasRect, const QRectF& contentRect, QSizeF canvasSize)> onContentGeometry;
    std::function<void(QPointF offset)> onLayoutOrigin;
    bool selectedIsStemAnalysis = false;
    bool fitBeforeFocus = false;
    std::optional<Transform4> initialTransform;
    std::function<void(const Transform4&)> onViewportChanged;
    std::function<void()> onWidthChanged;
    std::optional<QString> viewportKey;
    std::shared_ptr<model::PropositionHighlightController> highlightController;
    std::optional<std::unordered_set<Uuid>> revealedClueIds;
    bool forwardWheelToParent = false;
    std::optional<QRectF> extraContentRect;
    model::FlowViewportProfile viewportProfile = model::FlowViewportProfile::tiled;
    std::function<void(const FlowCanvasCallbacks&)> onCanvasCallbacks;
    bool lectureResizeActive = false;
    bool lectureDividerDragging = false;

    // The toolbar's inputs (the editor only).
    int historyRevision = 0;
    bool canUndo = false;
    bool canRedo = false;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    model::FlowIssueLists warningIssues;
    std::vector<editor::PropositionReferenceIssue> mustFixIssues;
    bool legacyTopologyNoEdges = false;
    bool missingStemHead = false;
    std::function<void()> onRepairFlow;
    std::function<void(const editor::PropositionReferenceIssue&)> onLocateMustFix;
    std::function<void(const editor::ValidationIssue&)> onLocateIssue;
    std::shared_ptr<FlowIssuesButtonMemory> issuesButtonMemory;
    // The insert-next first-use guide: whether a press should show it now,
    // and its record once the help showed itself.
    std::function<QCoro::Task<bool>()> insertNextGuide;
    std::function<void()> onInsertNextGuideShown;
};

}  // namespace solution_flow::canvas
