/*
 * Shows a column of step cards on a canvas that can be panned, scrolled and zoomed, and keeps the
 * view in place while steps, sizes and host requests change. New parameters, resizes, theme and
 * highlight changes and newly measured cards lead to a build: width and identity changes are
 * noted, the scene is computed, cards near the viewport are measured, and then a restored
 * transform, a reveal, a focus or a first fit may move the view. The viewport widget passes its
 * input to the canvas, which changes the controller's transform; a listener on that transform
 * repaints and reports to the host. Layout, painting and hit tests share scene_, the measured
 * sizes and the prepared cards. Work put off to a later frame or microtask checks that the canvas
 * still exists before it touches it.
 */
#include "solution_flow/canvas/solution_flow_canvas.h"

#include "content/format/proposition_embeds.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/trackpad_scroll.h"
#include "solution_flow/canvas/canvas_clue_embeds.h"
#include "solution_flow/canvas/canvas_signatures.h"
#include "solution_flow/canvas/flow_canvas_painters.h"
#include "solution_flow/canvas/flow_canvas_toolbar_slot.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/segments/canvas_segment_card.h"
#include "spectrum_editor/session/flows/solution_flow_graph.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace solution_flow::canvas {

namespace {

// Distance in viewport pixels that the corner overlay keeps from the right and bottom edges.
constexpr double kCornerInset = 16;
// Distance moved by one press of an arrow key.
constexpr double kKeyStep = 40;
// Below this scale connectors and prepared cards are painted with their frame-only flag set, and a
// card that is not prepared yet is drawn as a bare rectangle.
constexpr double kFrameOnlyScale = 0.35;
// Time budget of one measuring slice. It is checked after a card is measured, so a slice gets
// through at least one card and can overrun by the time of the last.
constexpr qint64 kSliceMilliseconds = 8;

// Compares the three lists that canvasFlow_ is built from. A difference in one of them rebuilds
// that flow and drops the prepared cards.
bool sameLists(const SolutionFlowCanvasParams& a, const SolutionFlowCanvasParams& b) {
    return a.segments == b.segments && a.edges == b.edges && a.ledger == b.ledger;
}

// Name of the mode as text, used as one part of the key that recognises a repeated focus request.
QString modeName(model::FlowFocusViewportMode mode) { return protocol::enumName(mode); }

}  // namespace

// A card prepared for one record, width, theme, selection and highlight.
struct SolutionFlowCanvas::CardSlot {
    // Compared by address only, to notice that the segment object was replaced; it is not
    // dereferenced and owns nothing.
    const models::SolutionSegment* record = nullptr;
    // -1 means not measured yet: no placed width equals it, so the next ensureCard measures the
    // card.
    double width = -1;
    bool selected = false;
    bool highlighted = false;
    QString themeKey;
    // Clue ids found in the segment's texts when the card was prepared. They decide whether a lit
    // clue concerns this card without parsing the texts again.
    QStringList citedClues;
    // Null until the first preparation. A new preparation replaces the object, so pointers to the
    // old card or its fields end there.
    std::unique_ptr<segments::PreparedSegmentCard> card;
};

// Takes the pixel delta when the device gives one, otherwise the angle delta, and flips the sign
// so that a positive y moves towards the end of the content. An angle delta of -120 becomes +120,
// which can be added to a scroll bar value as it is.
QPointF canvasWheelDelta(const QWheelEvent& event) {
    const QPointF raw = !event.pixelDelta().isNull() ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta());
    return -raw;
}

// Creates the viewport, then the controller, then the listener that joins them, and ends with a
// first setParams that runs the first build. The order matters because the listener uses the
// viewport and the build uses the controller.
SolutionFlowCanvas::SolutionFlowCanvas(SolutionFlowCanvasParams params, QWidget* parent)
    : Themed<QWidget>(parent), params_(std::move(params)) {
    // The viewport takes all the stretch; the toolbar, when there is one, is inserted above it at
    // index 0.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    viewport_ = new FlowCanvasViewport(*this);
    column_->addWidget(viewport_, 1);
    // The controller is handed the same cells the canvas uses, so the pinned offset, the active
    // pointers and the gesture's start are shared between the two. Outside the free profile the
    // scale is capped at 1.
    controller_ = std::make_unique<FlowViewportController>(params_.viewportProfile,
                                                           free() ? kFreeMaxScale : 1.0, cells_);
    // A change of the transform repaints the viewport and tells the host, whichever gesture, jump
    // or clamp caused it.
    transformListener_ = controller_->transformationController().observe([this] {
        viewport_->update();
        reportViewportChanged();
    });
    params_.contentMargin = std::max(params_.contentMargin, 0.0);
    rememberCanvasFlow();
    // The argument takes the contents of params_ before the body runs, so this first call compares
    // the real parameters with moved-from ones.
    setParams(std::move(params_));
}

// Raising the generation makes callbacks that are still queued return early, and closing the
// listeners stops them from calling into members that are about to be destroyed.
SolutionFlowCanvas::~SolutionFlowCanvas() {
    ++generation_;
    transformListener_.close();
    highlightListener_.close();
}

QWidget* SolutionFlowCanvas::viewportWidget() const { return viewport_; }

// Wraps the host's lists in a flow object, because the head order, the stem test and the clue
// origins work on a flow. Each call gives it a new random id, so the id must not be used to
// recognise the flow later. An empty ledger is passed as no ledger.
void SolutionFlowCanvas::rememberCanvasFlow() {
    canvasFlow_ = models::SolutionFlow::create({.id = protocol::Uuid::v4(),
                                                .scopeKind = models::SolutionFlowScopeKind::problem,
                                                .scopeRefId = QStringLiteral("solution-flow-canvas"),
                                                .segments = params_.segments,
                                                .edges = params_.edges,
                                                .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{},
                                                .propositionLedger = params_.ledger.empty()
                                                                         ? std::nullopt
                                                                         : std::optional(params_.ledger)});
    // Depends on the flow just created, so it is replaced together with it; cards prepared with
    // the old pair have to be dropped by the caller.
    clueOrigins_ = std::make_shared<CanvasClueOrigins>(canvasFlow_);
    stemSegmentId_.reset();
    // Computed once and handed to each stem test in the loop below.
    const auto head = editor::solutionFlowHeadOrder(*canvasFlow_);
    // Null segments are skipped. The loop doesn't stop at a match, so if several segments pass the
    // test the last one is kept; if none does, the id stays empty.
    for (const auto& segment : params_.segments)
        if (segment && editor::isStemAnalysisSegment(*canvasFlow_, *segment, head)) stemSegmentId_ = segment->id();
}

// Takes over a full set of parameters. What changed is worked out against the old set first, then
// the set is replaced, focus and reveal requests are queued, and a build serves them. Calling it
// again with equal values doesn't repeat a focus or a reveal.
void SolutionFlowCanvas::setParams(SolutionFlowCanvasParams params) {
    params.contentMargin = std::max(params.contentMargin, 0.0);
    // Must be read before params_ is overwritten below. A missing flow counts as a change, so the
    // flow exists before any card is prepared.
    const bool listsChanged = !sameLists(params, params_) || !canvasFlow_;
    const bool builderChanged = params.embedBuilders != params_.embedBuilders ||
                                params.highlightController != params_.highlightController;
    // Kept aside because params_ gives up this pointer further down.
    QWidget* newCorner = params.cornerOverlay;
    params_ = std::move(params);
    if (listsChanged) rememberCanvasFlow();
    // Prepared cards hold embed builders made from the old flow, clue origins and highlight
    // controller, so they go. The measured sizes stay, which lets the layout keep its heights
    // until the cards are measured again.
    if (builderChanged || listsChanged) cards_.clear();
    // The listener is exchanged only when the controller is another one; an ordinary update leaves
    // the observation alone.
    if (params_.highlightController != listenedController_) {
        highlightListener_.close();
        listenedController_ = params_.highlightController;
        if (listenedController_) highlightListener_ = listenedController_->observe([this] { onHighlightChanged(); });
    }
    // A new overlay becomes a child of the viewport, which then owns it, and the old one is
    // deleted later. A null pointer leaves the present overlay where it is, so passing none does
    // not remove it.
    if (newCorner && newCorner != cornerOverlay_) {
        if (cornerOverlay_) cornerOverlay_->deleteLater();
        cornerOverlay_ = newCorner;
        newCorner->setParent(viewport_);
        newCorner->installEventFilter(this);
        newCorner->show();
    }
    // From here on cornerOverlay_ is the one place that holds the widget.
    params_.cornerOverlay = nullptr;
    // The overlay is built once and survives later updates; it goes away when the host no longer
    // gives a builder.
    if (params_.overlayBuilder && !overlay_) overlay_ = params_.overlayBuilder(scene_.canvasSize());
    if (!params_.overlayBuilder) overlay_.reset();

    // Focus intake.
    if (params_.focusEnabled && params_.focusSegmentId) {
        // Segment, key and mode together identify a request. The host may pass the same three with
        // each update and the view moves once; a new focusKey asks for the same segment again.
        const QString dedupe = QStringLiteral("segment:") + params_.focusSegmentId->toString() + QLatin1Char('|') +
                               params_.focusKey.value_or(QString()) + QLatin1Char('|') + modeName(params_.focusMode);
        if (dedupe != lastFocusKey_) {
            lastFocusKey_ = dedupe;
            pendingFocusSegmentId_ = params_.focusSegmentId;
            pendingFocusMode_ = params_.focusMode;
            // A movement under way would compete with the new target.
            controller_->stopAnimation();
        }
    } else {
        // Without a request the memory is cleared, so that the same segment asked for later counts
        // as new.
        lastFocusKey_.reset();
        pendingFocusSegmentId_.reset();
    }
    // An explicit key lifts the suppression that a restored transform or a reset of the view has
    // set.
    if (params_.focusKey) focusSuppressed_ = false;
    // Reveal intake.
    if (params_.revealSegmentId) {
        // Recognised by the segment alone. Once accepted, the reveal stays pending even if the
        // host withdraws revealSegmentId in the next update, since only the remembered key is
        // cleared then.
        const QString dedupe = QStringLiteral("segment:") + params_.revealSegmentId->toString();
        if (dedupe != lastRevealKey_) {
            pendingRevealSegmentId_ = params_.revealSegmentId;
            lastRevealKey_ = dedupe;
        }
    } else {
        lastRevealKey_.reset();
    }
    // Done ahead of the build because the row takes height from the viewport; the resize that
    // follows asks for a build of its own.
    updateToolbar();
    build();
}

