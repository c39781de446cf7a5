/*
 * Builds the lecture page and keeps its widgets in step with the presentation state. A provider
 * change runs update(), which switches the ink board, sets the title and calls showBody(); that
 * picks one of four bodies, stores the state in shownState_ and ends in applyOuterBoard(). The
 * areas where the outer ink layer lets input through are measured after a frame, and a changed
 * result runs applyOuterBoard() again. User input goes the other way: keys and node taps become
 * calls on the notifier, whose new state comes back through the watcher. Full screen, divider
 * offset and live scroll offset belong to the page itself.
 */
#include "learning/presentation/presentation_screen.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/small_shared_views.h"
#include "learning/blackboard/blackboard_layer.h"
#include "learning/presentation/presentation_brush_panel.h"
#include "learning/presentation/presentation_intro_scene.h"
#include "learning/presentation/presentation_lecture_surface.h"
#include "learning/presentation/presentation_mindmap_panel.h"
#include "learning/presentation/presentation_notifier.h"
#include "learning/presentation/ordered_clamp.h"
#include "learning/presentation/presentation_split_extents.h"
#include "learning/presentation/step_reveal_bar.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/page_pop_guard.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/resizable_split.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace learning {

namespace ui = platform::ui;

namespace {

constexpr char kExitTitle[] = "退出讲解？";
constexpr char kExitText[] = "板上的圈画不会保存。下次进入讲解时是空白板。";

// Resolves to true only for the leave action. Cancel answers false, and an answer that is not
// valid also counts as staying.
QCoro::Task<bool> confirmExit(QWidget* context) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [] {
            auto* dialog = new ui::Dialog(QString::fromUtf8(kExitTitle), QString::fromUtf8(kExitText));
            dialog->setObjectName(QStringLiteral("presentation-exit-dialog"));
            dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::ghost, false);
            auto* leave = dialog->addCloseAction(QStringLiteral("退出讲解"), ui::ButtonVariant::outline, true);
            leave->setObjectName(QStringLiteral("presentation-exit-confirm"));
            leave->setDestructiveText(true);
            return dialog;
        },
        context);
    co_return answer.isValid() && answer.toBool();
}

}  // namespace

