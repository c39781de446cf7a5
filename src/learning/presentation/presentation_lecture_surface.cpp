/*
 * Shows the presentation's current node: a section or directory as an intro scene, a problem node
 * as a scrolling statement above a flow canvas with its reveal bar. States come in through
 * setState, which replaces the widgets only when the board, the expansion or the way back changes.
 * For a problem node the revealed steps then go through buildFlowStack into the canvas's
 * parameters; highlight changes and focus steps run that build again from the stored flowState_.
 * Work that needs a finished layout waits for the next frame and is dropped if the scroll view or
 * flow it was meant for is gone by then.
 */
#include "learning/presentation/presentation_lecture_surface.h"

#include "content/format/json_payloads.h"
#include "learning/blackboard/blackboard_controller.h"
#include "learning/blackboard/board_overlays.h"
#include "learning/presentation/presentation_intro_scene.h"
#include "learning/presentation/presentation_notifier.h"
#include "learning/presentation/presentation_text.h"
#include "learning/presentation/problem_area_layout.h"
#include "protocol/models/spectrum.h"
#include "learning/presentation/revealed_flow_subset.h"
#include "learning/presentation/step_reveal_bar.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "solution_flow/canvas/canvas_zoom_controls.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "solution_flow/model/proposition_highlight.h"
#include "solution_flow/clues/readonly_flow_embed_builders.h"
#include "solution_flow/model/flow_records.h"
#include "spectrum_editor/session/index/mind_map_index.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace learning {

namespace ui = platform::ui;
namespace fc = solution_flow::canvas;
namespace sfm = solution_flow::model;

namespace {

// The inner board as the flow canvas's layer: painted under the canvas's
// transform, fed the pointers the canvas's stages admit.
class FlowBoardLayer final : public fc::FlowCanvasOverlayLayer {
public:
    FlowBoardLayer(std::shared_ptr<CanvasBoard> board, QSizeF size)
        : board_(std::move(board)), region_(QPointF(0, 0), size) {
        // The board gets a region at once, so it has one before the first paint.
        board_->setRegion(region_);
    }
    // The canvas builds its layer once, for the size of what it showed then;
    // the board annotates the canvas as it is now, grown with each step.
    void paint(QPainter& painter, const QRectF& canvas) override {
        // region_ mirrors what this layer last gave the board, so the board is told only when the
        // rectangle really differs.
        if (canvas != region_) {
            region_ = canvas;
            board_->setRegion(canvas);
        }
        board_->paint(painter, canvas);
    }
    [[nodiscard]] bool hitTest(QPointF position) const override {
        // The position says nothing about the device, so the kind comes from the application's
        // pointer state, with the mouse assumed while none is known. pointerEvent uses the same
        // rule, so a hit test and the event after it judge the pointer alike.
        return board_->takes(position, app::pointer::pointerState().currentPointerKind.value_or(PointerDeviceKind::mouse));
    }
    void pointerEvent(const fc::FlowOverlayPointerEvent& event) override {
        using Phase = fc::FlowOverlayPointerEvent::Phase;
        // Whatever is not down, move or up reaches the board as a cancel.
        const auto phase = event.phase == Phase::down   ? CanvasBoard::Phase::down
                           : event.phase == Phase::move ? CanvasBoard::Phase::move
                           : event.phase == Phase::up   ? CanvasBoard::Phase::up
                                                        : CanvasBoard::Phase::cancel;
        board_->pointer(phase, event.position,
                        app::pointer::pointerState().currentPointerKind.value_or(PointerDeviceKind::mouse));
    }

private:
    // Shared with the surface, which keeps its own reference: the board outlives a layer that goes
    // away with its canvas.
    std::shared_ptr<CanvasBoard> board_;
    QRectF region_;
};

// A node opened from the lecture: a child of the current node is drilled
// into (Backspace comes back), any other node replaces the stack.
QCoro::Task<> openFromLecture(std::shared_ptr<Presentation> presentation, NodePtr node) {
    // Both parameters are taken by value, so the coroutine frame keeps the presentation and the
    // node alive across the suspension, even when the widget that started it is gone.
    const auto state = presentation->current();
    bool child = false;
    if (state.currentNode && state.index)
        for (const auto& candidate : (*state.index)->childrenOf(*state.currentNode))
            child = child || (candidate && candidate->id() == node->id());
    // Without a current node or an index `child` stays false, so the node is selected rather than
    // drilled into.
    co_await (child ? presentation->drillInto(std::move(node)) : presentation->selectNode(std::move(node)));
}

// The index counts from 0: index 1 of 3 reads "题目 2 / 3" while collapsed. Expanded, the numbers
// are left out, and with one problem or none the title is the same in both cases.
QString problemHeaderTitle(std::size_t count, int index, bool expanded) {
    if (count <= 1) return QStringLiteral("题目内容");
    if (expanded) return QStringLiteral("题目");
    return QStringLiteral("题目 %1 / %2").arg(index + 1).arg(count);
}

}  // namespace