// Replaces the row as a whole instead of updating it. The canvas has no row when it is read-only,
// when no factory is set or when the factory returns null.
void SolutionFlowCanvas::updateToolbar() {
    if (toolbar_) {
        // Deleted later, because the update may have been started by a button of this very row,
        // which must live until its signal handler has returned.
        toolbar_->deleteLater();
        toolbar_ = nullptr;
    }
    if (params_.readOnly) return;
    const auto& factory = flowCanvasToolbarFactory();
    if (!factory) return;
    if (QWidget* row = factory(flowCanvasToolbarInputs(params_))) {
        toolbar_ = row;
        column_->insertWidget(0, row);
    }
}

QSizeF SolutionFlowCanvas::viewportSize() const { return QSizeF(viewport_->size()); }

// The rectangle the transform is clamped to: the whole canvas in the free profile, the scroll
// range otherwise. It is a reference into scene_, so its value follows when the scene is replaced.
const QRectF& SolutionFlowCanvas::scrollRectForController() const {
    return free() ? scene_.canvasRect : scene_.scrollRect;
}

// Only the free profile names a rectangle that a clamp should keep reachable; there the canvas can
// be much larger than the cards.
std::optional<QRectF> SolutionFlowCanvas::focusRectForController() const {
    if (!free()) return std::nullopt;
    return scene_.contentRect;
}

// Fixed at 1 outside the free profile. Otherwise it is the value noteSceneChanged stored last, so
// it is current only after a scene has been noted.
double SolutionFlowCanvas::minimumScale() const {
    if (!free()) return 1;
    return freshFitScale_;
}

// Null segments don't count, and an empty list counts as measured, which keeps an empty canvas
// from scheduling slices.
bool SolutionFlowCanvas::allMeasured() const {
    if (params_.segments.empty()) return true;
    for (const auto& segment : params_.segments)
        if (segment && !measuredSizes_.contains(segment->id())) return false;
    return true;
}

// Entry for callers that may run inside a build, such as a resize caused by it. Any number of
// requests made during a build end in one further build.
void SolutionFlowCanvas::requestBuild() {
    if (building_) {
        buildRequested_ = true;
        return;
    }
    build();
}

// Compares the width with that of the previous build. In the free profile the cards keep their
// places and only a phase is noted; otherwise a change makes the layout and the fit start over. It
// must run before the scene is computed, since it may clear the measured sizes.
void SolutionFlowCanvas::detectWidthChange(double width) {
    widthChangedThisBuild_ = false;
    if (free()) {
        widthPhase_ = widthPhaseOf(params_.lectureResizeActive, params_.lectureDividerDragging, lastWidth_, wasLive_,
                                   width);
        // The next call needs to know that the width was live in order to recognise the moment it
        // settles.
        wasLive_ = widthPhase_ == LectureWidthPhase::live;
        // The host's initial transform belongs to the width before the change. It stays ignored
        // until the viewport key changes or the host passes no transform.
        if (widthPhase_ != LectureWidthPhase::idle) ignoreInitialTransform_ = true;
        if (widthPhase_ == LectureWidthPhase::settle) {
            // A view the user has moved keeps its record of the last restored transform, so that
            // the same transform isn't restored over it.
            if (!userMoved_) lastRestoredTransform_.reset();
            zoomBaseline_ = 1.0;
            if (params_.onWidthChanged) params_.onWidthChanged();
            // The settled width keeps the cards where they are: clamp once.
            const auto generation = generation_;
            // The clamp runs after this build has finished, so it uses the scene and the viewport
            // size of the settled width.
            QPointer<SolutionFlowCanvas> self(this);
            platform::async::addPostFrameCallback([self, generation] {
                if (!self || self->generation_ != generation) return;
                self->controller_->clampToScene(self->scene_.canvasRect, self->viewportSize(), self->scene_.contentRect);
                self->reportViewportChanged();
            });
        }
    } else if (lastWidth_ && std::abs(*lastWidth_ - width) > 0.5) {
        // Differences up to 0.5 are ignored: 800 to 800.4 changes nothing, 800 to 801 starts over.
        // The first build has no earlier width and never gets here.
        lastRestoredTransform_.reset();
        fitted_ = false;
        userMoved_ = false;
        ignoreInitialTransform_ = true;
        // Keeps transformToRestore from bringing back a transform during this same build.
        widthChangedThisBuild_ = true;
        // Cards are laid out anew at the new width.
        measuredSizes_.clear();
        if (params_.onWidthChanged) params_.onWidthChanged();
    }
    lastWidth_ = width;
}

// A new viewport key means that the canvas now shows something else, so what was remembered about
// restoring and zooming is dropped. A missing key keeps the last identity. It runs after the width
// check so that a new key can lift the ignore flag which that check may just have set.
void SolutionFlowCanvas::detectIdentityChange() {
    identityChangedThisBuild_ = false;
    if (params_.viewportKey && params_.viewportKey != lastViewportKey_) {
        lastViewportKey_ = params_.viewportKey;
        lastRestoredTransform_.reset();
        ignoreInitialTransform_ = false;
        // Allows a restore again after the canvas had lost all its steps.
        emptied_ = false;
        zoomBaseline_.reset();
        identityChangedThisBuild_ = true;
    }
    if (!params_.initialTransform) ignoreInitialTransform_ = false;
}

// Gathers what the layout needs. With grown set, the extra margins of a zoom are included; without
// it, the result describes the scene as it would be with no zoom, which is where zoom plans start.
// The pointers refer to members, so the result is for immediate use and must not outlive a change
// of params_ or measuredSizes_.
SceneInputs SolutionFlowCanvas::sceneInputs(bool grown) const {
    SceneInputs in;
    in.profile = params_.viewportProfile;
    in.edges = &params_.edges;
    in.contentMargin = params_.contentMargin;
    if (free()) in.frozenFrame = frozenFrame_;
    in.extraContentRect = params_.extraContentRect;
    in.measured = &measuredSizes_;
    in.segments = &params_.segments;
    in.viewport = viewportSize();
    // Makes the free canvas at least as large as the viewport. Without steps no minimum is set.
    if (free() && !params_.segments.empty()) in.minimumSize = viewportSize();
    // The margins and the requested scale are stored and cleared together, so testing one of them
    // is enough.
    if (grown && free() && requestedScale_) {
        in.margins = sceneMargins_;
        in.requestedScale = requestedScale_;
        in.scaleCap = 1.0;
    }
    return in;
}

SceneFrame SolutionFlowCanvas::computeScene() const { return computeSceneFrame(sceneInputs(true)); }

// The scene in place changed: its least scale, its connectors, the
// controller's metrics and the host's content origin follow.
void SolutionFlowCanvas::noteSceneChanged() {
    const QSizeF vp = viewportSize();
    // While a zoom has enlarged the scene, the least scale comes from the scene without the added
    // margins, so that a zoom doesn't shift its own lower limit.
    freshFitScale_ = requestedScale_ ? freshFitScale(computeSceneFrame(sceneInputs(false)), vp)
                                     : freshFitScale(scene_, vp);
    connectors_ = connectorGeometryOf(scene_.layout);
    controller_->updateMetrics(vp, scrollRectForController(), scrollRectForController(), focusRectForController());
    // Called directly and not after a frame, and only when the origin differs from the last one
    // told. The new value is stored before the call, so a host that calls back in doesn't receive
    // it twice.
    if (params_.onLayoutOrigin && reportedOrigin_ != scene_.contentOffset) {
        reportedOrigin_ = scene_.contentOffset;
        params_.onLayoutOrigin(scene_.contentOffset);
    }
}

// Returns the scene to its size without zoom margins from the next computation on.
void SolutionFlowCanvas::clearZoomCells() {
    requestedScale_.reset();
    sceneMargins_.reset();
}

