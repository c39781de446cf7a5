/*
 * Shows a mind map of the current index in a side panel, with a shared drawing board laid over it.
 * State enters through setState, which first updates the board's input and then shows a
 * placeholder, repaints the map or rebuilds it. A rebuild hands the view a fresh config whose
 * callbacks make the node cards and the overlay layer. That layer passes painting, hit tests and
 * pointer events to the one board the panel holds, and controller changes trigger a repaint.
 */
#include "learning/presentation/presentation_mindmap_panel.h"

#include "learning/blackboard/blackboard_controller.h"
#include "learning/blackboard/board_overlays.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_overlay_layer.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace learning {

namespace {

constexpr double kMindmapCanvasMargin = 2000;

// Pointer types without a case of their own, such as a generic or unknown one, count as mouse, so
// the result is never empty.
std::optional<PointerDeviceKind> kindOf(QPointingDevice::PointerType type) {
    switch (type) {
    case QPointingDevice::PointerType::Pen:
        return PointerDeviceKind::stylus;
    case QPointingDevice::PointerType::Eraser:
        return PointerDeviceKind::invertedStylus;
    case QPointingDevice::PointerType::Finger:
        return PointerDeviceKind::touch;
    default:
        return PointerDeviceKind::mouse;
    }
}

// The mind map's own layer type, over the shared board.
class MindmapBoardLayer final : public mindmap::canvas::MindmapOverlayLayer {
public:
    explicit MindmapBoardLayer(std::shared_ptr<CanvasBoard> board) : board_(std::move(board)) {}
    void paint(QPainter& painter, const QRectF& canvas) override { board_->paint(painter, canvas); }
    // The hit test receives only a position, so the device kind comes from the global pointer
    // state, with mouse as the fallback when none is recorded there.
    [[nodiscard]] bool hitTest(QPointF position) const override {
        return board_->takes(position, app::pointer::pointerState().currentPointerKind.value_or(PointerDeviceKind::mouse));
    }
    void pointerEvent(const mindmap::canvas::OverlayPointerEvent& event) override {
        using Phase = mindmap::canvas::OverlayPointerEvent::Phase;
        // Any phase other than down, move or up reaches the board as cancel.
        const auto phase = event.phase == Phase::down   ? CanvasBoard::Phase::down
                           : event.phase == Phase::move ? CanvasBoard::Phase::move
                           : event.phase == Phase::up   ? CanvasBoard::Phase::up
                                                        : CanvasBoard::Phase::cancel;
        board_->pointer(phase, event.position, kindOf(event.kind));
    }

private:
    // Shared with the panel, so a layer owned elsewhere still keeps its board alive.
    std::shared_ptr<CanvasBoard> board_;
};

}  // namespace

PresentationMindmapPanel::PresentationMindmapPanel(platform::state::Container& container, BlackboardController& controller,
                                                   std::function<void(const NodePtr&)> onNodeTap, QWidget* parent)
    : QWidget(parent),
      container_(container),
      controller_(controller),
      onNodeTap_(std::move(onNodeTap)),
      board_(std::make_shared<CanvasBoard>(controller, BlackboardLayerKind::mindmap)) {
    setObjectName(QStringLiteral("presentation-mindmap-panel"));
    auto* column = new QVBoxLayout(this);
    // The one pixel on the right keeps the children off the border line that paintEvent draws
    // there.
    column->setContentsMargins(0, 12, 1, 0);
    column->setSpacing(8);
    auto* title = new platform::ui::Label(QStringLiteral("题谱脑图"), platform::ui::TextRole::titleMedium);
    title->setWeight(600);
    title->setContentsMargins(16, 0, 16, 0);
    column->addWidget(title);
    column->addWidget(new platform::ui::Divider);
    // The placeholder and the map have the same stretch, and setState shows one and hides the
    // other, so they take turns filling the space under the divider.
    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("presentation-sidebar-loading-empty"));
    column->addWidget(loading_, 1);
    view_ = new mindmap::canvas::MindmapView(&container_);
    view_->hide();
    column->addWidget(view_, 1);
    // The map's ink repaints with every change of the board.
    listening_ = controller_.addListener([this] {
        if (auto* viewport = view_->viewport()) viewport->update();
        view_->update();
    });
}

PresentationMindmapPanel::~PresentationMindmapPanel() = default;

void PresentationMindmapPanel::setState(const PresentationState& state) {
    state_ = state;
    // This runs before the early returns below, so a mode change reaches the board even while the
    // index is absent or the map stays as it is. The first flag is true only in drawing mode, the
    // second in every mode but hidden.
    board_->setInput(state.blackboardMode == BlackboardMode::drawing, state.blackboardMode != BlackboardMode::hidden,
                     resolveBlackboardPointerProfile(state.blackboardMode));
    const auto current = state.currentNode ? std::optional(state.currentNode->id()) : std::nullopt;
    // The shown values are left alone here, so if the same index, node and bookmark come back, the
    // existing map reappears without a rebuild.
    if (!state.index) {
        loading_->show();
        view_->hide();
        return;
    }
    loading_->hide();
    view_->show();
    // A rebuild is needed only when the index, current node or bookmark differs, because the card
    // builder holds copies of the last two.
    if (shownIndex_ == state.index && shownCurrent_ == current && shownBookmark_ == state.lastLectureNodeId) {
        view_->update();
        return;
    }
    shownIndex_ = state.index;
    shownCurrent_ = current;
    shownBookmark_ = state.lastLectureNodeId;
    rebuildMap();
}

// Needs a non-null state_.index, which setState checks before calling, and the shown values
// already updated, since the cards are marked from them.
void PresentationMindmapPanel::rebuildMap() {
    mindmap::canvas::MindmapViewConfig config;
    config.index = state_.index->index;
    config.type = mindmap::canvas::MindmapType::preview;
    config.canvasMargin = kMindmapCanvasMargin;
    // Mouse and pens reach the board; touch pans the map.
    config.overlayPenGate = true;
    config.overlayTrackpadDraws = state_.blackboardMode == BlackboardMode::drawing;
    const auto current = shownCurrent_;
    const auto bookmark = shownBookmark_;
    const auto tap = onNodeTap_;
    config.nodeBuilder = [current, bookmark, tap](QWidget*, const editor::NodePtr& node, const editor::NodePtr&) {
        mindmap::cards::MindmapNodeCard card;
        card.node = node;
        card.onTap = [tap](const editor::NodePtr& tapped) { tap(tapped); };
        // The sync state serves here as the marker of the current node: if A is current, A's card
        // gets savedNotSynced and B's gets synced. With no current node every card gets synced.
        card.syncState = current && node->id() == *current ? mindmap::cards::NodeSyncVisualState::savedNotSynced
                                                          : mindmap::cards::NodeSyncVisualState::synced;
        card.lastTaught = bookmark && node->id() == *bookmark;
        return card;
    };
    const auto board = board_;
    // Each layer built wraps the same board, so the ink does not depend on one layer's lifetime.
    config.overlayBuilder = [board](QWidget*) { return std::make_unique<MindmapBoardLayer>(board); };
    view_->setConfig(std::move(config));
}

void PresentationMindmapPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto theme = platform::ui::themeForPalette(palette());
    painter.fillRect(rect(), theme->colors.background);
    // At a width of 300 this fills the column x = 299, the pixel left free by the layout's right
    // margin.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), theme->colors.border);
}

}  // namespace learning