// Creates all four bodies once; showBody() later just switches between them. The watcher comes
// after the widgets, because its callback runs update(), which touches nearly all of them.
PresentationScreen::PresentationScreen(platform::state::Container& container, std::int64_t spectrumId, QWidget* parent)
    : QWidget(parent), container_(container), spectrumId_(spectrumId) {
    setObjectName(QStringLiteral("presentation-page-root-focus"));
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new ui::PageScaffold;
    scaffold->setContentPadding({});
    outer->addWidget(scaffold);

    auto* header = new ui::PageHeader;
    // Callbacks handed to other objects test this pointer, since they may run after the page is
    // gone.
    const QPointer<PresentationScreen> self(this);
    header->addLeading(new app::shared_views::AppBackButton([self]() -> QCoro::Task<> {
        if (self) self->exitPresentation();
        co_return;
    }));
    title_ = new ui::Label({}, ui::TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("presentation-title"));
    title_->setMaxLines(2);
    header->setTitleWidget(title_);
    fullScreenButton_ = ui::Button::iconButton(QStringLiteral("fullscreen"), ui::ButtonVariant::ghost);
    fullScreenButton_->setObjectName(QStringLiteral("presentation-fullscreen"));
    connect(fullScreenButton_, &QAbstractButton::clicked, this, [this] { setFullScreen(!fullScreen_); });
    header->addTrailing(fullScreenButton_);
    // The landscape hold: on this desktop the orientation hook completes at
    // once and changes nothing, so only the state follows the toggle.
    landscapeButton_ = ui::Button::iconButton(QStringLiteral("screen_rotation"), ui::ButtonVariant::ghost);
    landscapeButton_->setObjectName(QStringLiteral("presentation-landscape"));
    connect(landscapeButton_, &QAbstractButton::clicked, this,
            [this] { presentation_->setLandscape(!presentation_->current().isLandscape); });
    header->addTrailing(landscapeButton_);
    scaffold->setHeader(header);

    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("presentation-page-body-overlay"));
    scaffold->setContent(stack_);
    loadingBody_ = new QWidget;
    loadingBody_->setObjectName(QStringLiteral("presentation-page-body-empty"));
    stack_->addWidget(loadingBody_);

    errorBody_ = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorBody_);
    errorColumn->setContentsMargins(24, 24, 24, 24);
    errorColumn->addStretch();
    errorText_ = new ui::Label;
    errorText_->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorText_);
    errorColumn->addSpacing(12);
    auto* retry = new ui::Button(QStringLiteral("重试"));
    connect(retry, &QAbstractButton::clicked, this, [this] { container_.invalidate(presentationProvider(spectrumId_)); });
    errorColumn->addWidget(retry, 0, Qt::AlignCenter);
    errorColumn->addStretch();
    stack_->addWidget(errorBody_);

    // Commands go straight to this notifier, while the state to display arrives through watcher_.
    presentation_ = container_.read(presentationProvider(spectrumId_).notifier());
    const auto openNode = [self](const NodePtr& node) {
        if (self) platform::async::startDetached(self->presentation_->selectNode(node), QStringLiteral("Presentation.selectNode"));
    };
    // The picker and the side panel are two separate maps with the same controller and the same
    // tap handler. A tap calls selectNode() without pushing, so it starts a new back trail.
    pickerPanel_ = new PresentationMindmapPanel(container_, controller_, openNode);
    pickerBody_ = pickerPanel_;
    stack_->addWidget(pickerBody_);

    presentingBody_ = new QWidget;
    auto* presentingLayout = new QVBoxLayout(presentingBody_);
    presentingLayout->setContentsMargins(0, 0, 0, 0);
    split_ = new ui::ResizableSplit(Qt::Horizontal);
    sidePanel_ = new PresentationMindmapPanel(container_, controller_, openNode);
    surface_ = new PresentationLectureSurface(presentation_, controller_);
    split_->addRegion(sidePanel_, static_cast<int>(kFirstDividerOffset), static_cast<int>(kSplitMinPaneExtent));
    split_->addRegion(surface_, 880, static_cast<int>(kSplitMinPaneExtent));
    // The flag turns on with the first step of a drag, not on a press.
    connect(split_, &ui::ResizableSplit::resized, this, [this](const std::vector<double>& extents) {
        // Set on the first resize step so that eventFilter() puts off split changes until the drag
        // ends. The front extent is the mind map's width, as that region was added first.
        dividerDragging_ = true;
        if (!extents.empty()) dividerOffset_ = extents.front();
    });
    connect(split_, &ui::ResizableSplit::resizeEnded, this, [this](const std::vector<double>& extents) {
        if (!extents.empty()) dividerOffset_ = extents.front();
        // Cleared before the steps below, so a resize they cause is applied at once instead of
        // being deferred again.
        dividerDragging_ = false;
        // The two extents add up to the space shared by the panes: 100 and 900 give the map a
        // share of 0.1. A total of 0 stands for missing extents and keeps the division from
        // running.
        const double total = extents.empty() ? 0 : extents.front() + extents.back();
        // Let go almost closed: the lecture takes the whole page.
        if (total > 0 && extents.front() / total < kFullScreenDividerShare && presentation_->current().currentNode)
            setFullScreen(true);
        // A size that changed during the drag is applied now.
        if (deferredSplit_) {
            deferredSplit_ = false;
            applySplit();
        }
        scheduleMeasure();
    });
    split_->installEventFilter(this);
    presentingLayout->addWidget(split_);
    stack_->addWidget(presentingBody_);

    // The outer board lies over the lecture: the mind map carries a board of
    // its own and the brush panel floats above both.
    outerLayer_ = new BlackboardLayer(controller_, surface_, surface_);
    brushPanel_ = new PresentationBrushPanel(
        controller_, [self](BlackboardMode mode) { if (self) self->presentation_->setBlackboardMode(mode); }, stack_);
    surface_->installEventFilter(this);
    stack_->installEventFilter(this);
    connect(surface_, &PresentationLectureSurface::layoutChanged, this, [this] { scheduleMeasure(); });
    // The outer ink moves with the problem area's scroll.
    connect(surface_, &PresentationLectureSurface::lectureScrolled, this, [this](double offset) {
        // Only the ink's offset changes, so the layer is configured again from shownState_ without
        // a full update().
        if (offset == lectureScrollOffset_) return;
        lectureScrollOffset_ = offset;
        applyOuterBoard();
    });

    // Installed on the application, so a key press reaches eventFilter() before the focused view
    // inside the page handles it.
    qApp->installEventFilter(this);
    popGuard_ = new platform::router::PagePopGuard(this, [self] {
        if (self) self->exitPresentation();
    });
    // From here on, update() may run, so the widgets it uses have to exist above this line.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { update(); });
    watcher_->refresh();
    // The automatic input method is applied once the page stands.
    platform::async::scheduleMicrotask([self] {
        if (self) self->presentation_->applyAutomaticInputMethod(BlackboardInputMethod::penFingerSplit);
    });
}