// Gives the card at an index of the current layout, prepared and measured for the width. It works
// in two steps: the card is prepared anew when record, selection, theme or highlight differ, and
// measured anew when the width differs, so a repeated call with nothing changed is cheap. The
// pointer belongs to cards_ and is valid until the card is prepared again or the cards are
// cleared. A null segment gives null.
segments::PreparedSegmentCard* SolutionFlowCanvas::ensureCard(std::size_t index, double width) {
    const auto& placed = scene_.layout.cards.list[index];
    const auto& segment = placed.segment;
    if (!segment) return nullptr;
    auto& slot = cards_[segment->id()];
    if (!slot) slot = std::make_unique<CardSlot>();
    const bool selected = params_.selectedSegmentId == segment->id();
    // Tells only dark from light; other changes of the theme go through themeChanged, which drops
    // all cards.
    const QString themeKey = theme().isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    bool highlighted = false;
    // Uses the clues collected at the last preparation, and only when some clue is lit.
    if (params_.highlightController && params_.highlightController->highlightedId())
        for (const auto& id : slot->citedClues)
            if (params_.highlightController->isHighlighted(id)) highlighted = true;
    if (!slot->card || slot->record != segment.get() || slot->selected != selected || slot->themeKey != themeKey ||
        slot->highlighted != highlighted) {
        segments::CanvasCardInputs in;
        in.segment = segment;
        // The position among the host's segments, not in the layout, gives the default label: the
        // segment at index 2 becomes 第3步 unless the host supplies a label.
        const auto position = std::find(params_.segments.begin(), params_.segments.end(), segment);
        const auto label = params_.stepLabels.find(segment->id());
        in.stepLabel = label != params_.stepLabels.end()
                           ? label->second
                           : QStringLiteral("第") +
                                 QString::number(std::distance(params_.segments.begin(), position) + 1) +
                                 QStringLiteral("步");
        // A segment missing from the map has no connections, so it counts 0.
        const auto degree = [](const std::unordered_map<Uuid, int>& map, const Uuid& id) {
            const auto it = map.find(id);
            return it == map.end() ? 0 : it->second;
        };
        // The badges get an empty graph; the counts of incoming and outgoing edges come from the
        // host's maps.
        static const editor::SolutionFlowGraph noGraph;
        in.badges = model::segmentStructureBadges(noGraph, segment->id(), degree(params_.inDegrees, segment->id()),
                                                  degree(params_.outDegrees, segment->id()));
        in.selected = selected;
        in.readOnly = params_.readOnly;
        in.isStem = stemSegmentId_ == segment->id();
        // The stem and the last remaining step can't be deleted, nor can anything when the canvas
        // is read-only or the host has no handler.
        in.canDelete = !params_.readOnly && params_.segments.size() > 1 && !in.isStem && params_.onDeleteSegment;
        in.showMatchClaims = params_.showMatchClaims;
        in.stemQuestion = params_.stemQuestion;
        in.childLookup = params_.childLookup;
        in.embedBuilders = canvasCardEmbedBuilders(params_.embedBuilders, canvasFlow_, clueOrigins_, params_.highlightController,
                                                   segment->id(), params_.revealedClueIds);
        slot->record = segment.get();
        slot->selected = selected;
        slot->themeKey = themeKey;
        slot->highlighted = highlighted;
        // A newly prepared card has no height yet; this forces the measurement below even when the
        // width is the same as before.
        slot->width = -1;
        // Collected again from the three texts of the segment, since the record may be another
        // one.
        slot->citedClues.clear();
        for (const auto& field : {segment->derivationDelta(), segment->outputDelta(), segment->narrativeDelta()})
            slot->citedClues += content::format::propositionIdsInDeltaJson(field);
        slot->card = std::make_unique<segments::PreparedSegmentCard>(std::move(in), theme(), platform::ui::paletteFor(theme()));
    }
    if (slot->width != width) {
        slot->card->measure(width);
        slot->width = width;
    }
    return slot->card.get();
}

void SolutionFlowCanvas::measureVisibleCards() {
    // Cards that meet the viewport are measured before the first paint; a
    // measured card can push later ones out or pull them in, so twice.
    for (int round = 0; round < 3; ++round) {
        // Up to three rounds, ending with the first that changes no size. If the third still
        // changes something, the scene is computed once more and cards pulled in by that are left
        // to the later slices.
        bool changed = false;
        const auto& t = controller_->transform();
        const double s = isUsableTransform(t) ? t.scale() : 1;
        // The viewport in scene coordinates. With a scale of 0.5, a vertical translation of -100
        // and a height of 600, it starts at 200 and is 1200 high.
        const QRectF visible((0 - t.translateX()) / s, (0 - t.translateY()) / s, viewportSize().width() / s,
                             viewportSize().height() / s);
        for (std::size_t i = 0; i < scene_.layout.cards.list.size(); ++i) {
            const auto& placed = scene_.layout.cards.list[i];
            // Cards up to 200 scene units above or below the viewport are included, so that a
            // short scroll meets measured heights.
            if (!placed.rect().intersects(visible.adjusted(0, -200, 0, 200)) || !placed.segment) continue;
            auto* card = ensureCard(i, placed.size.width());
            if (!card) continue;
            const QSizeF size(placed.size.width(), card->height());
            // A card seen for the first time gets an invalid size of -1 by -1 here, so its first
            // measurement counts as a change.
            auto& entry = measuredSizes_[placed.segment->id()];
            if (std::abs(entry.height() - size.height()) > 0.01 || std::abs(entry.width() - size.width()) > 0.01) {
                entry = size;
                changed = true;
            }
        }
        if (!changed) break;
        // Replaced only after the loop over the cards, because that loop holds references into the
        // old layout.
        scene_ = computeScene();
    }
}

// Measures the remaining cards bit by bit after the frame. At most one slice is queued at a time,
// and none once the cards are all measured.
void SolutionFlowCanvas::scheduleMeasurementSlice() {
    if (sliceScheduled_ || allMeasured()) return;
    sliceScheduled_ = true;
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::addPostFrameCallback([self, generation] {
        if (!self || self->generation_ != generation) return;
        // Cleared before the slice runs: the slice ends in a build, and that build has to be able
        // to schedule the next one.
        self->sliceScheduled_ = false;
        self->measureSlice();
    });
}

// Measures cards without a size in layout order until the time is used up, then asks for a build,
// which lays the column out with the new heights and schedules the next slice. The chain ends when
// no unmeasured card is left.
void SolutionFlowCanvas::measureSlice() {
    QElapsedTimer timer;
    timer.start();
    // Works on a copy, so the sizes in use change in one step and not card by card.
    auto sizes = measuredSizes_;
    bool changed = false;
    for (std::size_t i = 0; i < scene_.layout.cards.list.size(); ++i) {
        const auto& placed = scene_.layout.cards.list[i];
        if (!placed.segment || sizes.contains(placed.segment->id())) continue;
        auto* card = ensureCard(i, placed.size.width());
        if (!card) continue;
        sizes[placed.segment->id()] = QSizeF(placed.size.width(), card->height());
        changed = true;
        if (timer.elapsed() >= kSliceMilliseconds) break;
    }
    // Stops the chain when nothing could be measured; a build here would only schedule the same
    // fruitless slice again.
    if (!changed) return;
    // One replacement per slice.
    measuredSizes_ = std::move(sizes);
    requestBuild();
}

// Tells whether the host's initial transform should apply in this build and gives it in the form
// the profile allows. It only decides; applyRestore moves the view. An empty result also tells the
// build that a first fit may be needed.
std::optional<Transform4> SolutionFlowCanvas::transformToRestore() const {
    if (!params_.initialTransform || ignoreInitialTransform_) return std::nullopt;
    // In the free profile a canvas that has been emptied doesn't go back to the old transform when
    // steps return; a new viewport key ends that.
    if (free() && (params_.segments.empty() || emptied_)) return std::nullopt;
    if (!free() && widthChangedThisBuild_) return std::nullopt;
    // A host transform the rules cannot divide by is not restored.
    if (!isUsableTransform(*params_.initialTransform)) return std::nullopt;
    return model::constrainViewportTransform(*params_.initialTransform, params_.viewportProfile);
}

// Schedules a jump to the transform and returns true only if it did so. A host that passes the
// same transform with each update causes one jump, and a view the user has moved away from the
// last restored place is left alone.
bool SolutionFlowCanvas::applyRestore(const std::optional<Transform4>& target, bool identityChanged) {
    if (!target || controller_->isAnimating()) return false;
    const bool differs = !lastRestoredTransform_ || !matricesEqual(*target, *lastRestoredTransform_);
    // Without an earlier restore this is false. That is the case after a new viewport key, which
    // clears the record, so the user's movement in the previous content doesn't block the restore.
    const bool userAway = userMoved_ && lastRestoredTransform_ &&
                          !matricesEqual(controller_->transform(), *lastRestoredTransform_);
    if (!(identityChanged || differs) || userAway) return false;
    lastRestoredTransform_ = *target;
    // Both flags keep refitAfterLayout from fitting the scene over the restored view.
    fitted_ = true;
    userMoved_ = true;
    // A focus without a key gives way to the restored view; one with a key is an explicit request
    // and stays.
    if (params_.focusSegmentId && !params_.focusKey) focusSuppressed_ = true;
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    auto jump = [self, generation, t = *target] {
        if (!self || self->generation_ != generation) return;
        self->controller_->jumpTo(t, self->viewportSize(), self->scrollRectForController());
    };
    // New content is moved into place in a microtask instead of after a frame; an ordinary restore
    // can wait for the frame.
    if (identityChanged) platform::async::scheduleMicrotask(std::move(jump));
    else platform::async::addPostFrameCallback(std::move(jump));
    return true;
}