PresentationLectureSurface::PresentationLectureSurface(std::shared_ptr<Presentation> presentation,
                                                       BlackboardController& controller, QWidget* parent)
    : QWidget(parent),
      presentation_(std::move(presentation)),
      controller_(controller),
      innerBoard_(std::make_shared<CanvasBoard>(controller, BlackboardLayerKind::inner)),
      highlight_(std::make_shared<sfm::PropositionHighlightController>()),
      tracker_(std::make_shared<sfm::HighlightScrollTracker>()) {
    setObjectName(QStringLiteral("presentation-lecture-surface"));
    // Each change of the highlight builds the flow again; while no flow state is stored,
    // buildFlowStack returns at once.
    highlightListener_ = highlight_->observe([this] { buildFlowStack(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget;
    // Constructed with body_ as parent, the layout installs itself there. clearBody empties it but
    // never removes it, so body_->layout() stays valid for the surface's whole life.
    new QVBoxLayout(body_);
    body_->layout()->setContentsMargins(16, 12, 16, 0);
    body_->layout()->setSpacing(0);
    body_->installEventFilter(this);
    column->addWidget(body_, 1);
}

// The listener captures a bare `this`, and highlight_ is shared with the canvas parameters and the
// clue panel. Closing it here, before the base class destroys the child widgets, keeps a late
// highlight change from calling into a half-destroyed surface.
PresentationLectureSurface::~PresentationLectureSurface() { highlightListener_.close(); }

solution_flow::clues::PropositionHighlightOverlay* PresentationLectureSurface::clueOverlay() const { return clueOverlay_; }

void PresentationLectureSurface::clearBody() {
    auto* layout = body_->layout();
    // takeAt hands over the item but not its widget, so both are deleted; deleting a widget takes
    // its children along, such as the statement inside the scroll area.
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed into the widgets just deleted. Null is also how the other methods tell that no
    // flow or statement is shown, so a new member pointing into the body has to be reset here too.
    canvas_ = nullptr;
    zoom_ = nullptr;
    noFlow_ = nullptr;
    revealBar_ = nullptr;
    problemHeader_ = nullptr;
    problemScroll_ = nullptr;
    problemColumn_ = nullptr;
    problemGap_ = nullptr;
    content_ = nullptr;
    shownFlow_ = nullptr;
    // -1 matches no real count: the next problem state cannot take the early return in
    // showProblemNode, nor is its count reported to focus_ as a change.
    shownCount_ = -1;
    shownMode_.reset();
    lastCanvasOrigin_.reset();
    flowState_.reset();
    clueOverlay_ = nullptr;
}

// Moves the inner ink along when the canvas's layout origin moves, so that strokes stay over what
// they were written on. The first origin after a reset is only recorded, as there is nothing to
// compare it with. An origin going from (0, 0) to (30, 0) shifts each inner stroke by (30, 0).
void PresentationLectureSurface::followCanvasOrigin(QPointF origin) {
    const auto previous = lastCanvasOrigin_;
    lastCanvasOrigin_ = origin;
    if (!previous) return;
    // The length is compared squared: a shift of (0.5, 0) gives 0.25 and leaves the ink alone,
    // (0.6, 0) gives 0.36 and moves it.
    const auto shift = origin - *previous;
    // Half a pixel or less is layout noise, not a move.
    if (QPointF::dotProduct(shift, shift) <= 0.25) return;
    for (auto& stroke : controller_.mutableStrokesOf(BlackboardLayerKind::inner)) stroke = stroke.shifted(shift);
    // The strokes move now, but the listeners hear of it in a microtask, after the canvas's
    // callback has returned. The surface may be destroyed in between, hence the QPointer.
    platform::async::scheduleMicrotask([self = QPointer<PresentationLectureSurface>(this)] {
        if (self) self->controller_.notifyListeners();
    });
}

void PresentationLectureSurface::placeZoomControls() {
    if (!canvas_ || !zoom_) return;
    // Only once something is revealed, and only where the flow has room.
    const bool show = revealedAny_ && canvas_->height() >= 244;
    zoom_->setVisible(show);
    if (!show) return;
    // The size must be settled before the move, which counts back from the canvas's bottom right
    // corner: controls of 40 by 130 on a canvas of 800 by 600 land at (744, 414).
    zoom_->adjustSize();
    zoom_->move(canvas_->width() - 16 - zoom_->width(), canvas_->height() - 56 - zoom_->height());
    zoom_->raise();
}

// The height left for the clue panel, never below 64. A canvas 600 high gives 392 with the zoom
// buttons shown and 532 without; one 100 high would leave 32 and gets 64, as does a missing
// canvas. The condition for the buttons has to match the one in placeZoomControls, or the panel
// reserves room for buttons that are not there.
double PresentationLectureSurface::clueOverlayMaxHeight() const {
    const double height = canvas_ ? canvas_->height() : 0;
    const bool showZoom = revealedAny_ && height >= 244;
    return std::max(64.0, height - 68.0 - (showZoom ? 140.0 : 0.0));
}

// Gives the statement its own height up to the share splitLectureHeight allows; the flow takes the
// rest through its stretch. With a share of 300, a statement of 120 gets 120, and one of 500 gets
// 300 and scrolls. Runs when the body is resized, when the column asks for a layout and when a
// flow appears or goes.
void PresentationLectureSurface::layoutProblemArea() {
    if (!problemScroll_ || !problemColumn_) return;
    const auto margins = body_->layout()->contentsMargins();
    const auto split = splitLectureHeight(body_->height() - margins.top() - margins.bottom(), hasSegments_);
    const int width = problemScroll_->viewport()->width();
    const int content = problemColumn_->hasHeightForWidth() ? problemColumn_->heightForWidth(width)
                                                            : problemColumn_->sizeHint().height();
    const int height = static_cast<int>(std::min<double>(content, split.problemMax));
    // Fixing the height asks for another layout, and layout requests of the column lead back here,
    // so an unchanged height is left alone.
    if (problemScroll_->height() != height || problemScroll_->minimumHeight() != height) problemScroll_->setFixedHeight(height);
    problemScroll_->setVisible(split.problemMax > 0);
    problemGap_->setFixedHeight(static_cast<int>(split.gap));
}

// Prepares the return to the remembered offset of this board. An offset of half a pixel or less
// needs no target. The first attempt waits for a frame, because the bar has no useful range until
// the new widgets are laid out.
void PresentationLectureSurface::attachProblemScroll() {
    const auto remembered = presentation_->rememberedLectureScroll().value_or(0);
    pendingScrollTarget_ = remembered > 0.5 ? std::optional<double>(remembered) : std::nullopt;
    scrollAttempts_ = 0;
    // Three cases: a change made by restoreProblemScroll itself is ignored, a change while a
    // target is pending leads to another attempt, and any other change is a real scroll and is
    // remembered.
    connect(problemScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (jumping_) return;
        if (pendingScrollTarget_) {
            restoreProblemScroll();
        } else {
            reportProblemScroll();
        }
    });
    afterFrame([this] { restoreProblemScroll(); });
}

// The action may capture a bare `this`, since it runs only once `self` has proved alive. The
// scroll view is noted when the call is scheduled, so an action left over from a replaced board is
// dropped instead of moving the new one.
void PresentationLectureSurface::afterFrame(std::function<void()> action) {
    // Only for the scroll view shown now: a later board has its own.
    platform::async::addPostFrameCallback(
        [self = QPointer<PresentationLectureSurface>(this), scroll = QPointer<QWidget>(problemScroll_), action = std::move(action)] {
            if (self && scroll && scroll == self->problemScroll_ && scroll->isVisibleTo(self)) action();
        });
}

// Makes one attempt at the wanted offset. computeScrollRestoreStep judges from the attempts so
// far, the bar's present maximum and the target where to go now, whether to try again after a
// frame and whether the target is kept.
void PresentationLectureSurface::restoreProblemScroll() {
    if (!problemScroll_) return;
    auto* bar = problemScroll_->verticalScrollBar();
    const double target = pendingScrollTarget_.value_or(presentation_->rememberedLectureScroll().value_or(0));
    const auto step = computeScrollRestoreStep(scrollAttempts_, bar->maximum(), target);
    if (std::abs(bar->value() - step.offset) > 0.5) {
        // QScrollBar emits valueChanged from within setValue; without the flag the handler would
        // call this method again in the middle of the attempt.
        jumping_ = true;
        bar->setValue(static_cast<int>(std::lround(step.offset)));
        jumping_ = false;
    }
    // Returning here leaves the target pending, so in-between positions are not taken for the
    // teacher's own scrolling.
    if (step.retry) {
        ++scrollAttempts_;
        afterFrame([this] { restoreProblemScroll(); });
        return;
    }
    // Once the target is dropped, the bar's changes are reported instead of restored. This has to
    // precede the report below, which holds back while a target further down is pending.
    if (!step.keepTarget) {
        pendingScrollTarget_.reset();
        scrollAttempts_ = 0;
    }
    if (step.reached) reportProblemScroll();
}

void PresentationLectureSurface::reportProblemScroll() {
    if (!problemScroll_) return;
    // With a target of 400 and the bar only at 150, a report would overwrite the remembered 400
    // with 150, so it is skipped until the target is reached or dropped.
    const double at = problemScroll_->verticalScrollBar()->value();
    // Still on the way to a remembered place further down.
    if (pendingScrollTarget_ && *pendingScrollTarget_ > 0.5 && *pendingScrollTarget_ > at + 0.5) return;
    presentation_->rememberLectureScroll(at);
    emit lectureScrolled(at);
}

// The canvas for a problem node, the intro scene for a section or directory, null while neither is
// shown.
QWidget* PresentationLectureSurface::flowArea() const {
    if (canvas_) return canvas_;
    return intro_.data();
}

// Announces the layout at once, as a new widget already makes earlier measurements stale; its
// later moves, resizes, shows and hides are announced by eventFilter.
void PresentationLectureSurface::watchLayout(QWidget* widget) {
    widget->installEventFilter(this);
    emit layoutChanged();
}

// Only observes: each event is passed on to the base class, and none is swallowed here.
bool PresentationLectureSurface::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == canvas_ || watched == revealBar_ || watched == intro_) emit layoutChanged();
        if (watched == canvas_ && event->type() == QEvent::Resize) {
            placeZoomControls();
            // New inputs make the panel build its rows afresh, so it gets them only when the
            // resize really changed its height; the other inputs are carried over as they are.
            if (clueOverlay_ && clueOverlay_->inputs().panelHeight != clueOverlayMaxHeight()) {
                auto clues = clueOverlay_->inputs();
                clues.panelHeight = clueOverlayMaxHeight();
                clueOverlay_->setInputs(std::move(clues));
            }
            if (noFlow_) noFlow_->setGeometry(canvas_->rect());
        }
        if (watched == body_ && event->type() == QEvent::Resize) layoutProblemArea();
        break;
    case QEvent::LayoutRequest:
        // Content that changes its size after it was built posts a layout request to its column,
        // and the split between statement and flow is worked out again.
        if (watched == problemColumn_) layoutProblemArea();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString PresentationLectureSurface::problemHeaderText() const {
    if (!problemHeader_) return {};
    const auto* label = problemHeader_->findChild<ui::Label*>(QStringLiteral("presentation-problem-title"));
    return label ? label->text() : QString();
}

// Order matters here: the expansion is reset for a new board before the branches read it, and
// shownBoard_ is replaced only after they have run.
void PresentationLectureSurface::setState(const PresentationState& state) {
    const auto mode = state.blackboardMode;
    innerBoard_->setInput(mode == BlackboardMode::drawing, mode != BlackboardMode::hidden,
                          resolveBlackboardPointerProfile(mode));
    if (!state.currentNode) {
        clearBody();
        shownBoard_.reset();
        return;
    }
    // Every node and problem opens with its problem area expanded.
    if (shownBoard_ != state.boardKey()) problemExpanded_ = true;
    if (state.currentNode->kind() == models::ServerNodeKind::problem) {
        showProblemNode(state);
    } else {
        showIntro(state);
    }
    // Stored last, because showIntro and showProblemNode compare the old key with the new one to
    // decide whether their widgets can stay.
    shownBoard_ = state.boardKey();
    // showIntro returns early for a board already shown, so a change of mode alone reaches the
    // scene through this call.
    if (intro_) intro_->setMode(mode);
}

// Keeps the scene while the board and the way back are the same, which also keeps its pan and
// zoom. content_ is set only here and cleared by clearBody, so it tells that an intro is really on
// show.
void PresentationLectureSurface::showIntro(const PresentationState& state) {
    if (shownBoard_ == state.boardKey() && content_ && shownCanGoBack_ == state.canGoBack()) return;
    clearBody();
    shownCanGoBack_ = state.canGoBack();
    const auto& node = *state.currentNode;
    const bool directory = node.kind() == models::ServerNodeKind::directory;
    auto* paper = new QWidget;
    auto* column = new QVBoxLayout(paper);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new ui::Label(directory ? QStringLiteral("导学引导语") : QStringLiteral("精讲内容"), ui::TextRole::titleMedium);
    label->setWeight(600);
    column->addWidget(label);
    auto* card = new ui::Card;
    card->setObjectName(QStringLiteral("presentation-intro-paper-card"));
    card->setMaximumWidth(720);
    card->setPadding({20, 16, 20, 16});
    const auto text = node.introBody().value_or(QStringLiteral("[]"));
    if (content::format::isDeltaJsonBlank(text)) {
        card->setContent(new ui::Label(directory ? QStringLiteral("暂无导学引导语") : QStringLiteral("暂无精讲内容"),
                                       ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground));
    } else {
        card->setContent(buildPresentationText(text, node.introBodyCosIndexes().value_or(std::vector<protocol::models::Ptr<protocol::models::CosIndex>>{}),
                                               presentationEmbedBuilders(), false));
    }
    column->addWidget(card);
    const auto p = presentation_;
    // Left empty when there is no level above, in which case the scene makes no button. The
    // callback holds the presentation, not the surface.
    std::function<void()> goBack;
    if (state.canGoBack())
        goBack = [p] { platform::async::startDetached(p->goBack(), QStringLiteral("Presentation.goBack")); };
    intro_ = new PresentationIntroScene(controller_, paper, std::move(goBack), body_);
    intro_->setMode(state.blackboardMode);
    body_->layout()->addWidget(intro_);
    content_ = intro_;
    watchLayout(intro_);
}

// Works in two stages. The widgets are built only when the board, the expansion or the way back
// changes; the reveal bar, zoom buttons and notice are then brought up to date on each call.
// Revealing a step therefore keeps the canvas, and the flow is built again only for another flow,
// count or mode.
void PresentationLectureSurface::showProblemNode(const PresentationState& state) {
    const bool sameBoard = shownBoard_ == state.boardKey() && canvas_ && shownExpanded_ == problemExpanded_ &&
                           shownCanGoBack_ == state.canGoBack();
    if (!sameBoard) {
        clearBody();
        shownExpanded_ = problemExpanded_;
        shownCanGoBack_ = state.canGoBack();
        // Holds because the constructor gave body_ a QVBoxLayout; the plain QLayout has no
        // addWidget with a stretch.
        auto* layout = static_cast<QVBoxLayout*>(body_->layout());
        const auto& node = *state.currentNode;
        const auto count = node.problems().size();

        // The problem area: header, problem switches and the statement.
        problemHeader_ = new QWidget;
        auto* header = new QHBoxLayout(problemHeader_);
        header->setContentsMargins(0, 0, 0, 0);
        auto* title = new ui::Label(problemHeaderTitle(count, state.currentProblemIndex, problemExpanded_),
                                    ui::TextRole::titleMedium);
        title->setObjectName(QStringLiteral("presentation-problem-title"));
        title->setWeight(600);
        header->addWidget(title);
        auto* toggle = ui::Button::iconButton(problemExpanded_ ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
        toggle->setToolTip(problemExpanded_ ? QStringLiteral("收起") : QStringLiteral("展开"));
        toggle->setAccessibleName(QStringLiteral("题目区"));
        connect(toggle, &QAbstractButton::clicked, this, [this] {
            problemExpanded_ = !problemExpanded_;
            setState(presentation_->current());
        });
        header->addWidget(toggle);
        if (count > 1) {
            for (std::size_t i = 0; i < count; ++i) {
                auto* pick = new ui::Button(QString::number(i + 1), static_cast<int>(i) == state.currentProblemIndex
                                                                       ? ui::ButtonVariant::primary
                                                                       : ui::ButtonVariant::outline);
                pick->setSize(ui::ButtonSize::small);
                const auto p = presentation_;
                connect(pick, &QAbstractButton::clicked, this, [p, i] { p->selectProblem(static_cast<int>(i)); });
                header->addWidget(pick);
            }
        }
        header->addStretch();
        // The problem area scrolls on its own above the flow, in what
        // height the flow leaves it.
        problemColumn_ = new QWidget;
        auto* problemColumn = new QVBoxLayout(problemColumn_);
        // Room on the right for the scroll bar, which lies over its view.
        problemColumn->setContentsMargins(0, 0, 12, 0);
        problemColumn->setSpacing(8);
        problemColumn->addWidget(problemHeader_);
        if (problemExpanded_ && count > 0) {
            // A slot may hold no problem, and a problem no content; both are shown as an empty
            // document with no media.
            const auto& problem = node.problems()[static_cast<std::size_t>(clampedProblemIndex(node, state.currentProblemIndex))];
            const auto text = problem && problem->content() ? problem->content()->content() : QStringLiteral("[]");
            auto* card = new ui::Card;
            card->setPadding({16, 12, 16, 12});
            const auto media = problem && problem->content() ? problem->content()->cosIndexes()
                                                              : std::vector<protocol::models::Ptr<protocol::models::CosIndex>>{};
            card->setContent(buildPresentationText(text.isEmpty() ? QStringLiteral("[]") : text, media,
                                                   presentationEmbedBuilders(), false));
            problemColumn->addWidget(card);
        }
        if (state.canGoBack()) {
            problemColumn->addSpacing(24);
            auto* back = new ui::Button(QStringLiteral("讲完当前分支，返回上一层"), ui::ButtonVariant::outline);
            back->setObjectName(QStringLiteral("presentation-problem-go-back"));
            back->setLeadingIcon(QStringLiteral("undo"));
            back->setIconPixelSize(16);
            const auto p = presentation_;
            connect(back, &QAbstractButton::clicked, this,
                    [p] { platform::async::startDetached(p->goBack(), QStringLiteral("Presentation.goBack")); });
            problemColumn->addWidget(back, 0, Qt::AlignHCenter);
        }
        // Keeps the header and statement at the top when the view is taller than they are.
        problemColumn->addStretch();
        problemScroll_ = new ui::ScrollArea;
        problemScroll_->setObjectName(QStringLiteral("presentation-lecture-body-scroll"));
        problemScroll_->setWidgetResizable(true);
        problemScroll_->setFrameShape(QFrame::NoFrame);
        problemScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        problemScroll_->setWidget(problemColumn_);
        layout->addWidget(problemScroll_);
        // A widget rather than layout spacing, so that layoutProblemArea can set its height
        // together with the split.
        problemGap_ = new QWidget;
        layout->addWidget(problemGap_);
        problemColumn_->installEventFilter(this);

        auto* flowColumn = new QWidget;
        auto* flowLayout = new QVBoxLayout(flowColumn);
        flowLayout->setContentsMargins(0, 0, 0, 0);
        flowLayout->setSpacing(6);
        auto* flowTitle = new ui::Label(QStringLiteral("途衡"), ui::TextRole::titleMedium);
        flowTitle->setWeight(600);
        flowLayout->addWidget(flowTitle);
        layout->addWidget(flowColumn, 1);

        // Only a bare canvas at first. clearBody has reset shownFlow_ and shownCount_, so this
        // same call goes on to buildFlowStack, which supplies the steps and callbacks.
        fc::SolutionFlowCanvasParams params;
        params.readOnly = true;
        params.viewportProfile = solution_flow::model::FlowViewportProfile::presentationFree;
        canvas_ = new fc::SolutionFlowCanvas(std::move(params));
        canvas_->setObjectName(QStringLiteral("presentation-flow-canvas"));
        flowLayout->addWidget(canvas_, 1);
        // "放大", "缩小" and "适应内容" over the flow, through the canvas's own
        // viewport actions (no "1:1" here).
        zoom_ = new fc::CanvasZoomControls(
            {.onZoomIn = [this] { if (const auto act = canvas_->canvasCallbacks().zoomIn) act(); },
             .onZoomOut = [this] { if (const auto act = canvas_->canvasCallbacks().zoomOut) act(); },
             .onFitContent = [this] { if (const auto act = canvas_->canvasCallbacks().resetView) act(); }},
            canvas_);
        zoom_->setObjectName(QStringLiteral("presentation-flow-zoom"));
        // The clue panel: the canvas takes it into its corner with the
        // first build and owns it from then on.
        clueOverlay_ = new solution_flow::clues::PropositionHighlightOverlay({.controller = highlight_});
        clueOverlay_->setObjectName(QStringLiteral("presentation-flow-clues"));
        auto* noFlow = new ui::Label(QStringLiteral("该节点暂无途衡，请先选择其他节点或补充环节。"), ui::TextRole::bodyMedium,
                                     ui::ColorRole::mutedForeground, canvas_);
        noFlow->setAlignment(Qt::AlignCenter);
        // The notice covers the whole canvas, which still has to receive the mouse beneath it.
        noFlow->setAttribute(Qt::WA_TransparentForMouseEvents);
        noFlow_ = noFlow;
        const auto p = presentation_;
        revealBar_ = new StepRevealBar([p] { p->hideLastSegment(); }, [p] { p->revealNextSegment(); });
        flowLayout->addWidget(revealBar_);
        watchLayout(canvas_);
        watchLayout(revealBar_);
        attachProblemScroll();
    }
    revealBar_->setState(state);
    // Set before placeZoomControls, which reads it; clueOverlayMaxHeight relies on it again during
    // the build.
    revealedAny_ = state.revealedSegmentCount > 0;
    placeZoomControls();
    const bool hasSegments = state.totalSegmentCount() > 0;
    // Without a flow there is nothing to reveal: the notice, no bar.
    revealBar_->setVisible(hasSegments);
    noFlow_->setVisible(!hasSegments);
    noFlow_->setGeometry(canvas_->rect());
    // hasSegments_ feeds the height split, so it is stored first and the statement is then laid
    // out for a body with or without a flow.
    if (hasSegments != hasSegments_) {
        hasSegments_ = hasSegments;
        layoutProblemArea();
    }
    // The board's stages follow the mode too, so a mode change rebuilds.
    if (shownFlow_ == state.currentFlow && shownCount_ == state.revealedSegmentCount && shownMode_ == state.blackboardMode)
        return;
    // Has to be worked out before shownFlow_ is overwritten below.
    const bool anotherFlow = shownFlow_ != state.currentFlow;
    const auto problem = std::pair(state.currentNode->id().toString(), state.currentProblemIndex);
    if (anotherFlow) {
        // Another flow lays out from a fresh origin, with no clue lit.
        lastCanvasOrigin_.reset();
        flowState_.reset();
        highlight_->clear();
        tracker_->reset();
        highlightScope_.clear();
        focus_.reset();
    }
    // Another node or question starts the focus over. Otherwise only a change from a real earlier
    // count on the same flow is reported: going from 2 to 3 steps is, the first build after
    // clearBody with -1 is not.
    if (shownProblem_ != problem) {
        focus_.reset();
    } else if (!anotherFlow && shownCount_ >= 0 && shownCount_ != state.revealedSegmentCount) {
        focus_.countChanged(shownCount_, state.revealedSegmentCount, lastRevealedSegmentId(state), tracker_->lastKey);
    }
    // Stored before the build, since afterFlowFrame notes shownFlow_ when it schedules; an old
    // flow noted there would make its callbacks drop themselves. flowState_ is kept for builds
    // that come without a new state.
    shownProblem_ = problem;
    shownFlow_ = state.currentFlow;
    shownCount_ = state.revealedSegmentCount;
    shownMode_ = state.blackboardMode;
    flowState_ = state;
    buildFlowStack();
}

// Runs the action after the next frame, unless the canvas is gone, another flow is shown or the
// surface is hidden by then. An action can therefore use canvas_ and flowState_ without checking
// them again.
void PresentationLectureSurface::afterFlowFrame(std::function<void()> action) {
    platform::async::addPostFrameCallback(
        [self = QPointer<PresentationLectureSurface>(this), flow = shownFlow_, action = std::move(action)] {
            if (self && self->canvas_ && self->flowState_ && self->shownFlow_ == flow && self->isVisible()) action();
        });
}

// Cuts the flow down to the revealed steps, settles whether a step or the lit clue may move the
// viewport, and hands the canvas a complete new set of parameters. It can schedule itself again
// through the focus callbacks, so each of those checks first that its reason still holds.
void PresentationLectureSurface::buildFlowStack() {
    if (!canvas_ || !flowState_) return;
    const auto& state = *flowState_;
    const auto subset = revealedFlowSubset(state.currentFlow, state.revealedSegmentCount);
    std::unordered_set<Uuid> revealed;
    for (const auto& segment : subset.segments) revealed.insert(segment->id());

    // The lit clue's place, as a request the canvas follows only while no
    // revealed step holds the viewport.
    std::optional<sfm::SegmentViewportRequest> request;
    if (subset.flow) {
        const auto target = sfm::resolveHighlightFocus(*subset.flow, tracker_->lastKey, *highlight_);
        // A highlight counts as active only when a clue is lit and has at least one occurrence.
        sfm::applyHighlightFocus(target, tracker_, highlight_->highlightedId().has_value() && !highlight_->occurrences().empty());
        request = target.viewportRequest;
    }
    const auto key = request ? std::optional(request->key) : std::nullopt;
    switch (focus_.onRequestKey(key)) {
    case PresentationFlowFocus::AfterFrame::observe:
        // A frame lies between scheduling and running, and another build may have changed the
        // focus meanwhile; without the check the same request could be observed twice.
        afterFlowFrame([this, seen = *key] {
            if (!focus_.isParked() || focus_.hasObserved()) return;
            focus_.observe(seen);
            buildFlowStack();
        });
        break;
    case PresentationFlowFocus::AfterFrame::unpark:
        // Forgetting the tracker's last key makes the next build resolve the clue's place anew,
        // now that no step holds the viewport.
        afterFlowFrame([this] {
            if (!focus_.isParked()) return;
            focus_.unpark();
            tracker_->lastKey.reset();
            buildFlowStack();
        });
        break;
    case PresentationFlowFocus::AfterFrame::nothing: break;
    }
    // A lit clue counts only its places in revealed steps: what is hidden
    // must not be pointed at.
    if (highlight_->highlightedId() && revealed != highlightScope_) {
        // Recorded before the callback runs: highlight changes lead back to this method, and with
        // the same revealed steps they must not schedule the count again.
        highlightScope_ = revealed;
        afterFlowFrame([this] {
            // Read afresh, as the clue may have been put out or replaced by another during the
            // frame.
            const auto lit = highlight_->highlightedId();
            if (!lit) return;
            const auto scoped = revealedFlowSubset(flowState_->currentFlow, flowState_->revealedSegmentCount);
            if (scoped.flow) sfm::syncPropositionOccurrences(*highlight_, *scoped.flow, *lit, highlightScope_);
        });
    }

    if (clueOverlay_) {
        solution_flow::clues::PropositionHighlightOverlayInputs clues;
        clues.controller = highlight_;
        clues.ledger = subset.clues;
        clues.flow = subset.flow;
        clues.mode = solution_flow::clues::PropositionHighlightOverlayMode::readonly;
        clues.compact = true;
        // 80 kept free on the right for the zoom buttons.
        clues.panelOffset = QPointF(-80, 0);
        clues.panelHeight = clueOverlayMaxHeight();
        clues.visibleSegmentIds = revealed;
        // The panel builds its rows afresh on new inputs: only when what it
        // shows changed, not on every highlight step.
        const auto& shown = clueOverlay_->inputs();
        if (shown.flow != clues.flow || shown.ledger != clues.ledger || shown.visibleSegmentIds != clues.visibleSegmentIds ||
            shown.panelHeight != clues.panelHeight)
            clueOverlay_->setInputs(std::move(clues));
    }
    fc::SolutionFlowCanvasParams params;
    params.readOnly = true;
    params.viewportProfile = solution_flow::model::FlowViewportProfile::presentationFree;
    params.segments = subset.segments;
    params.edges = subset.edges;
    params.ledger = subset.clues;
    params.stepLabels = subset.stepLabels;
    params.inDegrees = subset.inDegrees;
    params.outDegrees = subset.outDegrees;
    std::unordered_set<Uuid> clueIds;
    for (const auto& clue : subset.clues) clueIds.insert(clue->id());
    params.revealedClueIds = std::move(clueIds);
    params.revealSegmentId = lastRevealedSegmentId(state);
    // Once the canvas has dealt with the revealed step, focus_ decides whether anything changes
    // for the lit clue, and only then is the flow built again. The canvas holds this callback, so
    // the surface is reached through a QPointer.
    params.onRevealHandled = [self = QPointer<PresentationLectureSurface>(this)] {
        if (self && self->focus_.selectionBroughtIntoView(self->tracker_->lastKey)) self->buildFlowStack();
    };
    params.highlightController = highlight_;
    params.focusEnabled = focus_.appliesHighlightFocus();
    // While a revealed step holds the viewport the request is left out altogether, so the canvas
    // has no second place to move to.
    if (request && request->segment && focus_.appliesHighlightFocus()) {
        params.focusSegmentId = request->segment;
        params.focusKey = request->key;
    }
    params.focusMode = sfm::FlowFocusViewportMode::centerPreserveScale;
    params.cornerOverlay = clueOverlay_;
    params.initialTransform = presentation_->rememberedBoardTransform();
    // The callbacks below capture the presentation by value, so they do not depend on the surface.
    const auto p = presentation_;
    params.onViewportChanged = [p](const Transform4& matrix) { p->rememberBoardTransform(matrix); };
    const auto index = state.index;
    params.childLookup = [index](const Uuid& id) -> NodePtr { return index ? (*index)->node(id) : nullptr; };
    params.onOpenChildNode = [p](const NodePtr& child) {
        if (child) platform::async::startDetached(openFromLecture(p, child), QStringLiteral("Presentation.openFromLecture"));
    };
    params.embedBuilders = presentationEmbedBuilders();
    params.onLayoutOrigin = [self = QPointer<PresentationLectureSurface>(this)](QPointF origin) {
        if (self) self->followCanvasOrigin(origin);
    };
    const auto board = innerBoard_;
    // Each layer the canvas asks for wraps the same board, so the ink does not depend on how often
    // a layer is made.
    params.overlayBuilder = [board](QSizeF size) { return std::make_unique<FlowBoardLayer>(board, size); };
    // Outside the drawing mode the layer takes no hits and the canvas keeps its pointers. The flag
    // is fixed at build time, which is why shownMode_ takes part in the early return of
    // showProblemNode.
    params.overlayFlags = {.hitTestable = state.blackboardMode == BlackboardMode::drawing,
                           .pointerKindGate = true,
                           .gateOtherKinds = false};
    canvas_->setParams(std::move(params));
    canvas_->update();
}

// Formulas, tables and node references read as the reader sees them; a
// node reference drills into that node.
platform::richtext::EmbedBuilderList PresentationLectureSurface::presentationEmbedBuilders() const {
    const auto p = presentation_;
    return solution_flow::clues::readonlyFlowEmbedBuilders([p](const QString& text) -> QCoro::Task<> {
        // Text that is no UUID, a missing index or an id the index does not know leaves the
        // presentation where it is. The index is read when the reference is opened, not when the
        // builders are made, so it is the current one.
        const auto id = solution_flow::model::parseUuidOrNone(text);
        const auto index = p->current().index;
        if (id && index) {
            if (const auto node = (*index)->node(*id)) co_await openFromLecture(p, node);
        }
    });
}

}  // namespace learning