PresentationScreen::~PresentationScreen() {
    // Keeps application-wide events out of eventFilter() while the views below are being deleted.
    qApp->removeEventFilter(this);
    // The views go before the controller they paint.
    delete stack_;
    // update() and measureGeometry() return early on a null stack_, so a late call during the rest
    // of the teardown does not reach deleted widgets.
    stack_ = nullptr;
    controller_.dispose();
}

QString PresentationScreen::titleText() const { return title_->text(); }

// Refused while no node is open. The flag is the page's own and changes no provider, so update()
// has to be called by hand.
void PresentationScreen::setFullScreen(bool on) {
    if (on && !presentation_->current().currentNode) return;
    fullScreen_ = on;
    update();
}

void PresentationScreen::update() {
    if (!stack_) return;
    const auto state = watcher_->watch(presentationProvider(spectrumId_));
    // The ink on screen always belongs to the current board, and lies where
    // that board's lecture was scrolled to.
    boards_.switchBoard(controller_, state.boardKey());
    // A state change on the same board, such as a revealed step, keeps the live scroll offset.
    // Only a change of board loads the remembered one, or 0 where none was stored.
    if (state.boardKey() != shownBoard_) {
        shownBoard_ = state.boardKey();
        lectureScrollOffset_ = presentation_->rememberedLectureScroll().value_or(0);
    }
    // Closing the node also ends full screen, so the next node opens with the mind map beside it.
    if (!state.currentNode) fullScreen_ = false;

    auto title = state.spectrumName.isEmpty() ? QStringLiteral("讲解演示模式") : QStringLiteral("讲解演示 · ") + state.spectrumName;
    if (fullScreen_ && state.currentNode)
        title += QStringLiteral(" ｜ 当前：") + nodeDisplayTitle(state.currentNode, QStringLiteral("未命名节点"));
    title_->setText(title);
    fullScreenButton_->setEnabled(state.currentNode != nullptr);
    fullScreenButton_->setLeadingIcon(fullScreen_ ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"));
    landscapeButton_->setToolTip(state.isLandscape ? QStringLiteral("切回竖屏") : QStringLiteral("切到横屏"));
    fullScreenButton_->setToolTip(!state.currentNode ? QStringLiteral("选中节点后可进入全屏模式")
                                  : fullScreen_      ? QStringLiteral("退出全屏模式")
                                                     : QStringLiteral("全屏模式"));
    showBody(state);
    // A rebuilt body can take the focused view with it (a chip that drilled);
    // the lecture's keys must keep working.
    if (!QApplication::focusWidget() && isVisible()) setFocus(Qt::OtherFocusReason);
}

// The cases are tried in order: loading hides an error, and an error hides both the picker and the
// lecture. A mind-map panel receives the state only when its own body is on show.
void PresentationScreen::showBody(const PresentationState& state) {
    const bool presenting = state.currentNode != nullptr;
    if (state.isLoading) {
        stack_->setCurrentWidget(loadingBody_);
    } else if (state.errorMessage) {
        errorText_->setText(*state.errorMessage);
        stack_->setCurrentWidget(errorBody_);
    } else if (!presenting) {
        stack_->setCurrentWidget(pickerBody_);
        pickerPanel_->setState(state);
    } else {
        stack_->setCurrentWidget(presentingBody_);
        // Has to be read before setVisible() changes it. isVisibleTo(split_) looks no further up
        // than the split, so the answer also holds while the page itself is hidden.
        const bool sideWasShown = sidePanel_->isVisibleTo(split_);
        sidePanel_->setVisible(!fullScreen_);
        // Back from full screen: the split starts from the released offset.
        if (!fullScreen_ && !sideWasShown) applySplit();
        sidePanel_->setState(state);
        surface_->setState(state);
    }
    // Stored before applyOuterBoard(), which takes the state from here and not as an argument.
    shownState_ = state;
    applyOuterBoard();
    if (presenting) scheduleMeasure();
}

// Works only from stored values (shownState_, geometry_ and lectureScrollOffset_), so a scroll, a
// new measurement or a new state can each call it alone. Before the first state it does nothing.
void PresentationScreen::applyOuterBoard() {
    if (!shownState_) return;
    const auto& state = *shownState_;
    const bool shown = state.currentNode && !state.isLoading && !state.errorMessage;
    BlackboardLayerConfig outer;
    outer.layer = BlackboardLayerKind::outer;
    // Seeing and drawing are separate: drawing mode shows the strokes and takes input,
    // preserveScroll shows them without taking input, and hidden does neither.
    outer.inputEnabled = shown && state.blackboardMode == BlackboardMode::drawing;
    outer.strokesVisible = state.blackboardMode != BlackboardMode::hidden;
    outer.profile = resolveBlackboardPointerProfile(state.blackboardMode);
    // The flow and the intro scene carry boards of their own, which move and
    // zoom with what they show; the reveal bar stays reachable.
    outer.passThroughRect = geometry_.flowAreaRect;
    outer.extraPassThroughRects = geometry_.passThroughRects;
    outer.paintOffset = QPointF(0, lectureScrollOffset_);
    outerLayer_->setConfig(outer);
    outerLayer_->setVisible(shown);
    // The layer follows the lecture surface by hand, here and on each resize of the surface, and
    // covers it completely.
    outerLayer_->setGeometry(surface_->rect());
    outerLayer_->raise();
    brushPanel_->setVisible(shown);
    brushPanel_->setState(state);
    brushPanel_->setObstacle(geometry_.revealBarRect, geometry_.brushClearance);
    brushPanel_->raise();
}

// Requests made before the callback runs collapse into one measurement. It waits for the end of
// the frame so that it reads the positions after layout.
void PresentationScreen::scheduleMeasure() {
    if (measureScheduled_) return;
    measureScheduled_ = true;
    platform::async::addPostFrameCallback([self = QPointer<PresentationScreen>(this)] {
        if (!self) return;
        // Cleared before measuring, so a request raised by the measurement itself is queued and
        // not swallowed.
        self->measureScheduled_ = false;
        self->measureGeometry();
    });
}

// Without a lecture on show the result is an empty geometry, which drops the areas of the previous
// one.
void PresentationScreen::measureGeometry() {
    if (!stack_ || !shownState_) return;
    const bool presenting = shownState_->currentNode && stack_->currentWidget() == presentingBody_;
    auto measured = presenting ? measurePresentationGeometry(outerLayer_, surface_->flowArea(), surface_->revealBar(), stack_)
                               : PresentationGeometry{};
    // Applying a new geometry can lead to another measurement; an equal result ends the round
    // here.
    if (measured == geometry_) return;
    geometry_ = std::move(measured);
    applyOuterBoard();
}

// Turns the stored divider offset into pane widths for the current size. It does nothing while the
// side panel is hidden or when the space cannot hold more than two minimum panes.
void PresentationScreen::applySplit() {
    const double width = split_->width() - split_->handleWidth();
    if (width <= 2 * kSplitMinPaneExtent || !sidePanel_->isVisibleTo(split_)) return;
    // The lecture's wanted minimum is held between the pane minimum and what leaves the map its
    // own. The check above keeps these bounds in order: with a minimum of 300 and a width of 700,
    // they are 300 and 400.
    const double rightMin = clampBetween(lectureMinExtent(width), kSplitMinPaneExtent, width - kSplitMinPaneExtent);
    surface_->setMinimumWidth(static_cast<int>(rightMin));
    const auto extents = applyDividerOffset(dividerOffset_, width, rightMin);
    // The offset stays what the divider was let go at: a passing narrow
    // layout must not shrink it for good.
    split_->setInitialExtents({static_cast<int>(std::lround(extents.left)), static_cast<int>(std::lround(extents.right))});
}

// Takes the lecture keys from views inside the page and follows resizes of the split, surface and
// stack. isWidgetType() has to come before the cast, because an application filter also sees
// objects that are not widgets. isAncestorOf() stops at window borders, so keys pressed in a
// separate window stay there, even if the page is its parent. The page's own key presses are left
// to keyPressEvent().
bool PresentationScreen::eventFilter(QObject* watched, QEvent* event) {
    // The lecture's keys are the page's even where a view inside has the
    // focus: the flow canvas would pan with the arrows instead.
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(watched)) && handleKey(static_cast<QKeyEvent&>(*event)))
        return true;
    if (event->type() == QEvent::Resize) {
        if (watched == split_) {
            // During a drag the split stays as it is; the new size waits
            // for the drag's end.
            if (dividerDragging_) {
                deferredSplit_ = true;
            } else {
                applySplit();
            }
        }
        if (watched == surface_) outerLayer_->setGeometry(surface_->rect());
        if (watched == surface_ || watched == stack_) scheduleMeasure();
    }
    // Resize events are only observed: they go on to their widget like everything else not
    // consumed above.
    return QWidget::eventFilter(watched, event);
}