// Serves the queued focus and returns true when it has started to move the view. A request is
// dropped if a reveal is waiting, focus is disabled or the segment is gone. It stays queued while
// a restore, a fit, a suppression or missing measurements stand in the way, and a later build
// tries again.
bool SolutionFlowCanvas::serveFocus(bool restored, bool waitingForFit) {
    if (!pendingFocusSegmentId_) return false;
    if (pendingRevealSegmentId_ || !params_.focusEnabled) {
        pendingFocusSegmentId_.reset();
        return false;
    }
    // A reference into the optional, so it must not be read after the reset further down.
    const auto& id = *pendingFocusSegmentId_;
    const bool present = std::any_of(params_.segments.begin(), params_.segments.end(),
                                     [&](const auto& s) { return s && s->id() == id; });
    if (!present) {
        pendingFocusSegmentId_.reset();
        return false;
    }
    if (params_.focusSegmentId != pendingFocusSegmentId_ || restored || waitingForFit || focusSuppressed_) return false;
    const auto* placed = scene_.cards().find(id);
    // Cards above the target may still change height and move it, so the view waits until all are
    // measured.
    if (!placed || !allMeasured()) return false;
    const auto measured = measuredSizes_.find(id);
    // The layout must already use the measured height, within 0.5, or the target would be a stale
    // rectangle. Fit and centre after a first fit doesn't wait for this.
    const bool settled = (measured != measuredSizes_.end() &&
                          std::abs(measured->second.height() - placed->size.height()) <= 0.5) ||
                         (pendingFocusMode_ == model::FlowFocusViewportMode::fitCenter && params_.fitBeforeFocus);
    if (!settled) return false;
    const auto mode = pendingFocusMode_;
    pendingFocusSegmentId_.reset();
    // Preserving the scale only brings the card into view with the fit padding; the other modes
    // centre it.
    if (mode == model::FlowFocusViewportMode::preserveScale)
        controller_->revealRect(placed->rect(), scrollRectForController(), viewportSize(), fitPadding(), true);
    else
        controller_->centerRect(placed->rect(), scrollRectForController(), viewportSize(), {}, true);
    return true;
}

// Works like a focus, but the host is told when the reveal is over. It waits for the target's own
// height, not for all cards, and for the user to let go. Returns true when the movement has been
// scheduled.
bool SolutionFlowCanvas::serveReveal(bool restored, bool waitingForFit) {
    if (!pendingRevealSegmentId_) return false;
    const auto id = *pendingRevealSegmentId_;
    const auto* placed = scene_.cards().find(id);
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    // Not placed can mean two things. A segment that is gone too is reported as handled, so that
    // the host doesn't wait for it; one that is still listed remains pending for a later build.
    if (!placed) {
        const bool present = std::any_of(params_.segments.begin(), params_.segments.end(),
                                         [&](const auto& s) { return s && s->id() == id; });
        if (!present) {
            pendingRevealSegmentId_.reset();
            platform::async::addPostFrameCallback([self, generation] {
                if (self && self->generation_ == generation && self->params_.onRevealHandled)
                    self->params_.onRevealHandled();
            });
        }
        return false;
    }
    const auto measured = measuredSizes_.find(id);
    if (measured == measuredSizes_.end() || std::abs(measured->second.height() - placed->size.height()) > 0.5)
        return false;
    if (restored || waitingForFit || interacting_ || cells_->activePointers.size() >= 2) return false;
    // Cleared now and not in the callback, so that a build in between doesn't start the same
    // reveal twice.
    pendingRevealSegmentId_.reset();
    platform::async::addPostFrameCallback([self, generation, id] {
        if (!self || self->generation_ != generation) return;
        // Looked up again by id, since the scene may have been replaced since the build; the
        // earlier pointer would then be dangling.
        if (const auto* card = self->scene_.cards().find(id))
            self->controller_->centerRect(card->rect(), self->scrollRectForController(), self->viewportSize(),
                                          fitPadding(), true);
        // The host hears of it once the controller is idle. The build that follows gives requests
        // that had to wait another chance.
        self->controller_->runWhenIdle([self, generation] {
            if (!self || self->generation_ != generation) return;
            if (self->params_.onRevealHandled) self->params_.onRevealHandled();
            self->requestBuild();
        });
    });
    return true;
}

// One pass from parameters to a picture. The scene must be computed and measured before a restore,
// reveal, focus or fit is considered, as they aim at card rectangles. Moves of the view are mostly
// scheduled for after the frame, so they see the finished scene. A call during a build only leaves
// a note, and the pass runs again at the end.
void SolutionFlowCanvas::build() {
    if (building_) {
        buildRequested_ = true;
        return;
    }
    building_ = true;
    ++buildCount_;
    const QSizeF vp = viewportSize();
    // Width first, identity second: a new identity in the same build overrides the flags that a
    // width change sets.
    detectWidthChange(vp.width());
    detectIdentityChange();

    const std::size_t count = params_.segments.size();
    const bool countDropped = count < previousSegmentCount_;
    // The last step has gone: the frozen frame, the fit and the zoom are forgotten so that later
    // steps start fresh. emptied_ is kept as a mark that blocks restoring in the free profile.
    if (count == 0 && previousSegmentCount_ > 0) {
        frozenFrame_.reset();
        fitted_ = false;
        refitSignature_.clear();
        lastRestoredTransform_.reset();
        cells_->pinnedVerticalOffset.reset();
        emptied_ = true;
        userMoved_ = false;
        zoomBaseline_.reset();
        clearZoomCells();
        const auto generation = generation_;
        QPointer<SolutionFlowCanvas> self(this);
        // Moves the view back to the origin, but only if the canvas is still empty when the
        // callback runs and the viewport has an area.
        platform::async::addPostFrameCallback([self, generation] {
            if (!self || self->generation_ != generation || !self->params_.segments.empty()) return;
            if (!hasArea(self->viewportSize())) return;
            self->controller_->jumpTo(Transform4::identity(), self->viewportSize(), self->scrollRectForController());
        });
    } else if (count > 0 && previousSegmentCount_ == 0 && buildCount_ > 1) {
        // The first steps after an empty canvas are fitted anew. The very first build is excluded,
        // as nothing precedes it.
        fitted_ = false;
        refitSignature_.clear();
        frozenFrame_.reset();
        clearZoomCells();
    }
    // A queued target or a running movement may belong to a step that has been removed, so both
    // are dropped.
    if (countDropped) {
        pendingFocusSegmentId_.reset();
        pendingRevealSegmentId_.reset();
        controller_->stopAnimation();
    }
    previousSegmentCount_ = count;

    // Compute, measure, note, in this order: measuring may replace the scene, and the connectors
    // and the controller must get the final one.
    scene_ = computeScene();
    measureVisibleCards();
    noteSceneChanged();

    const auto restore = transformToRestore();
    const bool identityChanged = identityChangedThisBuild_;
    const bool restored = applyRestore(restore, identityChanged);
    // A new identity with a transform counts as placed by the user, even if the jump could not be
    // scheduled; without a transform the content is fitted as if shown for the first time.
    if (identityChanged) {
        if (!restore) {
            fitted_ = false;
            userMoved_ = false;
            refitSignature_.clear();
        } else {
            userMoved_ = true;
        }
    }
    // With fitBeforeFocus, requests wait until the first fit is done. The callback of the fit asks
    // for a build, which then serves them.
    const bool waitingForFit = params_.fitBeforeFocus && !restore && !fitted_;
    const bool revealStarted = serveReveal(restored, waitingForFit);
    const bool focusStarted = serveFocus(restored, waitingForFit);
    const bool live = free() && widthPhase_ == LectureWidthPhase::live;
    const bool settle = free() && widthPhase_ == LectureWidthPhase::settle;
    // In order: don't fit because something else places the view, don't clamp after it, allow at
    // most a clamp, and hold back even that. A live width change with no restored transform sets
    // the third but not the fourth, so it gets a clamp and no fit.
    refitAfterLayout(((focusStarted || revealStarted) && !waitingForFit) || restored || restore.has_value() ||
                         (free() && countDropped),
                     countDropped || live || settle, restore.has_value() || live || countDropped,
                     restored || lastRestoredTransform_.has_value() || countDropped, restore);

    if (free() && countDropped && count > 0) bringContentBackIfGone();
    if (live && (fitted_ || userMoved_)) keepCardsInViewWhileLive();
    // Tries again if the builder gave nothing before; by now the canvas size is that of this
    // build.
    if (overlay_ == nullptr && params_.overlayBuilder) overlay_ = params_.overlayBuilder(scene_.canvasSize());
    placeCornerOverlay();
    reportGeometry();
    if (free()) handCallbacksIfChanged();
    scheduleMeasurementSlice();
    viewport_->update();
    // Released before the repeat below, which would otherwise only leave another request.
    building_ = false;
    if (buildRequested_) {
        buildRequested_ = false;
        build();
    }
}

// Decides between a first fit, a clamp and leaving the view alone. It acts only when the signature
// of counts, margin, viewport size and measured cards changes, so builds for a selection or a
// highlight don't disturb the view.
void SolutionFlowCanvas::refitAfterLayout(bool skipFit, bool suppressClamp, bool clampOnly, bool holdClamp,
                                          const std::optional<Transform4>& restored) {
    // Part of the signature: each slice that measures cards changes it, so a fit that waits for
    // the measurements is tried again.
    int measured = 0;
    for (const auto& segment : params_.segments)
        if (segment && measuredSizes_.contains(segment->id())) ++measured;
    const QString signature = refitSignature(static_cast<int>(params_.segments.size()),
                                             static_cast<int>(params_.edges.size()), params_.contentMargin,
                                             viewportSize(), measured);
    if (signature == refitSignature_) return;
    // Recorded even when the fit is skipped. It isn't made up for by the next equal build but
    // needs a change, or one of the places that clear the signature.
    refitSignature_ = signature;
    if (skipFit || clampOnly) {
        if (clampOnly && !holdClamp) scheduleVerticalClamp();
        return;
    }
    const bool allMeasuredForFit = !params_.fitBeforeFocus || measured >= static_cast<int>(params_.segments.size());
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    // A first fit needs steps, no restored transform, no movement by the user and, with
    // fitBeforeFocus, the measurements.
    if (!restored && !userMoved_ && !fitted_ && allMeasuredForFit && !params_.segments.empty()) {
        platform::async::addPostFrameCallback([self, generation] {
            if (!self || self->generation_ != generation) return;
            auto& c = *self->controller_;
            const QSizeF vp = self->viewportSize();
            // The user may have moved the view between the build and this callback. That view is
            // kept and only clamped, and it counts as fitted so that waiting requests go on.
            if (self->userMoved_) {
                self->fitted_ = true;
                c.clampToScene(self->scrollRectForController(), vp);
            } else if (c.fitToScene(self->scene_.contentRect, self->scrollRectForController(), vp, false, true,
                                    self->scrollRectForController())) {
                // Set only when the fit succeeded; the frame of that fit is then frozen for the
                // free profile.
                self->fitted_ = true;
                self->zoomBaseline_ = 1.0;
                if (self->free() && self->scene_.frozenFrame) self->frozenFrame_ = self->scene_.frozenFrame;
            }
            // Requests that waited for the fit are served by a rebuild.
            self->requestBuild();
        });
        return;
    }
    // A movement made before any fit takes its place, so the content isn't fitted later on.
    if (userMoved_ && !fitted_ && !restored) fitted_ = true;
    // In the free profile a view the user hasn't touched keeps its place after the fit.
    if ((!fitted_ && !userMoved_ && !restored) || suppressClamp || (free() && !userMoved_ && !restored)) return;
    scheduleVerticalClamp();
}

// Fewer steps hold the view (a presentation hides its last step), but one
// that held on where the steps were shows nothing: the cards that remain
// are brought back into view as far as the clamp keeps a focus rectangle.
void SolutionFlowCanvas::bringContentBackIfGone() {
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::addPostFrameCallback([self, generation] {
        if (!self || self->generation_ != generation || self->controller_->isAnimating()) return;
        const QSizeF vp = self->viewportSize();
        const auto& t = self->controller_->transform();
        if (!hasArea(vp) || !isUsableTransform(t)) return;
        // Any overlap with the viewport is enough to leave the view as it is.
        if (mapRect(t, self->scene_.contentRect).intersects(QRectF(QPointF(0, 0), vp))) return;
        self->controller_->clampToScene(self->scrollRectForController(), vp, self->scene_.contentRect);
        self->reportViewportChanged();
    });
}

// While the lecture area's width changes the cards keep their places as long
// as they stay in view; a narrower viewport that would leave them outside it
// (zoomed out, they sit in the middle of a wide scene) pushes them along with
// its edge. Put in place during the build, so that this
// frame already paints it, then written through the controller.
void SolutionFlowCanvas::keepCardsInViewWhileLive() {
    const QSizeF vp = viewportSize();
    if (!hasArea(vp) || scene_.layout.cards.empty()) return;
    const Transform4 current = controller_->transform();
    if (!isUsableTransform(current)) return;
    const Transform4 kept = keepAcrossInView(scene_.contentRect, current, vp);
    // The cards are still in view, so neither the transform nor the controller needs a write.
    if (matricesEqual(kept, current)) return;
    controller_->setMatrixSilently(kept);
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::scheduleMicrotask([self, generation, kept] {
        // The transform was worked out for a live width. If the phase has changed by now, the
        // clamp made on settling takes over.
        if (!self || self->generation_ != generation || self->widthPhase_ != LectureWidthPhase::live) return;
        self->controller_->jumpTo(kept, self->viewportSize(), self->scrollRectForController());
    });
}

// Clamps after the frame with the scene current at that time. A reset of the view sets a one-time
// skip, so the clamp following it doesn't move the view it has just placed.
void SolutionFlowCanvas::scheduleVerticalClamp() {
    if (skipNextClamp_) {
        skipNextClamp_ = false;
        return;
    }
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::addPostFrameCallback([self, generation] {
        if (!self || self->generation_ != generation) return;
        auto& c = *self->controller_;
        c.clampToScene(self->scrollRectForController(), self->viewportSize());
        // The clamp may have shifted the view vertically; a pinned offset puts it back. Entry 13
        // of the matrix holds the vertical translation.
        if (const auto pinned = self->cells_->pinnedVerticalOffset;
            pinned && std::abs(c.transform().translateY() - *pinned) > 0.01) {
            auto t = c.transform();
            t.setEntry(13, *pinned);
            c.transformationController().set(t);
        }
    });
}

// Tells the host the canvas, the content and the size after the frame, and only when one of them
// differs from the last report. The values are captured, so the host gets those of this scene even
// if another follows before the call.
void SolutionFlowCanvas::reportGeometry() {
    if (!params_.onContentGeometry) return;
    const auto geometry = std::make_tuple(scene_.canvasRect, scene_.contentRect, scene_.canvasSize());
    if (reportedGeometry_ == geometry) return;
    reportedGeometry_ = geometry;
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::addPostFrameCallback([self, generation, geometry] {
        if (!self || self->generation_ != generation || !self->params_.onContentGeometry) return;
        self->params_.onContentGeometry(std::get<0>(geometry), std::get<1>(geometry), std::get<2>(geometry));
    });
}

// The host receives the transform in the constrained form that transformToRestore also produces,
// so it can hand it back as an initial transform.
void SolutionFlowCanvas::reportViewportChanged() {
    if (params_.onViewportChanged)
        params_.onViewportChanged(model::constrainViewportTransform(controller_->transform(), params_.viewportProfile));
}

// Puts the overlay in the lower right corner at its preferred size. In a viewport 800 wide, an
// overlay 100 wide starts at 800 - 16 - 100 = 684.
void SolutionFlowCanvas::placeCornerOverlay() {
    if (!cornerOverlay_) return;
    cornerOverlay_->adjustSize();
    const QSize size = cornerOverlay_->sizeHint().expandedTo(cornerOverlay_->minimumSizeHint());
    cornerOverlay_->setGeometry(viewport_->width() - int(kCornerInset) - size.width(),
                                viewport_->height() - int(kCornerInset) - size.height(), size.width(), size.height());
    cornerOverlay_->raise();
}

// The host gets new callbacks only when the viewport size, the number of steps, the least scale or
// the state of the divider changes.
void SolutionFlowCanvas::handCallbacksIfChanged() {
    if (!params_.onCanvasCallbacks) return;
    const QString signature = freeModeSignature(viewportSize(), static_cast<int>(params_.segments.size()),
                                                minimumScale(), params_.lectureDividerDragging);
    if (signature == callbacksSignature_) return;
    callbacksSignature_ = signature;
    const auto generation = generation_;
    QPointer<SolutionFlowCanvas> self(this);
    platform::async::addPostFrameCallback([self, generation] {
        if (!self || self->generation_ != generation || !self->params_.onCanvasCallbacks) return;
        self->params_.onCanvasCallbacks(self->canvasCallbacks());
    });
}

// Makes the zoom and reset actions for the host and the keyboard. They hold a guarded pointer, so
// calling one after the canvas is gone does nothing.
FlowCanvasCallbacks SolutionFlowCanvas::canvasCallbacks() {
    QPointer<SolutionFlowCanvas> self(this);
    // Takes a function from the present scale to the wanted one. It is evaluated when the action
    // runs, so repeated steps build on each other: 1, 1.2, 1.44. The middle of the viewport is the
    // focal point.
    const auto zoomBy = [self](std::function<double(double)> scaleOf) {
        return [self, scaleOf] {
            if (!self || !hasArea(self->viewportSize())) return;
            self->userMoved_ = true;
            self->controller_->stopAnimation();
            const QSizeF vp = self->viewportSize();
            self->zoomCanvasTo(scaleOf(self->controller_->transform().scale()), {vp.width() / 2, vp.height() / 2});
            self->reportViewportChanged();
        };
    };
    // Filled by position: zoom in, zoom out, actual size, reset. In and out are inverse, so 1 goes
    // to 1.2 and back to 1.
    return {zoomBy([](double s) { return s * 1.2; }), zoomBy([](double s) { return s / 1.2; }),
            zoomBy([](double) { return 1.0; }),
            [self] {
                if (self) self->resetView();
            }};
}

// The shared way to a new scale for buttons, keys, wheel and pinch. The focal point is in viewport
// coordinates. Nothing happens without steps, while the divider is dragged or when no plan comes
// out.
void SolutionFlowCanvas::zoomCanvasTo(double targetScale, QPointF focal) {
    const QSizeF vp = viewportSize();
    if (params_.segments.empty() || params_.lectureDividerDragging || !hasArea(vp)) return;
    ZoomPlanInputs in;
    in.targetScale = targetScale;
    in.focal = focal;
    in.viewport = vp;
    in.base = controller_->transform();
    in.baseContentOffset = scene_.contentOffset;
    in.zoomBaseline = zoomBaseline_;
    in.startContentRect = scene_.contentRect;
    // Planned from the scene without earlier zoom margins; the plan brings its own if it needs
    // them.
    in.scene = sceneInputs(false);
    const auto plan = planZoom(in);
    if (!plan) return;
    // The zoom chooses a new vertical position, so an offset pinned by a reset no longer holds.
    cells_->pinnedVerticalOffset.reset();
    // Stored before the plan is applied, because applying it can compute the scene again from
    // these cells and must arrive at the same margins.
    if (plan->grown) {
        requestedScale_ = plan->scale;
        sceneMargins_ = plan->margins;
    } else {
        clearZoomCells();
    }
    applyZoomPlan(*plan);
}