// Steps from drawing to preserveScroll to hidden and back to drawing, and adjusts the tool to the
// new mode. Pressing the key with the eraser in drawing mode leads to preserveScroll with the pen.
void PresentationScreen::cycleBlackboardMode(const PresentationState& state) {
    const auto next = state.blackboardMode == BlackboardMode::drawing        ? BlackboardMode::preserveScroll
                      : state.blackboardMode == BlackboardMode::preserveScroll ? BlackboardMode::hidden
                                                                              : BlackboardMode::drawing;
    presentation_->setBlackboardMode(next);
    const auto tool = controller_.tool();
    // Entering drawing mode brings back the pen whatever tool was set before.
    if (next == BlackboardMode::drawing && tool != BlackboardTool::pen) controller_.setTool(BlackboardTool::pen);
    // Only the laser and the eraser are swapped here; another tool is kept. A change to hidden
    // leaves the tool alone.
    if (next == BlackboardMode::preserveScroll && (tool == BlackboardTool::laser || tool == BlackboardTool::eraser))
        controller_.setTool(BlackboardTool::pen);
}

// Returns whether the key was used up; false lets the event go on to its normal receiver. Repeats
// of a held key return false, so holding Space reveals a single step.
bool PresentationScreen::handleKey(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return false;
    const auto state = presentation_->current();
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Counts as handled even when all steps are already revealed, so the key does not fall
        // through to the focused view at the end of a problem.
        presentation_->revealNextSegment();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        presentation_->hideLastSegment();
        return true;
    case Qt::Key_Backspace:
        platform::async::startDetached(presentation_->goBack(), QStringLiteral("Presentation.goBack"));
        return true;
    case Qt::Key_Escape:
        // Escape leads back to the picker and does not leave the page; leaving runs through
        // exitPresentation() and its question.
        presentation_->closeCurrentNode();
        return true;
    case Qt::Key_B:
        cycleBlackboardMode(state);
        return true;
    default:
        return false;
    }
}