// The planned scene is the one the next build computes from the zoom cells;
// it is put in place first so that the jump clamps against it.
void SolutionFlowCanvas::applyZoomPlan(const ZoomPlan& plan) {
    const QSizeF vp = viewportSize();
    scene_ = plan.scene;
    // The controller has to know the new bounds before it jumps, or it would work with those of
    // the old scene.
    controller_->updateMetrics(vp, scrollRectForController(), scrollRectForController(), focusRectForController());
    controller_->jumpTo(plan.transform, vp, scene_.canvasRect);
    // What a build would do that a zoom changes, without the rest of one:
    // the cards coming into view measured, the new bounds reported.
    measureVisibleCards();
    // After the measuring, which may have replaced the scene once more.
    noteSceneChanged();
    reportGeometry();
    handCallbacksIfChanged();
    scheduleMeasurementSlice();
    viewport_->update();
}

// Goes to scale 1 with the content centred across, and keeps the vertical position as far as the
// clamp allows. Queued focus and reveal requests are dropped so that they don't move the view away
// again.
void SolutionFlowCanvas::resetView() {
    const QSizeF vp = viewportSize();
    if (params_.segments.empty() || !hasArea(vp)) return;
    userMoved_ = true;
    controller_->stopAnimation();
    zoomBaseline_ = 1.0;
    skipNextClamp_ = true;
    pendingFocusSegmentId_.reset();
    pendingRevealSegmentId_.reset();
    focusSuppressed_ = true;
    // Read before anything is changed; this is the vertical position to keep.
    const double y = controller_->transform().translateY();
    ZoomPlan plan;
    plan.scale = 1;
    plan.scene = computeSceneFrame(sceneInputs(false));
    // Centres the content at scale 1: with a viewport 800 wide and the content's centre at 600,
    // the horizontal translation is 400 - 600 = -200.
    auto t = scaledTransform(1, vp.width() / 2 - plan.scene.contentRect.center().x(), y);
    clearZoomCells();
    // Part of the viewport would lie outside the scroll range, so the scene gets margins to cover
    // it.
    if (!coversViewport(plan.scene.scrollRect, t, vp)) {
        const auto m = overhangMargins(plan.scene.scrollRect, t, vp);
        requestedScale_ = 1.0;
        sceneMargins_ = SceneMargins{m.left, m.top, m.right, m.bottom};
        auto grown = computeScene();
        const QPointF moved = grown.contentOffset - plan.scene.contentOffset;
        t = withTranslation(t, t.translateX() + moved.x(), t.translateY() + moved.y());
        plan.scene = std::move(grown);
    }
    t = clampWithFitPadding(plan.scene.scrollRect, t, vp);
    plan.transform = t;
    // The offset after clamping is pinned, so that later vertical clamps return to it until a pan,
    // a zoom or a pinch releases it.
    cells_->pinnedVerticalOffset = t.translateY();
    fitted_ = true;
    applyZoomPlan(plan);
    reportViewportChanged();
}

void SolutionFlowCanvas::onHighlightChanged() {
    // Cards that cite the lit clue are prepared again (a selected clue card
    // is bold); the host's focus request then moves the view.
    requestBuild();
}

bool SolutionFlowCanvas::eventFilter(QObject* watched, QEvent* event) {
    // The corner overlay keeps its corner when it grows or shrinks.
    if (watched == cornerOverlay_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // Placing the overlay resizes it, which sends another event through this filter; the flag
        // breaks that loop.
        if (!placingCorner_) {
            placingCorner_ = true;
            placeCornerOverlay();
            placingCorner_ = false;
        }
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

// Another theme can change the text and so the heights, which is why the sizes go along with the
// cards and not only the cards.
void SolutionFlowCanvas::themeChanged() {
    Themed<QWidget>::themeChanged();
    measuredSizes_.clear();
    cards_.clear();
    requestBuild();
}

// Undoes translation and scale. With a translation of (50, -100) and a scale of 2, the viewport
// point (150, 100) is the scene point (50, 100). A transform that can't be divided by is treated
// as having scale 1.
QPointF SolutionFlowCanvas::toScene(QPointF p) const {
    const auto& t = controller_->transform();
    const double s = isUsableTransform(t) ? t.scale() : 1;
    return {(p.x() - t.translateX()) / s, (p.y() - t.translateY()) / s};
}

std::optional<std::size_t> SolutionFlowCanvas::cardIndexAt(QPointF scenePoint) const {
    const auto& list = scene_.layout.cards.list;
    // The column is sorted by top; the first card whose bottom is below the
    // point is the only candidate (cards never overlap).
    const auto it = std::lower_bound(list.begin(), list.end(), scenePoint.y(), [](const PlacedCard& card, double y) {
        return card.offset.y() + card.size.height() < y;
    });
    // A point in the gap between two cards ends the loop at once, since the next card starts below
    // it: with cards at 0 to 100 and 130 to 200, y = 115 finds none. A point beside the column
    // fails the rectangle test.
    for (auto i = it; i != list.end() && i->offset.y() <= scenePoint.y(); ++i)
        if (i->rect().contains(scenePoint)) return static_cast<std::size_t>(i - list.begin());
    return std::nullopt;
}

// The card's place on screen under the current transform, or an empty rectangle if the layout has
// no such card.
QRectF SolutionFlowCanvas::cardRectInViewport(const Uuid& id) const {
    const auto* card = scene_.cards().find(id);
    if (!card) return {};
    return mapRect(controller_->transform(), card->rect());
}

// Only looks the card up and never prepares it, so null also means not prepared yet.
const segments::PreparedSegmentCard* SolutionFlowCanvas::preparedCard(const Uuid& id) const {
    const auto it = cards_.find(id);
    return it == cards_.end() || !it->second ? nullptr : it->second->card.get();
}

// Paints from back to front: background, grid, connectors, cards, overlay. The work is limited to
// the exposed part, and the cards are found by a binary search in the sorted column.
void SolutionFlowCanvas::paintViewport(QPainter& painter, const QRectF& exposed) {
    const auto& theme = this->theme();
    // Filled before the transform is checked, because the viewport is marked opaque and Qt doesn't
    // clear it; returning without this would leave old pixels.
    painter.fillRect(exposed, theme.colors.background);
    const auto& t = controller_->transform();
    if (!isUsableTransform(t)) return;
    const double s = t.scale();
    painter.save();
    // Translation before scale, so a scene point p lands at p times s plus the translation, which
    // toScene reverses.
    painter.translate(t.translateX(), t.translateY());
    painter.scale(s, s);
    const QRectF visible = QRectF((exposed.left() - t.translateX()) / s, (exposed.top() - t.translateY()) / s,
                                  exposed.width() / s, exposed.height() / s);
    painter.setClipRect(visible);
    if (!free() || !params_.segments.empty()) {
        const QRectF gridRect(scene_.scrollRect.topLeft(),
                              QSizeF(std::max(scene_.scrollRect.width(), 1.0), std::max(scene_.scrollRect.height(), 1.0)));
        // Reaches one grid step beyond the exposed part, so that lines and dots at its edge are
        // complete.
        const QRectF painted = gridRect.intersected(visible.adjusted(-kGridStep, -kGridStep, kGridStep, kGridStep));
        if (!painted.isEmpty()) {
            // The grid stays fixed to the content: its phase comes from the
            // content offset, not from the painted rectangle.
            FlowGridPainter grid{scene_.contentOffset - painted.topLeft()};
            grid.paint(painter, painted, theme);
        }
    }
    // Drawn ahead of the cards, so that a card covers the ends of the lines.
    FlowStepConnectorPainter{&connectors_, params_.selectedSegmentId, s < kFrameOnlyScale, visible}.paint(painter, theme);
    const auto& list = scene_.layout.cards.list;
    // The slack of 12 scene units, here and at the lower end of the loop, keeps cards whose edge
    // lies just outside the exposed part.
    const auto first = std::lower_bound(list.begin(), list.end(), visible.top(), [](const PlacedCard& card, double y) {
        return card.offset.y() + card.size.height() + 12 < y;
    });
    int painted = 0;
    for (auto it = first; it != list.end() && it->offset.y() <= visible.bottom() + 12; ++it) {
        const auto index = static_cast<std::size_t>(it - list.begin());
        const bool frameOnly = s < kFrameOnlyScale;
        if (frameOnly && it->segment && !preparedCard(it->segment->id())) {
            // Far out, a card not prepared yet is not prepared for its frame.
            const bool selected = params_.selectedSegmentId == it->segment->id();
            // Hairlines that stay one pixel wide at any scale.
            QPen frame(selected ? theme.colors.primary : theme.colors.mutedForeground, selected ? 2 : 1);
            frame.setCosmetic(true);
            painter.setPen(frame);
            painter.setBrush(theme.colors.muted);
            painter.drawRect(it->rect());
            ++painted;
            continue;
        }
        // A card that comes into view between builds is prepared here. Its height isn't entered
        // into the measured sizes, so painting doesn't change the layout.
        auto* card = ensureCard(index, it->size.width());
        if (!card) continue;
        card->paint(painter, it->rect(), visible, frameOnly);
        ++painted;
    }
    lastPaintedCards_ = painted;
    // Painted last and still in scene coordinates, so it lies over the cards and moves with them.
    if (overlay_) overlay_->paint(painter, scene_.canvasRect);
    painter.restore();
}

// Remembers where the view was when the drag began. A pinned offset is released, or the next clamp
// would pull the view back, and reveals wait until the drag ends.
void SolutionFlowCanvas::panStart() {
    scaledDuringGesture_ = false;
    cells_->gestureStartTransform = controller_->transform();
    cells_->pinnedVerticalOffset.reset();
    userMoved_ = true;
    interacting_ = true;
    controller_->stopAnimation();
}

// Moves the view vertically only. The distance is the total since the press and is applied to the
// remembered transform, not to the current one, so a clamp on the way doesn't add up: dragging
// back returns to the same place. With two pointers down a pinch is in charge.
void SolutionFlowCanvas::panUpdate(double dy) {
    if (cells_->activePointers.size() >= 2 || !cells_->gestureStartTransform) return;
    auto t = *cells_->gestureStartTransform;
    t.setEntry(13, t.translateY() + dy);
    t.setEntry(14, 0);
    controller_->transformationController().set(t);
    controller_->clampToScene(scrollRectForController(), viewportSize(), focusRectForController(),
                              cells_->gestureStartTransform);
}

void SolutionFlowCanvas::panEnd() {
    interacting_ = false;
    if (!(free() && scaledDuringGesture_))
        controller_->settleAfterInteraction(scrollRectForController(), focusRectForController(), viewportSize());
    scaledDuringGesture_ = false;
    cells_->gestureStartTransform.reset();
    reportViewportChanged();
}

// Decides who gets the pointer until it is released: the overlay, a text field or the canvas.
// Taking the focus lets the viewport receive the keys.
void SolutionFlowCanvas::pointerDown(QPointF point, bool touch) {
    viewport_->setFocus(Qt::MouseFocusReason);
    // Brought up to date with the current transform and sizes, since the next line asks whether
    // the point is the overlay's.
    if (overlay_) overlayStages_.update(params_.overlayFlags, viewportSize(), controller_->transform(), scene_.canvasSize());
    if (overlay_ && !touch && overlayStages_.takes(point) && overlay_->hitTest(toScene(point))) {
        // Moves and the release follow to the overlay even when they leave its area, so it sees a
        // complete sequence.
        overlayOwnsPointer_ = true;
        overlay_->pointerEvent({FlowOverlayPointerEvent::Phase::down, toScene(point), Qt::LeftButton});
        return;
    }
    press_ = {point, point, touch, false, true};
    // Touch always pans; a mouse press on a field's text selects within it.
    press_.onText = !touch && beginTextSelection(point);
}

// The stored selection holds plain pointers into a card that may have been replaced since. They
// are compared with the card now in the slot before anything is read through them, and the
// document must still belong to it. Otherwise the result is null and the selection counts as gone.
segments::CardFieldDocument* SolutionFlowCanvas::selectedField() const {
    if (!textSelection_) return nullptr;
    const auto it = cards_.find(textSelection_->segmentId);
    if (it == cards_.end() || !it->second || it->second->card.get() != textSelection_->card ||
        !textSelection_->card->holds(textSelection_->document))
        return nullptr;
    return textSelection_->document;
}

void SolutionFlowCanvas::clearTextSelection() {
    if (auto* field = selectedField(); field && field->hasSelection()) {
        field->setSelection(0, 0);
        viewport_->update();
    }
    textSelection_.reset();
}

// Sets the anchor of a selection and returns true if the press lies on selectable text. The
// earlier selection ends in any case, so one field at most is selected.
bool SolutionFlowCanvas::beginTextSelection(QPointF point) {
    clearTextSelection();
    const QPointF scenePoint = toScene(point);
    const auto index = cardIndexAt(scenePoint);
    if (!index) return false;
    const auto& placed = scene_.layout.cards.list[*index];
    auto* card = ensureCard(*index, placed.size.width());
    if (!card || !placed.segment) return false;
    const QPointF local = scenePoint - placed.offset;
    // A clue card or another embed with a tap of its own keeps its tap.
    if (card->hitAt(local).kind == segments::CardHit::Kind::embed) return false;
    const auto field = card->textFieldAt(local);
    if (!field.document) return false;
    // The field's corner in scene coordinates, kept so that later moves can be turned into text
    // positions without finding the field again.
    const QPointF origin = placed.offset + field.topLeft;
    textSelection_ = TextSelection{placed.segment->id(), card, field.document, origin,
                                   field.document->positionAt(scenePoint - origin)};
    return true;
}

void SolutionFlowCanvas::pointerMove(QPointF point, bool touch) {
    if (overlayOwnsPointer_) {
        overlay_->pointerEvent({FlowOverlayPointerEvent::Phase::move, toScene(point), Qt::LeftButton});
        return;
    }
    if (!press_.active) return;
    press_.last = point;
    if (press_.onText) {
        // Below the platform's drag distance the press can still become a click. With a distance
        // of 10, a move by (4, 5) adds up to 9 and does nothing; (6, 4) reaches 10 and selects.
        if (!press_.selecting && (point - press_.start).manhattanLength() < QApplication::startDragDistance()) return;
        press_.selecting = true;
        if (auto* field = selectedField()) {
            field->setSelection(textSelection_->anchor, field->positionAt(toScene(point) - textSelection_->fieldOrigin));
            viewport_->update();
        }
        // A press that began on text never pans, even if its field has disappeared in the
        // meantime.
        return;
    }
    if (!press_.panning && (point - press_.start).manhattanLength() >= QApplication::startDragDistance()) {
        // Set once, so the start of the pan isn't recorded again with each move.
        press_.panning = true;
        panStart();
    }
    if (press_.panning) panUpdate(point.y() - press_.start.y());
}

// Ends whatever the press had become: overlay input, a pan, a selection or a tap. A cancelled
// press still ends a pan but doesn't tap.
void SolutionFlowCanvas::pointerUp(QPointF point, bool touch, bool cancelled) {
    if (overlayOwnsPointer_) {
        overlayOwnsPointer_ = false;
        overlay_->pointerEvent({cancelled ? FlowOverlayPointerEvent::Phase::cancel : FlowOverlayPointerEvent::Phase::up,
                                toScene(point), Qt::LeftButton});
        return;
    }
    if (!press_.active) return;
    // Copied and reset first, so that a host called from the tap finds no press in progress.
    const auto press = press_;
    press_ = {};
    if (press.panning) {
        panEnd();
        return;
    }
    // A drag over text leaves its selection; a click clears it and taps.
    if (press.selecting) {
        // A drag that ended with nothing selected falls through and counts as a click.
        if (const auto* field = selectedField(); field && field->hasSelection()) return;
    }
    clearTextSelection();
    if (!cancelled) tapAt(point, press.start);
}

// Finds the card under the release and acts on the part that was hit. A point between the cards
// does nothing.
void SolutionFlowCanvas::tapAt(QPointF point, QPointF pressPoint) {
    const QPointF scenePoint = toScene(point);
    const auto index = cardIndexAt(scenePoint);
    if (!index) return;
    const auto& placed = scene_.layout.cards.list[*index];
    auto* card = ensureCard(*index, placed.size.width());
    if (!card || !placed.segment) return;
    const auto hit = card->hitAt(scenePoint - placed.offset);
    // A copy, because the host's handler may pass new parameters, and the build that causes
    // replaces the scene that placed refers to.
    const auto id = placed.segment->id();
    switch (hit.kind) {
        case segments::CardHit::Kind::embed: {
            // A clue card counts only when the press and the release are both on it.
            const auto pressHit = card->hitAt(toScene(pressPoint) - placed.offset);
            if (pressHit.embed == hit.embed) hit.embed->tap(hit.embedOffset);
            return;
        }
        case segments::CardHit::Kind::claimRow: {
            const auto& claims = placed.segment->matchClaims();
            if (claims.empty()) return;
            // Only the first claim is followed. Its node token wins when it isn't blank; otherwise
            // the subtype id is looked up and opened if the lookup finds a node.
            const QString token = claims.front()->targetNodeToken().value_or(QString()).trimmed();
            if (!token.isEmpty()) {
                if (params_.onOpenUnresolvedChildNode) params_.onOpenUnresolvedChildNode(token);
            } else if (claims.front()->targetSubtypeNodeId() && params_.childLookup && params_.onOpenChildNode) {
                if (const auto node = params_.childLookup(*claims.front()->targetSubtypeNodeId()))
                    params_.onOpenChildNode(node);
            }
            return;
        }
        case segments::CardHit::Kind::deleteIcon:
            if (params_.onDeleteSegment) params_.onDeleteSegment(id);
            return;
        case segments::CardHit::Kind::card:
            // Selecting is an editing action here, so a read-only canvas ignores it.
            if (!params_.readOnly && params_.onSelectSegment) params_.onSelectSegment(id);
            return;
        case segments::CardHit::Kind::none: return;
    }
}

// Outside the free profile the wheel scrolls, and at the end of the range it can pass the movement
// to a surrounding scroll area. In the free profile a trackpad pans and a mouse wheel zooms at the
// pointer.
void SolutionFlowCanvas::wheel(QWheelEvent* event) {
    const QPointF delta = canvasWheelDelta(*event);
    const bool trackpad = platform::ui::isTrackpadScroll(*event);
    const QSizeF vp = viewportSize();
    if (!free()) {
        if (delta.y() == 0) {
            // A purely horizontal movement has no use here and is left to the parent.
            event->ignore();
            return;
        }
        const bool moved = controller_->handlePointerScroll(delta, event->position(),
                                                            trackpad ? ScrollDeviceKind::trackpad : ScrollDeviceKind::mouse,
                                                            vp, scene_.scrollRect, 1, 1);
        if (moved) {
            userMoved_ = true;
            reportViewportChanged();
            event->accept();
            return;
        }
        if (params_.forwardWheelToParent) {
            // Goes to the nearest scroll area among the ancestors. The delta is already turned
            // round, so adding it moves towards the end.
            for (QWidget* w = parentWidget(); w; w = w->parentWidget())
                if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + int(std::lround(delta.y())));
                    event->accept();
                    return;
                }
        }
        event->accept();
        return;
    }
    if (delta.x() == 0 && delta.y() == 0) return;
    // Two fingers on the screen are a pinch, which sets the scale itself.
    if (cells_->activePointers.size() >= 2) return;
    event->accept();
    if (trackpad) {
        if (controller_->handlePointerScroll(delta, event->position(), ScrollDeviceKind::trackpad, vp,
                                             scene_.canvasRect, minimumScale(), kFreeMaxScale, scene_.contentRect)) {
            userMoved_ = true;
            controller_->settleAfterInteraction(scene_.canvasRect, scene_.contentRect, vp);
            reportViewportChanged();
        }
        return;
    }
    const double factor = wheelZoomFactor(delta.y());
    // A factor this close to 1 would plan a new scene for no visible change.
    if (std::abs(factor - 1) < 0.0001) return;
    userMoved_ = true;
    controller_->stopAnimation();
    zoomCanvasTo(controller_->transform().scale() * factor, event->position());
    reportViewportChanged();
}