void PresentationScreen::keyPressEvent(QKeyEvent* event) {
    if (handleKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The back button and the pop guard both end here. The flag keeps a second request from opening
// another dialog while the first is unanswered.
void PresentationScreen::exitPresentation() {
    if (exitInProgress_) return;
    exitInProgress_ = true;
    const QPointer<PresentationScreen> self(this);
    // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement, with the dialog still open.
    platform::async::startDetached(
        [](QPointer<PresentationScreen> self) -> QCoro::Task<> {
            const bool leave = co_await confirmExit(self);
            // The page can be destroyed while the dialog waits, so this test comes before its
            // members are used.
            if (!self) co_return;
            auto* router = platform::router::PageHost::routerOf(self);
            // Staying, having no router and having nothing to pop to are treated alike: the flag
            // is released so that leaving can be requested again.
            if (!leave || !router || !router->canPop()) {
                self->exitInProgress_ = false;
                co_return;
            }
            // Ink and view positions are cleared only once leaving is certain, so a cancelled exit
            // keeps the drawing.
            self->boards_.reset(self->controller_);
            self->presentation_->clearViewMemory();
            for (auto* scroll : self->findChildren<QAbstractScrollArea*>(QStringLiteral("presentation-lecture-body-scroll")))
                scroll->verticalScrollBar()->setValue(0);
            // The guard answers a pop by calling exitPresentation(), so it has to be off before
            // router->pop() or the question would come up again.
            self->popGuard_->setEnabled(false);
            self->exitInProgress_ = false;
            router->pop();
        }(self),
        QStringLiteral("PresentationScreen.exitPresentation"));
}

}  // namespace learning