// Returns whether the key was used; the viewport passes the others on. A used key counts as a
// movement by the user, except copying, which leaves the view alone.
bool SolutionFlowCanvas::key(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Without a selection the key isn't used, so a copy shortcut further up can still act.
        auto* field = selectedField();
        if (!field || !field->hasSelection()) return false;
        field->copySelection();
        return true;
    }
    const QSizeF vp = viewportSize();
    auto& c = *controller_;
    bool handled = true;
    const auto t = c.transform();
    if (!free()) {
        switch (event->key()) {
            case Qt::Key_Up: c.scrollBy(scene_.scrollRect, vp, -kKeyStep); break;
            case Qt::Key_Down: c.scrollBy(scene_.scrollRect, vp, kKeyStep); break;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                // A page is nine tenths of the height, so some lines stay visible: at a height of
                // 600 the view moves by 540.
                const double step = 0.9 * vp.height() * (event->key() == Qt::Key_PageUp ? -1 : 1);
                // The target is as tall as the viewport, so centring it puts its top at the top.
                // From a translation of -200, page down aims at 200 + 540 = 740.
                c.centerRect(QRectF(0, -t.translateY() + step, 1, vp.height()), scene_.scrollRect, vp, {}, true);
                break;
            }
            case Qt::Key_Home: c.jumpTo(clampTiled(scene_.scrollRect, Transform4::identity(), vp), vp, scene_.scrollRect); break;
            case Qt::Key_End:
                // Aims beyond the end on purpose, with the bottom of the range at the top of the
                // viewport, and lets the clamp bring it back to the last full view.
                c.jumpTo(clampTiled(scene_.scrollRect, Transform4::translation(0, -scene_.scrollRect.bottom()), vp), vp,
                         scene_.scrollRect);
                break;
            default: handled = false;
        }
    } else {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        const auto callbacks = canvasCallbacks();
        // Both keys are accepted because plus is often typed on the key of the equals sign.
        if (ctrl && (event->key() == Qt::Key_Equal || event->key() == Qt::Key_Plus)) callbacks.zoomIn();
        else if (ctrl && event->key() == Qt::Key_Minus) callbacks.zoomOut();
        else if (ctrl && event->key() == Qt::Key_0) callbacks.zoomToActualSize();
        else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Up ||
                 event->key() == Qt::Key_Down) {
            // The content moves against the arrow: the left key shifts it 40 to the right, which
            // shows what lies further left.
            const double dx = event->key() == Qt::Key_Left ? kKeyStep : event->key() == Qt::Key_Right ? -kKeyStep : 0;
            const double dy = event->key() == Qt::Key_Up ? kKeyStep : event->key() == Qt::Key_Down ? -kKeyStep : 0;
            auto moved = withTranslation(t, t.translateX() + dx, t.translateY() + dy);
            moved = clampWithFitPadding(scene_.canvasRect, moved, vp);
            c.jumpTo(moved, vp, scene_.canvasRect);
        } else {
            handled = false;
        }
    }
    if (handled) {
        userMoved_ = true;
        reportViewportChanged();
    }
    return handled;
}

void SolutionFlowCanvas::nativeGesture(QNativeGestureEvent* event) {
    if (!free() || event->gestureType() != Qt::ZoomNativeGesture) return;
    userMoved_ = true;
    controller_->stopAnimation();
    // The gesture reports the change since its last event, so 0.05 multiplies the scale by 1.05.
    // The zoom is centred across the viewport and follows the pointer only vertically.
    zoomCanvasTo(controller_->transform().scale() * (1 + event->value()),
                 {viewportSize().width() / 2, event->position().y()});
    reportViewportChanged();
}

// Keeps the map of fingers current and then sorts the event: two or more are a pinch, one acts
// like a pointer press. The map comes first because panning, the wheel and reveals look at its
// size.
void SolutionFlowCanvas::touch(QTouchEvent* event) {
    for (const auto& point : event->points()) {
        if (point.state() == QEventPoint::Released) cells_->activePointers.erase(point.id());
        else cells_->activePointers[point.id()] = point.position();
    }
    const auto& pointers = cells_->activePointers;
    if (pointers.size() >= 2) {
        // A drag that gains a second finger ends properly before the pinch starts, and the press
        // is dropped so that lifting a finger doesn't tap.
        if (press_.panning) panEnd();
        press_ = {};
        const auto a = pointers.begin()->second;
        const auto b = std::next(pointers.begin())->second;
        const double distance = std::hypot(a.x() - b.x(), a.y() - b.y());
        // The first event of a pinch only records the distance and the transform; later ones are
        // measured against these.
        if (!pinchStartDistance_) {
            cells_->pinnedVerticalOffset.reset();
            userMoved_ = true;
            controller_->stopAnimation();
            pinchStartDistance_ = distance;
            pinchStartTransform_ = controller_->transform();
        } else if (free() && *pinchStartDistance_ > 0) {
            // Relative to the start and not to the last event, so errors don't add up. From a
            // scale of 0.5, spreading the fingers from 100 to 150 gives 0.75.
            const double scale = pinchStartTransform_.scale() * distance / *pinchStartDistance_;
            // Tiny differences are skipped, as each zoom computes and measures a scene.
            if (std::abs(scale - controller_->transform().scale()) >= 0.001) {
                controller_->stopAnimation();
                zoomCanvasTo(scale, (a + b) / 2);
            }
        }
        return;
    }
    // The first event with fewer than two fingers ends the pinch. The finger that remains does
    // nothing more, since its press was dropped.
    if (pinchStartDistance_) {
        pinchStartDistance_.reset();
        controller_->settleAfterInteraction(scrollRectForController(), focusRectForController(), viewportSize());
        reportViewportChanged();
        return;
    }
    if (event->points().isEmpty()) return;
    const auto& point = event->points().front();
    if (event->type() == QEvent::TouchBegin) pointerDown(point.position(), true);
    else if (event->type() == QEvent::TouchUpdate) pointerMove(point.position(), true);
    else pointerUp(point.position(), true, event->type() == QEvent::TouchCancel);
}

// A child of the canvas, so the reference it keeps is valid for its whole life.
FlowCanvasViewport::FlowCanvasViewport(SolutionFlowCanvas& canvas) : QWidget(&canvas), canvas_(canvas) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Tells Qt not to clear the widget before painting; in return paintViewport has to fill the
    // whole exposed part.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

void FlowCanvasViewport::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    canvas_.paintViewport(painter, QRectF(event->rect()));
}

// The overlay follows the corner at once. The build is requested, not called, because a resize can
// arrive during one.
void FlowCanvasViewport::resizeEvent(QResizeEvent*) {
    canvas_.placeCornerOverlay();
    canvas_.requestBuild();
}

void FlowCanvasViewport::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    canvas_.pointerDown(event->position(), false);
}

// Without a press in progress pointerMove ignores the event.
void FlowCanvasViewport::mouseMoveEvent(QMouseEvent* event) { canvas_.pointerMove(event->position(), false); }

void FlowCanvasViewport::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    canvas_.pointerUp(event->position(), false, false);
}

void FlowCanvasViewport::wheelEvent(QWheelEvent* event) { canvas_.wheel(event); }

void FlowCanvasViewport::keyPressEvent(QKeyEvent* event) {
    // Unused keys go to the base class, from where they can reach the parent.
    if (!canvas_.key(event)) QWidget::keyPressEvent(event);
}

// Touch events are reported as handled, the first one above all: Qt sends the rest of a touch
// sequence only to a widget that accepts its beginning.
bool FlowCanvasViewport::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            canvas_.touch(static_cast<QTouchEvent*>(event));
            return true;
        case QEvent::NativeGesture:
            canvas_.nativeGesture(static_cast<QNativeGestureEvent*>(event));
            return true;
        default: return QWidget::event(event);
    }
}

}  // namespace solution_flow::canvas
