/*
 * Drives a PresentationScreen as a lecturer would, through keys, mouse, fingers, buttons and
 * direct calls, and checks the presentation state, the ink, the layout and the texts that result.
 * A fixture signs a user in and seeds a spectrum on a test server; `open()` shows the page and
 * waits for its load to end, and `select()` moves it to a node. State held by the notifier is
 * often read straight after an action, while whatever follows from a frame or a coroutine is
 * reached through `waitUntil` or a short `qWait`. Ink is written either through pointer events,
 * which tests which layer takes it, or directly on the board controller. `renderBoth()` puts the
 * current look through the render helper in the light and the dark theme, and the event loop turns
 * meanwhile.
 */
#include "../../account/pages/pages_fixture.h"

#include "app/pointer/pointer_dispatch_hook.h"
#include "learning/blackboard/blackboard_layer.h"
#include "learning/presentation/presentation_brush_panel.h"
#include "learning/presentation/presentation_intro_scene.h"
#include "learning/presentation/presentation_lecture_surface.h"
#include "learning/presentation/presentation_mindmap_panel.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "learning/presentation/presentation_notifier.h"
#include "learning/presentation/revealed_flow_subset.h"
#include "learning/presentation/presentation_screen.h"
#include "learning/presentation/step_reveal_bar.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resizable_split.h"
#include "platform/ui/theme_presets.h"
#include "solution_flow/canvas/canvas_zoom_controls.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/canvas/viewport_rules.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "solution_flow/model/proposition_highlight.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/spectrum_model.h"
#include "learning/views/readonly_document_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTouchEvent>

#include <gtest/gtest.h>

namespace learning {
namespace {

namespace sfm = solution_flow::model;

// The router test writes the same number into its path, while its page builder takes this
// constant, so the two have to be changed together.
constexpr std::int64_t kSpectrum = 1001;

// Sees every event of one type that any object receives.
class EventCounter : public QObject {
public:
    // The callback runs inside event delivery, before the receiver handles the event, so whatever
    // it captures by reference must live until the filter is removed.
    EventCounter(QEvent::Type type, std::function<void(QObject*)> seen) : type_(type), seen_(std::move(seen)) {}
    // Returning false lets the event go on to its receiver, so counting changes nothing. Installed
    // on the application, the filter is asked again for each parent that an ignored mouse event
    // propagates to, so one press can be seen more than once.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) seen_(watched);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QObject*)> seen_;
};

// Holds what the tests share: the server's spectrum model, the seeded nodes to compare with, and
// the helpers that turn a gesture into events. Each test gets a fresh fixture object from
// GoogleTest, so ink or reveals made in one do not reach another through it.
class PresentationScreenTest : public account_pages_testing::PagesTest {
protected:
    // The server has its spectrum handlers before the user signs in, and the spectrum is added
    // before a test shows a page, so the first load already finds it.
    void SetUp() override {
        PagesTest::SetUp();
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        // The owner is the same user who signs in below, so the page opens the spectrum as its
        // owner.
        physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(account_testing::kUserA)});
        model.addAuthUser(QStringLiteral("tok-author"), account_testing::kUserA);
        signIn(account_testing::kUserA, QStringLiteral("tok-author"));
        spectra->addSpectrum(account_testing::kUserA, physics.editSpectrum->toJson());
        // Several tests give fixed points and widths, such as a stroke from (700, 300) to (900,
        // 360), that presume a page about this large. Tests that need another size resize the
        // scope themselves.
        scope->resize(1400, 860);
        // Frames come about every 16 ms, as the root window gives them.
        platform::async::setRepaintRequestHook([] { QTimer::singleShot(16, [] { platform::async::runPostFrameCallbacks(); }); });
    }
    // Takes things down from the page outwards. The first pause lets late requests go out, the
    // wait lets each recorded request get its answer, and the second pause lets the page deal with
    // those answers while it still exists.
    void TearDown() override {
        QTest::qWait(50);
        waitUntil([&] { return server.answersSent() >= server.requests().size(); });
        QTest::qWait(50);
        // The page leaves its host while the frame hook and the spectrum model are still there,
        // since it may use both until then.
        host->setChild(nullptr);
        // The hook is set through a free function and not on the fixture, so it would outlast this
        // test if left in place.
        platform::async::setRepaintRequestHook({});
        spectra.reset();
        PagesTest::TearDown();
    }

    // Returns once loading has ended, whether it succeeded or failed, which is why the failed-load
    // test can use it too. A test that wants to see the loading state has to show the page itself.
    PresentationScreen* open() {
        auto* page = show(new PresentationScreen(*container, kSpectrum));
        page->setFocus();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not fit a function that returns a pointer.
        EXPECT_TRUE(waitUntil([&] { return !page->presentation()->current().isLoading; }));
        QTest::qWait(30);
        return page;
    }
    // A problem node without problems is passed over, as it would give the lecture nothing to
    // show. The result is null when no node fits, and callers dereference it unchecked, so the
    // seeded spectrum has to hold at least one node of each kind asked for.
    NodePtr firstOfKind(protocol::models::ServerNodeKind kind) const {
        for (const auto& node : physics.editSpectrum->spectrum()->nodes())
            if (node->kind() == kind && (kind != protocol::models::ServerNodeKind::problem || !node->problems().empty()))
                return node;
        return nullptr;
    }
    using Fingers = std::vector<std::pair<QEventPoint::State, QPoint>>;
    // A touch on `target`, each finger given in the scene's coordinates.
    static void touch(QWidget* scene, QWidget* target, QEvent::Type type, const Fingers& fingers) {
        // One device serves all calls, so that the begin, update and end of a gesture belong to
        // the same screen; with a new device for each event they would be unrelated touches.
        static QPointingDevice* screen = QTest::createTouchDevice();
        QList<QEventPoint> points;
        // A finger's id is its place in the list, so a finger has to keep its place from the begin
        // to the end of a gesture.
        for (int id = 0; id < static_cast<int>(fingers.size()); ++id) {
            const auto& [state, at] = fingers[static_cast<std::size_t>(id)];
            // The local position is converted for the target and the global one is taken from the
            // scene, so both name the same spot. `mapFrom` needs the target to be the scene itself
            // or a widget inside it.
            points.push_back(QEventPoint(id, state, QPointF(target->mapFrom(scene, at)), QPointF(scene->mapToGlobal(at))));
        }
        QTouchEvent event(type, screen, Qt::NoModifier, points);
        // Sent straight to the target without a hit test, so the caller has to pick the widget
        // that would get the touch at that place.
        QApplication::sendEvent(target, &event);
    }
    // One finger pans the scene by its drag; two twice as far apart double
    // the scale about their middle.
    static void expectFingersPanAndPinch(PresentationIntroScene* scene, QWidget* target) {
        using S = QEventPoint::State;
        const QPoint centre(scene->width() / 2, scene->height() / 2);
        const auto start = scene->viewTransform();
        touch(scene, target, QEvent::TouchBegin, {{S::Pressed, centre}});
        // The drag is (40, 30) in the scene's pixels, and the translation must grow by exactly
        // that whatever the scale. The release repeats the last position and so adds nothing.
        touch(scene, target, QEvent::TouchUpdate, {{S::Updated, centre + QPoint(40, 30)}});
        touch(scene, target, QEvent::TouchEnd, {{S::Released, centre + QPoint(40, 30)}});
        EXPECT_DOUBLE_EQ(scene->viewTransform().translateX(), start.translateX() + 40);
        EXPECT_DOUBLE_EQ(scene->viewTransform().translateY(), start.translateY() + 30);

        // Read after the pan, which changed what lies under the centre. The pinch is then checked
        // against this canvas point.
        const auto pinned = scene->toCanvas(centre);
        const auto scale = scene->viewTransform().scale();
        touch(scene, target, QEvent::TouchBegin, {{S::Pressed, centre - QPoint(50, 0)}, {S::Pressed, centre + QPoint(50, 0)}});
        // The fingers go from 100 apart to 200 apart, a factor of 2, and their middle stays on the
        // centre, so the canvas point there must not move. The scene's scale ends at 4, so the
        // helper needs a start of at most 2.
        touch(scene, target, QEvent::TouchUpdate, {{S::Updated, centre - QPoint(100, 0)}, {S::Updated, centre + QPoint(100, 0)}});
        touch(scene, target, QEvent::TouchEnd, {{S::Released, centre - QPoint(100, 0)}, {S::Released, centre + QPoint(100, 0)}});
        EXPECT_NEAR(scene->viewTransform().scale(), 2 * scale, 1e-9);
        EXPECT_NEAR(scene->toCanvas(centre).x(), pinned.x(), 1e-6);
        EXPECT_NEAR(scene->toCanvas(centre).y(), pinned.y(), 1e-6);
    }
    // Selects as the page would, through the notifier's coroutine, and waits until the state names
    // the node. Nodes are compared by id, since the state may hold another object for the same
    // node. A failed ASSERT here leaves the helper but not the calling test.
    void select(PresentationScreen* page, const NodePtr& node) {
        platform::async::startDetached(page->presentation()->selectNode(node));
        ASSERT_TRUE(waitUntil([&] {
            const auto current = page->presentation()->current().currentNode;
            return current && current->id() == node->id();
        }));
        // Room for about three frames of 16 ms, in which the new page is laid out and its
        // post-frame callbacks run.
        QTest::qWait(60);
    }
    // Goes to the page itself wherever the focus is. `repeat` marks the press as one the keyboard
    // makes while a key is held down; no release is sent.
    void key(PresentationScreen* page, Qt::Key k, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, {}, repeat);
        QApplication::sendEvent(page, &press);
    }
    // Draws on whatever takes the mouse at `from` in `area` (a board of
    // its own, as the intro scene's, or the area under the outer board).
    void drawAt(QWidget* area, QPoint from, QPoint to) {
        // `childAt` gives the deepest visible child at the point, or null where there is none; the
        // area then takes the stroke itself.
        auto* target = area->childAt(from);
        if (!target) target = area;
        // The area's origin as the target sees it. For a target at (100, 50) in the area this is
        // (-100, -50), so the area's point (700, 300) becomes the target's (600, 250).
        const auto offset = target->mapFrom(area, QPoint(0, 0));
        drawOn(target, from + offset, to + offset);
    }
    // Through the pointer hook, as the program's application delivers them,
    // so the kind gates see a mouse.
    void drawOn(QWidget* target, QPoint from, QPoint to) {
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
            // Refers to the event on this call's stack, so the hook has to deliver before it
            // returns.
            const auto deliver = [&] { return QApplication::sendEvent(target, &event); };
            if (const auto& hook = app::pointer::pointerDispatchHook()) {
                hook(&event, deliver);
            } else {
                deliver();
            }
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four even steps, the last on the end point: from (700, 300) to (900, 360) the moves come
        // at (750, 315), (800, 330), (850, 345) and (900, 360). As in Qt's own moves, no button is
        // named as the cause while the left one is reported as held.
        for (int i = 1; i <= 4; ++i) send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Leaves the dark theme on, so the rest of the test runs in it until the next call. It also
    // spends at least 160 ms in the event loop, during which pending frames and callbacks run.
    void renderBoth(const QString& name) {
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            QTest::qWait(80);
            account_pages_testing::render(*scope, QStringLiteral("presentation_%1_%2").arg(
                                                      name, brightness == platform::ui::Brightness::dark ? QStringLiteral("dark")
                                                                                                        : QStringLiteral("light")));
        }
    }

    // A pointer, so that it can be made after the base fixture's `SetUp` and dropped before the
    // base fixture's `TearDown`.
    std::unique_ptr<testing_support::SpectrumModel> spectra;
    // The nodes as seeded. Tests take ids from here and compare them with what the page loaded
    // from the server.
    testing_support::PhysicsSpectrum physics;
};

TEST_F(PresentationScreenTest, pickerThenAProblemRevealedStepByStepWithTheKeys) {
    // Stored before the page opens, so that the load brings the bookmark along.
    spectra->setLectureBookmark(kSpectrum, firstOfKind(protocol::models::ServerNodeKind::problem)->id().toString());
    auto* page = open();
    EXPECT_EQ(page->titleText(), QStringLiteral("讲解演示 · 高中物理·力电热综合"));
    // The picker marks the bookmarked node "上次讲到这里", and only that one.
    auto* map = page->findChild<PresentationMindmapPanel*>();
    ASSERT_TRUE(map && map->mindmapView()->config().nodeBuilder);
    // Asks the mind map's own builder for a node's card, so the mark can be checked without
    // finding the card on the canvas.
    const auto cardOf = [&](const NodePtr& node) { return map->mindmapView()->config().nodeBuilder(nullptr, node, nullptr); };
    EXPECT_TRUE(cardOf(firstOfKind(protocol::models::ServerNodeKind::problem)).lastTaught);
    EXPECT_FALSE(cardOf(firstOfKind(protocol::models::ServerNodeKind::section)).lastTaught);
    renderBoth(QStringLiteral("picker"));

    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    auto* surface = page->findChild<PresentationLectureSurface*>();
    ASSERT_TRUE(surface && surface->revealBar());
    // The mind map beside the lecture keeps its first width after the picker.
    EXPECT_EQ(page->findChild<platform::ui::ResizableSplit*>()->sizes().front(), 320);
    // Taken from the state and not written as a number, so the counter texts below follow whatever
    // flow the problem has.
    const auto total = page->presentation()->current().totalSegmentCount();
    EXPECT_EQ(surface->revealBar()->counterText(), QStringLiteral("已揭示 0 / %1").arg(total));
    EXPECT_EQ(surface->problemHeaderText(), QStringLiteral("题目内容"));
    EXPECT_FALSE(surface->revealBar()->previousButton()->isEnabled());

    // Space, right and down each reveal one step, and the auto-repeated press adds none, which
    // makes 3.
    key(page, Qt::Key_Space);
    key(page, Qt::Key_Right);
    key(page, Qt::Key_Down);
    key(page, Qt::Key_Down, true);  // held down: nothing more
    EXPECT_EQ(page->presentation()->current().revealedSegmentCount, 3);
    // The count above is right at once, since the keys change the state directly; the bar's text
    // and the canvas's segments follow after a frame.
    QTest::qWait(60);
    EXPECT_EQ(surface->revealBar()->counterText(), QStringLiteral("已揭示 3 / %1").arg(total));
    // The canvas is given the revealed steps alone, not the whole flow with the rest hidden.
    EXPECT_EQ(surface->flowCanvas()->params().segments.size(), 3u);
    renderBoth(QStringLiteral("split_problem"));
    // The problem's stored text shows in its card, which it scrolls inside,
    // instead of folding to the card's padding above the canvas.
    auto* problemText = surface->findChild<views::ReadonlyDocumentView*>();
    ASSERT_TRUE(problemText);
    EXPECT_GT(problemText->height(), 40);
    // Left and up each take one step back, from 3 to 1.
    key(page, Qt::Key_Left);
    key(page, Qt::Key_Up);
    EXPECT_EQ(page->presentation()->current().revealedSegmentCount, 1);

    auto* landscape = page->findChild<platform::ui::Button*>(QStringLiteral("presentation-landscape"));
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->toolTip(), QStringLiteral("切到横屏"));
    landscape->click();
    EXPECT_TRUE(page->presentation()->current().isLandscape);
    // The orientation has changed with the click itself, while the button's tooltip is read after
    // the page has rebuilt.
    QTest::qWait(20);
    EXPECT_EQ(landscape->toolTip(), QStringLiteral("切回竖屏"));

    page->setFullScreen(true);
    EXPECT_TRUE(page->titleText().startsWith(QStringLiteral("讲解演示 · 高中物理·力电热综合 ｜ 当前：")));
    renderBoth(QStringLiteral("fullscreen"));
    page->setFullScreen(false);

    // Escape ends the lecture and leads back to the picker: neither a current node nor a stack to
    // go back through is left.
    key(page, Qt::Key_Escape);
    EXPECT_FALSE(page->presentation()->current().currentNode);
    EXPECT_TRUE(page->presentation()->current().nodeStack.empty());
}

TEST_F(PresentationScreenTest, bCyclesTheModesAndInkStaysWithItsBoard) {
    auto* page = open();
    const auto section = firstOfKind(protocol::models::ServerNodeKind::section);
    const auto problem = firstOfKind(protocol::models::ServerNodeKind::problem);
    select(page, section);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::preserveScroll);
    // Set so that a change of tool can be seen: entering the drawing mode below has to bring the
    // pen back.
    page->blackboard().setTool(BlackboardTool::laser);
    key(page, Qt::Key_B);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::hidden);
    key(page, Qt::Key_B);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::drawing);
    EXPECT_EQ(page->blackboard().tool(), BlackboardTool::pen);
    QTest::qWait(40);
    renderBoth(QStringLiteral("section_intro"));

    // Write on the body of the section's board.
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    ASSERT_TRUE(body);
    drawAt(body->currentWidget(), {700, 300}, {900, 360});
    // Counts both layers together, because which one takes the stroke depends on what lies under
    // the point, and this test asks only whether the ink stays with its node.
    const auto inkOf = [&] {
        return page->blackboard().strokesOf(BlackboardLayerKind::outer).size() +
               page->blackboard().strokesOf(BlackboardLayerKind::inner).size();
    };
    ASSERT_EQ(inkOf(), 1u);
    renderBoth(QStringLiteral("section_with_ink"));

    // The problem shows its own empty board; the section's stroke is kept and is there again on
    // return.
    select(page, problem);
    EXPECT_EQ(inkOf(), 0u);
    select(page, section);
    EXPECT_EQ(inkOf(), 1u);

    // The mode was not reset by the two changes of node, so one press leads from drawing to the
    // start of the cycle: preserveScroll, hidden, drawing, preserveScroll.
    key(page, Qt::Key_B);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::preserveScroll);
}

// A section's intro is a scene: a canvas at least 768 wide that zooms by
// 1.2 about the scene's centre between 0.25 and 4, with its ink kept in
// canvas coordinates under the same transformation.
TEST_F(PresentationScreenTest, aSectionsIntroZoomsAboutItsCentreAndKeepsItsInkOnTheCanvas) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    auto* scene = page->findChild<PresentationIntroScene*>();
    ASSERT_TRUE(scene);
    EXPECT_GE(scene->canvasSize().width(), PresentationIntroScene::kMinCanvasWidth);
    EXPECT_GE(scene->canvasSize().height(), scene->height());
    // A node selected directly has no level above it, so no way back is offered.
    EXPECT_FALSE(scene->canvas()->findChild<QAbstractButton*>(QStringLiteral("presentation-intro-go-back")));
    const QPointF centre(scene->width() / 2.0, scene->height() / 2.0);
    // The canvas point under the centre before any zoom. Each zoom about the centre has to leave
    // it there.
    const auto pinned = scene->toCanvas(centre);
    const auto near = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6; };

    const auto& buttons = scene->zoomControls()->buttons();
    ASSERT_EQ(buttons.size(), 4u);  // 放大, 缩小, 1:1, 适应内容
    buttons[0]->click();
    EXPECT_DOUBLE_EQ(scene->viewTransform().scale(), 1.2);
    EXPECT_TRUE(near(scene->toCanvas(centre), pinned));
    // Without a limit, thirteen steps of 1.2 would reach about 10.7; the scale stops at 4.
    for (int i = 0; i < 12; ++i) scene->zoomBy(PresentationIntroScene::kZoomStep);
    EXPECT_DOUBLE_EQ(scene->viewTransform().scale(), 4);
    const auto atMost = scene->viewTransform();
    buttons[0]->click();
    // With a tolerance of 0, a zoom at the limit has to leave the whole transformation alone. A
    // translation recomputed each time could let the scene drift while the scale stands still.
    EXPECT_TRUE(solution_flow::canvas::matricesEqual(scene->viewTransform(), atMost, 0));
    buttons[2]->click();  // 1:1 about the centre
    EXPECT_DOUBLE_EQ(scene->viewTransform().scale(), 1);
    EXPECT_TRUE(near(scene->toCanvas(centre), pinned));
    // Twelve steps down from 1 would reach about 0.11, so the lower limit of 0.25 takes hold.
    for (int i = 0; i < 12; ++i) buttons[1]->click();
    EXPECT_DOUBLE_EQ(scene->viewTransform().scale(), 0.25);

    // Written at scale 2: the stroke's points are the canvas's, not the screen's.
    buttons[3]->click();
    // The factors 2 / 1.2 and 1.2 multiply to 2, which gives scale 2 provided that the fit above
    // left the scale at 1. The ASSERT checks that before the ink depends on it.
    scene->zoomBy(2 / 1.2);
    scene->zoomBy(1.2);
    ASSERT_DOUBLE_EQ(scene->viewTransform().scale(), 2);
    page->presentation()->setBlackboardMode(BlackboardMode::drawing);
    QTest::qWait(20);
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    // The stroke is planned in the scene's coordinates but sent through the page's body, so both
    // ends are converted to the body's.
    const auto from = scene->mapTo(body->currentWidget(), QPoint(200, 150));
    const auto to = scene->mapTo(body->currentWidget(), QPoint(320, 210));
    drawAt(body->currentWidget(), from, to);
    const auto& inner = page->blackboard().strokesOf(BlackboardLayerKind::inner);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(page->blackboard().strokesOf(BlackboardLayerKind::outer).empty());
    // At scale 2 the scene's (200, 150) is a different canvas point, so a stroke stored in screen
    // coordinates would fail here.
    EXPECT_TRUE(near(inner.front().points().front().position, scene->toCanvas(QPointF(200, 150))));
    QTest::qWait(40);
    renderBoth(QStringLiteral("section_intro_zoomed_with_ink"));

    // Another node gets a scene of its own, at the identity; drilled into,
    // its scene offers the way back to the level above.
    const auto directory = firstOfKind(protocol::models::ServerNodeKind::directory);
    select(page, directory);
    // Looked up again, because the new node has a scene of its own and the earlier pointer belongs
    // to the section's.
    auto* next = page->findChild<PresentationIntroScene*>();
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->viewTransform().scale(), 1);
    EXPECT_FALSE(next->canvas()->findChild<QAbstractButton*>(QStringLiteral("presentation-intro-go-back")));
    const auto section = firstOfKind(protocol::models::ServerNodeKind::section);
    // Drilling in puts the section above the directory on the stack, where a plain selection would
    // not, so there is now a level to return to.
    platform::async::startDetached(page->presentation()->drillInto(section));
    ASSERT_TRUE(waitUntil([&] { return page->presentation()->current().canGoBack(); }));
    QTest::qWait(30);
    auto* drilled = page->findChild<PresentationIntroScene*>();
    ASSERT_TRUE(drilled);
    auto* back = drilled->canvas()->findChild<QAbstractButton*>(QStringLiteral("presentation-intro-go-back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), QStringLiteral("讲完当前分支，返回上一层"));
    back->click();
    ASSERT_TRUE(waitUntil([&] {
        const auto current = page->presentation()->current().currentNode;
        return current && current->id() == directory->id();
    }));
    // Backspace goes back through the drilled stack as the button does.
    platform::async::startDetached(page->presentation()->drillInto(section));
    ASSERT_TRUE(waitUntil([&] { return page->presentation()->current().canGoBack(); }));
    key(page, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] {
        const auto current = page->presentation()->current().currentNode;
        return current && current->id() == directory->id();
    }));
    // One step back has used up the one level that was drilled into.
    EXPECT_FALSE(page->presentation()->current().canGoBack());
}

// Through a real router: a back gesture asks first, and a confirmed exit
// pops the page off the stack.
TEST_F(PresentationScreenTest, aConfirmedExitLeavesThroughTheRouterAndABackGestureAsksFirst) {
    platform::router::RouterConfig config;
    config.routes = {platform::router::Route::page(QStringLiteral("home"), QStringLiteral("/"),
                                                   [](const platform::router::RouteState&) { return new QLabel(QStringLiteral("首页")); }),
                     platform::router::Route::page(QStringLiteral("presentation"), QStringLiteral("/presentation/:spectrumId"),
                                                   [this](const platform::router::RouteState&) {
                                                       return new PresentationScreen(*container, kSpectrum);
                                                   })};
    config.initialLocation = QStringLiteral("/");
    // Lives on the test's stack while the page host keeps a pointer to it, so the host has to go
    // first; the last line sees to that.
    platform::router::Router router(std::move(config));
    auto* pages = show(new platform::router::PageHost(&router));
    router.push(QStringLiteral("/presentation/1001"));
    // Becomes null when the page is destroyed, which is how the end of the test tells that the
    // confirmed exit deleted it.
    QPointer<PresentationScreen> page;
    ASSERT_TRUE(waitUntil([&] {
        page = pages->findChild<PresentationScreen*>();
        return page && !page->presentation()->current().isLoading;
    }));
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));

    // A back gesture opens the confirmation and pops nothing; 取消 stays.
    EXPECT_FALSE(router.maybePop());
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }));
    QTest::qWait(250);
    // Clicks the first button of the top dialog with this text and tells whether there was one. It
    // returns straight after the click, as the click may close the dialog whose buttons are being
    // walked. A modal has to be open.
    const auto press = [&](const QString& name) {
        for (auto* button : host->topModal()->findChildren<platform::ui::Button*>())
            if (button->text() == name) return button->click(), true;
        return false;
    };
    ASSERT_TRUE(press(QStringLiteral("取消")));
    ASSERT_TRUE(waitUntil([&] { return host->topModal() == nullptr; }));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/presentation/1001"));
    QTest::qWait(300);  // the cancelled flow ends once its dialog has gone

    // The same question from the page's own exit, this time answered with yes.
    page->exitPresentation();
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }));
    QTest::qWait(250);
    ASSERT_TRUE(press(QStringLiteral("退出讲解")));
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/"); }));
    // Carries out pending `deleteLater` calls now. Qt otherwise leaves them until control is back
    // in a suitable event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return page.isNull(); }));
    // Takes the page host away before the router it points to goes out of scope at the end of the
    // test, ahead of `TearDown`.
    host->setChild(nullptr);
}

TEST_F(PresentationScreenTest, theBrushPanelSwitchesToolsAndModes) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    auto* panel = page->findChild<PresentationBrushPanel*>();
    ASSERT_TRUE(panel);
    // The panel's handlers are called directly here; a real click on one of its tools is tested
    // with the outer board.
    panel->onTogglePanel();
    EXPECT_TRUE(panel->expanded());
    panel->onWrite();
    QTest::qWait(30);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::drawing);
    renderBoth(QStringLiteral("brush_expanded_writing"));
    panel->onLaser();
    EXPECT_EQ(page->blackboard().tool(), BlackboardTool::laser);
    // Browsing undoes both choices: the laser gives way to the pen, and the mode goes back to the
    // one in which the page scrolls.
    panel->onBrowse();
    EXPECT_EQ(page->blackboard().tool(), BlackboardTool::pen);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::preserveScroll);
    panel->onEraser();
    QTest::qWait(30);
    renderBoth(QStringLiteral("brush_expanded_erasing"));
    panel->onHideBoard();
    QTest::qWait(30);
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::hidden);
    EXPECT_FALSE(panel->expanded());
    renderBoth(QStringLiteral("brush_hidden"));
    // Opening the panel while the board is hidden also brings the board back, in the drawing mode
    // and not in the one it was hidden from by name; hiding it had closed the panel too.
    panel->onTogglePanel();
    EXPECT_EQ(page->presentation()->current().blackboardMode, BlackboardMode::drawing);
    EXPECT_TRUE(panel->expanded());
}

// Opened from the top of the area, the panel keeps 480 above its bottom: the
// tools open downwards into that room rather than scrolling.
TEST_F(PresentationScreenTest, theBrushPanelOpenedAtTheTopKeepsRoomForItsTools) {
    // Has to be stored before the page opens, because the panel takes its place from the
    // preference. The second number counts upwards: 1 is the top of the area and 0 the bottom.
    testing_support::awaitTask(preferences().setString(QStringLiteral("presentation_brush_position_v2"), QStringLiteral("0,1")));
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    auto* panel = page->findChild<PresentationBrushPanel*>();
    ASSERT_TRUE(panel && panel->parentWidget());
    panel->onWrite();
    QTest::qWait(80);
    EXPECT_LE(panel->geometry().top(), 12 + 1);  // collapsed, at the top
    panel->onTogglePanel();
    QTest::qWait(80);
    ASSERT_TRUE(panel->expanded());
    EXPECT_LT(panel->height(), 480);
    // The panel itself is lower than 480, yet its bottom lies at least 12 + 480 = 492 down. The 1
    // is there because `QRect::bottom()` is the last row inside the rectangle.
    EXPECT_GE(panel->geometry().bottom() + 1, 12 + 480);
    // Making room moves the panel on the screen but not its chosen position, so closing it can
    // bring it back to the top.
    EXPECT_DOUBLE_EQ(panel->panelPosition().y(), 1.0);
    renderBoth(QStringLiteral("brush_expanded_from_top"));
}

// The outer board reads the page as laid out after each frame: the flow and
// the reveal bar let pointers through wherever they now are, the brush
// panel is never the board's, and the opened panel rises above the bar.
TEST_F(PresentationScreenTest, theOuterBoardFollowsTheLayoutAndTheOpenedBrushPanelClearsTheRevealBar) {
    // At the bottom of the area the opened panel would lie over the reveal bar, so it has to be
    // lifted.
    testing_support::awaitTask(preferences().setString(QStringLiteral("presentation_brush_position_v2"), QStringLiteral("0.6,0")));
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    key(page, Qt::Key_Space);
    key(page, Qt::Key_Space);
    auto* surface = page->findChild<PresentationLectureSurface*>();
    auto* panel = page->findChild<PresentationBrushPanel*>();
    auto* layer = page->findChild<BlackboardLayer*>();
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    ASSERT_TRUE(surface && panel && layer && body);
    panel->onWrite();
    panel->onTogglePanel();
    QTest::qWait(80);
    // Goes through the window's coordinates, since the widget need not be inside the frame it is
    // measured against, as `mapTo` would require.
    const auto rectIn = [](const QWidget* widget, const QWidget* frame) {
        return QRectF(QPointF(widget->mapTo(frame->window(), QPoint(0, 0)) - frame->mapTo(frame->window(), QPoint(0, 0))),
                      QSizeF(widget->size()));
    };
    // Compares the board's areas with where the widgets are now, so it can be asked again after
    // the page is resized.
    const auto expectFollowed = [&] {
        EXPECT_EQ(layer->config().passThroughRect, rectIn(surface->flowCanvas(), layer));
        ASSERT_EQ(layer->config().extraPassThroughRects.size(), 1u);
        EXPECT_EQ(layer->config().extraPassThroughRects.front(), rectIn(surface->revealBar(), layer));
        const auto bar = rectIn(surface->revealBar(), body);
        // The room kept below the panel: from the page's bottom up to the bar's top, and 12 more.
        // In a body 800 high with the bar at 756 that would be 800 - 756 + 12 = 56.
        EXPECT_EQ(page->geometry().brushClearance, body->height() - bar.top() + 12);
        // Lifted: the panel's bottom stays 12 above the bar, its top inside the page.
        EXPECT_LE(panel->geometry().bottom() + 1, bar.top() - 12);
        EXPECT_GE(panel->geometry().top(), 12);
    };
    expectFollowed();
    renderBoth(QStringLiteral("brush_expanded_lifted"));

    auto* eraser = [&]() -> QAbstractButton* {
        for (auto* button : panel->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("橡皮擦")) return button;
        return nullptr;
    }();
    ASSERT_TRUE(eraser);
    QTest::mouseClick(eraser, Qt::LeftButton);
    EXPECT_EQ(page->blackboard().tool(), BlackboardTool::eraser);
    // The click picked the tool and left nothing on the board.
    EXPECT_TRUE(page->blackboard().strokesOf(BlackboardLayerKind::outer).empty());

    // A new size moves the flow, the bar and the panel. The wait gives the layout and the
    // post-frame reading time to catch up, and the same relations have to hold again.
    scope->resize(1100, 760);
    QTest::qWait(120);
    expectFollowed();
}

TEST_F(PresentationScreenTest, theDividerKeepsTheLecturesMinimumAndLetGoNearlyClosedTurnsFullScreenOn) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    auto* split = page->findChild<platform::ui::ResizableSplit*>();
    auto* surface = page->findChild<PresentationLectureSurface*>();
    ASSERT_TRUE(split && surface);
    // The mind map starts 320 wide, whatever sizes the split passed through
    // while the page was laid out.
    EXPECT_EQ(split->sizes().front(), 320);
    auto* handle = split->handle(1);
    // Drags the divider by `dx` in four moves. `whileHeld` runs between the last move and the
    // release, the one moment at which the state of a drag still in progress can be checked.
    const auto drag = [&](int dx, const std::function<void()>& whileHeld = {}) {
        // Kept in global coordinates, because the handle moves along with the drag and its local
        // coordinates shift under the pointer.
        const auto start = handle->mapToGlobal(handle->rect().center());
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, handle->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        EXPECT_FALSE(page->dividerDragging());  // a press alone is no drag
        for (int i = 1; i <= 4; ++i) send(QEvent::MouseMove, start + QPoint(dx * i / 4, 0), Qt::LeftButton);
        if (whileHeld) whileHeld();
        send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
    };
    const int width = split->width() - split->handleWidth();
    drag(900, [&] { EXPECT_TRUE(page->dividerDragging()); });
    EXPECT_FALSE(page->dividerDragging());
    // Pulled far to the right, the divider stops where the lecture still has 704. In a split too
    // narrow for that, the lecture gets all but 10: with 700 to share it would be 690.
    EXPECT_EQ(surface->width(), std::min(704, width - 10));

    // Pulled far past the left edge. Full screen comes with the release and not during the drag,
    // so the user can still pull back.
    drag(-2000, [&] { EXPECT_FALSE(page->isFullScreen()); });
    EXPECT_TRUE(page->isFullScreen());
    EXPECT_EQ(page->dividerOffset(), 10);
    page->setFullScreen(false);
    QTest::qWait(40);
    // Leaving full screen shows the mind map at the 10 where the divider was let go, not at its
    // first width.
    EXPECT_EQ(split->sizes().front(), 10);
}

// The problem area scrolls above the flow, which keeps its minimum; each
// board comes back scrolled where it was left, with its outer ink.
TEST_F(PresentationScreenTest, eachBoardComesBackToItsLectureScrollAndTheFlowKeepsItsHeight) {
    auto* page = open();
    std::vector<NodePtr> problems;
    for (const auto& node : physics.editSpectrum->spectrum()->nodes())
        if (node->kind() == protocol::models::ServerNodeKind::problem && !node->problems().empty()) problems.push_back(node);
    ASSERT_GE(problems.size(), 2u);
    // A low page leaves the problem area less height than its text needs; without that there would
    // be nothing to scroll.
    scope->resize(1400, 520);
    select(page, problems[0]);
    auto* surface = page->findChild<PresentationLectureSurface*>();
    // Looked up at each use, since a change of node may replace the scroll area.
    const auto scrollOf = [&] { return surface->findChild<QScrollArea*>(QStringLiteral("presentation-lecture-body-scroll")); };
    ASSERT_TRUE(scrollOf());
    auto* bar = scrollOf()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 60) << "the first problem's statement is long enough to scroll";
    // The flow area keeps 146 and the reveal bar's 44 below the problem area.
    EXPECT_GE(surface->flowCanvas()->parentWidget()->height(), 190);
    EXPECT_LE(scrollOf()->geometry().bottom() + 8, surface->flowCanvas()->parentWidget()->geometry().top());
    // Moving the bar reaches the notifier's memory, the page's offset and the board's paint offset
    // within this call, so the checks below need no wait. The paint offset is what keeps the outer
    // ink on the text it was written on.
    bar->setValue(60);
    EXPECT_EQ(page->presentation()->rememberedLectureScroll(), 60);
    EXPECT_EQ(page->lectureScrollOffset(), 60);
    auto* layer = page->findChild<BlackboardLayer*>();
    EXPECT_EQ(layer->config().paintOffset, QPointF(0, 60));

    // The second problem has not been scrolled yet, so it starts at 0 and does not take over the
    // first one's 60.
    select(page, problems[1]);
    EXPECT_EQ(page->lectureScrollOffset(), 0);
    EXPECT_EQ(scrollOf()->verticalScrollBar()->value(), 0);
    select(page, problems[0]);
    // The position can be restored only once the area is laid out and long enough to scroll, hence
    // the wait, which also allows for a moment without a scroll area.
    ASSERT_TRUE(waitUntil([&] { return scrollOf() && scrollOf()->verticalScrollBar()->value() == 60; }));
    EXPECT_EQ(page->lectureScrollOffset(), 60);
    EXPECT_EQ(layer->config().paintOffset, QPointF(0, 60));
    renderBoth(QStringLiteral("problem_area_scrolled"));
}

// On a touch screen in the drawing mode the fingers move the scene while the
// mouse and the pen write.
TEST_F(PresentationScreenTest, fingersPanAndPinchTheIntroSceneWhileThePenDraws) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    page->presentation()->setBlackboardMode(BlackboardMode::drawing);
    QTest::qWait(40);
    auto* scene = page->findChild<PresentationIntroScene*>();
    ASSERT_TRUE(scene);
    const QPoint centre(scene->width() / 2, scene->height() / 2);
    // Sent to the widget Qt gives touch to there: the board in the drawing mode.
    auto* target = scene->childAt(centre);
    // Qt hands touches to widgets that carry this attribute; without it the touches sent here
    // would show nothing about a real screen.
    ASSERT_TRUE(target && target->testAttribute(Qt::WA_AcceptTouchEvents));
    expectFingersPanAndPinch(scene, target);
    // Two gestures have moved the scene and neither has left a stroke.
    EXPECT_TRUE(page->blackboard().strokesOf(BlackboardLayerKind::inner).empty());

    // The mouse still writes on the scene.
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    drawAt(body->currentWidget(), scene->mapTo(body->currentWidget(), centre),
           scene->mapTo(body->currentWidget(), centre + QPoint(60, 20)));
    EXPECT_EQ(page->blackboard().strokesOf(BlackboardLayerKind::inner).size(), 1u);
}

// Outside the drawing mode the viewer itself takes the fingers and the
// trackpad: one finger pans, two pinch, the trackpad's pinch zooms, and a tap
// still reaches the content.
TEST_F(PresentationScreenTest, outsideDrawingFingersAndTheTrackpadPanAndPinchTheIntroScene) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    page->presentation()->setBlackboardMode(BlackboardMode::preserveScroll);
    QTest::qWait(40);
    auto* scene = page->findChild<PresentationIntroScene*>();
    ASSERT_TRUE(scene);
    auto* viewer = scene->findChild<QGraphicsView*>(QStringLiteral("presentation-intro-scene-viewer"));
    ASSERT_TRUE(viewer);
    const QPoint centre(scene->width() / 2, scene->height() / 2);
    auto* target = scene->childAt(centre);
    // The same point as in the drawing mode, but here the hit test finds the viewer's viewport and
    // not the board.
    ASSERT_EQ(target, viewer->viewport()) << "outside drawing the board lets the fingers through";
    expectFingersPanAndPinch(scene, target);

    const auto pinned = scene->toCanvas(centre);
    const auto scale = scene->viewTransform().scale();
    // A touchpad and not a touch screen, as a trackpad's pinch arrives in Qt as a native gesture
    // and not as touch points.
    static QPointingDevice* pad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    const QPointF at(target->mapFrom(scene, centre));
    // The gesture carries a change and not a factor: 0.5 means 1 + 0.5 = 1.5 times the scale. From
    // the 2 that the fingers left, a scene that began at 1 comes to 3, still below the limit of 4.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, pad, 2, at, at, QPointF(scene->mapToGlobal(centre)), 0.5, {});
    QApplication::sendEvent(target, &pinch);
    EXPECT_NEAR(scene->viewTransform().scale(), 1.5 * scale, 1e-9);
    EXPECT_NEAR(scene->toCanvas(centre).x(), pinned.x(), 1e-6);

    // A tap is a click on the content under the finger; Qt makes no mouse
    // of a touch the viewer took, so without the hand-on nothing arrives.
    int clicks = 0;
    const auto counter = std::make_unique<EventCounter>(QEvent::MouseButtonPress, [&](QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the whole application, so presses on widgets outside the scene's
        // canvas are left out.
        if (widget && (widget == scene->canvas() || scene->canvas()->isAncestorOf(widget))) ++clicks;
    });
    qApp->installEventFilter(counter.get());
    using S = QEventPoint::State;
    touch(scene, target, QEvent::TouchBegin, {{S::Pressed, centre}});
    // Let go (2, 1) from where it began: a finger is not perfectly still, and so small a move
    // still counts as a tap.
    touch(scene, target, QEvent::TouchEnd, {{S::Released, centre + QPoint(2, 1)}});
    qApp->removeEventFilter(counter.get());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(page->blackboard().strokesOf(BlackboardLayerKind::inner).empty());

    // Pinched in over the top of the intro text.
    scene->fitContent();
    // A point near the scene's top edge, to zoom about a place other than the centre.
    const QPointF top(target->mapFrom(scene, QPoint(centre.x(), 60)));
    QNativeGestureEvent closer(Qt::ZoomNativeGesture, pad, 2, top, top, QPointF(scene->mapToGlobal(top.toPoint())), 0.3, {});
    QApplication::sendEvent(target, &closer);
    EXPECT_NEAR(scene->viewTransform().scale(), 1.3, 1e-9);
    renderBoth(QStringLiteral("section_intro_pinched_outside_drawing"));
}

// The flow's board is made with the canvas while nothing is revealed; it
// still takes the mouse over everything revealed later.
TEST_F(PresentationScreenTest, theMouseWritesOnTheFlowAfterStepsAreRevealed) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    // The mode is chosen while nothing is revealed, so the board over the flow exists before the
    // cards it has to cover.
    page->findChild<PresentationBrushPanel*>()->onWrite();
    QTest::qWait(40);
    for (int i = 0; i < 9; ++i) key(page, Qt::Key_Space);
    auto* canvas = page->findChild<PresentationLectureSurface*>()->flowCanvas();
    const auto last = lastRevealedSegmentId(page->presentation()->current());
    ASSERT_TRUE(last);
    auto* viewport = canvas->viewportWidget();
    // Takes the last step's card as in view when the card's centre is inside the viewport; the
    // card itself may reach beyond it.
    const auto lastInView = [&] {
        return viewport->rect().contains(canvas->cardRectInViewport(*last).center().toPoint());
    };
    // The canvas first brings the revealed step into view, after its next
    // build: a reset before that would drop the pending move.
    ASSERT_TRUE(waitUntil([&] { return !canvas->controller().isAnimating() && lastInView(); }));
    // On the card revealed last, at the view's own scale.
    const auto fit = canvas->canvasCallbacks().resetView;
    ASSERT_TRUE(fit);
    fit();
    ASSERT_TRUE(waitUntil(lastInView));
    QTest::qWait(60);
    // Read after the fit has settled, because the move changes where the card lies in the
    // viewport.
    const auto card = canvas->cardRectInViewport(*last);
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    // Starts 30 left of the card's centre and ends 30 right of it, so the stroke passes over the
    // middle of the card.
    const auto from = viewport->mapTo(body->currentWidget(), card.center().toPoint() - QPoint(30, 0));
    drawAt(body->currentWidget(), from, from + QPoint(60, 10));
    EXPECT_EQ(page->blackboard().strokesOf(BlackboardLayerKind::inner).size(), 1u);
    EXPECT_TRUE(page->blackboard().strokesOf(BlackboardLayerKind::outer).empty());
}

// Clicking the flow gives the canvas the focus; the arrows still reveal and
// hide instead of panning it. The zoom buttons show once a step is revealed.
TEST_F(PresentationScreenTest, theArrowsRevealWhileTheFlowHasTheFocusAndItsZoomButtonsComeWithTheFirstStep) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    auto* viewport = page->findChild<PresentationLectureSurface*>()->flowCanvas()->viewportWidget();
    viewport->setFocus();
    ASSERT_TRUE(viewport->hasFocus());
    // Sends to the canvas's viewport, the widget with the focus, whereas the fixture's `key()`
    // goes to the page and would pass the canvas by.
    const auto press = [&](Qt::Key k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    // Had the canvas kept the arrows for panning, the space key alone would have counted and this
    // would be 1.
    EXPECT_EQ(page->presentation()->current().revealedSegmentCount, 3);
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(page->presentation()->current().revealedSegmentCount, 1);

    // With a step revealed the zoom buttons float over the flow and zoom it.
    QTest::qWait(60);
    auto* surface = page->findChild<PresentationLectureSurface*>();
    auto* zoom = surface->flowZoomControls();
    ASSERT_TRUE(zoom && zoom->isVisible());
    ASSERT_EQ(zoom->buttons().size(), 3u);  // 放大, 缩小, 适应内容
    const auto scale = surface->flowCanvas()->transform().scale();
    zoom->buttons()[0]->click();
    // Waits for a growth of at least 5 percent, as the flow may come to its new scale over several
    // frames. Full precision is not the point here.
    EXPECT_TRUE(waitUntil([&] { return surface->flowCanvas()->transform().scale() > scale * 1.05; }));
    // Hides the one step still revealed. With the count at 0 there is nothing to zoom, and the
    // buttons go too.
    press(Qt::Key_Left);
    QTest::qWait(30);
    EXPECT_FALSE(zoom->isVisible());
}

// A node opened from the flow that is not a child of the current one
// replaces the stack; a drilled-into problem offers the way back.
TEST_F(PresentationScreenTest, onlyAChildIsDrilledIntoAndADrilledProblemLeadsBack) {
    auto* page = open();
    std::vector<NodePtr> problems;
    for (const auto& node : physics.editSpectrum->spectrum()->nodes())
        if (node->kind() == protocol::models::ServerNodeKind::problem && !node->problems().empty()) problems.push_back(node);
    select(page, problems[0]);
    auto* surface = page->findChild<PresentationLectureSurface*>();
    // A copy of the callback, so that it outlives the canvas's parameters, which are replaced
    // while the call changes the node.
    const auto open = surface->flowCanvas()->params().onOpenChildNode;
    ASSERT_TRUE(open);
    open(problems[1]);  // a sibling, which the first problem's flow links
    ASSERT_TRUE(waitUntil([&] { return page->presentation()->current().currentNode->id() == problems[1]->id(); }));
    // The sibling has taken the first problem's place and was not put on top of it, so there is no
    // level to return to.
    EXPECT_FALSE(page->presentation()->current().canGoBack());

    const auto section = firstOfKind(protocol::models::ServerNodeKind::section);
    select(page, section);
    platform::async::startDetached(page->presentation()->drillInto(problems[0]));
    ASSERT_TRUE(waitUntil([&] { return page->presentation()->current().canGoBack(); }));
    QTest::qWait(60);
    // The surface found before is used again, so it has to have lived on while the section was
    // shown.
    auto* back = surface->findChild<QAbstractButton*>(QStringLiteral("presentation-problem-go-back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), QStringLiteral("讲完当前分支，返回上一层"));
    back->click();
    ASSERT_TRUE(waitUntil([&] { return page->presentation()->current().currentNode->id() == section->id(); }));
}

// The inner ink is written in the flow's content coordinates; when the
// canvas moves its content's origin, the ink moves by the same amount.
TEST_F(PresentationScreenTest, innerInkFollowsTheFlowsContentOriginBeyondHalfAPixel) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::problem));
    key(page, Qt::Key_Space);
    key(page, Qt::Key_Space);
    QTest::qWait(40);
    auto& board = page->blackboard();
    // Written straight into the controller, so the stored points are known and do not depend on
    // the canvas's present scale.
    board.beginStroke(BlackboardLayerKind::inner, {{40, 50}, 0.5});
    board.addPoint(BlackboardLayerKind::inner, {{90, 70}, 0.5});
    board.endStroke(BlackboardLayerKind::inner);
    int notified = 0;
    const auto listening = board.addListener([&] { ++notified; });
    auto* canvas = page->findChild<PresentationLectureSurface*>()->flowCanvas();
    // A reference into the canvas's parameters, so nothing up to the last call may replace them;
    // the test reveals no further step after this.
    const auto& onOrigin = canvas->params().onLayoutOrigin;
    ASSERT_TRUE(onOrigin);
    const auto points = [&] {
        std::vector<QPointF> out;
        for (const auto& point : board.strokesOf(BlackboardLayerKind::inner).front().points()) out.push_back(point.position);
        return out;
    };
    // Gives a known origin to start from. It may itself move the ink and notify, so the count is
    // reset and the points are read only afterwards.
    onOrigin({100, 100});
    QTest::qWait(10);
    notified = 0;
    const auto before = points();
    onOrigin({100.3, 100.3});  // 0.18 squared: stays
    EXPECT_EQ(points(), before);
    // The ink moves by 110.3 - 100.3 = 10 and 96.3 - 100.3 = -4. So the small step before was
    // taken over as the new origin although it moved nothing; measured from (100, 100) the shift
    // would be 10.3 and -3.7.
    onOrigin({110.3, 96.3});
    const auto after = points();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i] + QPointF(10, -4));
    EXPECT_EQ(notified, 0);  // not inside the canvas's layout
    QTest::qWait(10);
    // The listeners hear of the move from the event loop, and once.
    EXPECT_EQ(notified, 1);
}

// The clue panel over the flow lights a clue only where the class has
// seen it: its places in steps not yet revealed are not counted, and each
// reveal adds the places it uncovers.
TEST_F(PresentationScreenTest, aLitClueCountsOnlyItsPlacesInRevealedSteps) {
    auto* page = open();
    // The problem node whose flow has a clue placed in more than one step.
    struct Pick {
        NodePtr node;
        QString clue;
        int firstCount = 0;  // reveals that show the first place only
        // Counts places and not steps: two places in one step make two.
        std::size_t allPlaces = 0;
    };
    std::optional<Pick> pick;
    for (const auto& node : physics.editSpectrum->spectrum()->nodes()) {
        if (pick || node->kind() != protocol::models::ServerNodeKind::problem || node->problems().empty()) continue;
        // The flow belongs to the node being lectured on, so each candidate has to be selected
        // before it can be searched. Once one is picked the loop selects nothing more, and the
        // page stays on it.
        select(page, node);
        const auto state = page->presentation()->current();
        // The subset with all steps revealed, which gives the order in which the keys will uncover
        // them.
        const auto whole = revealedFlowSubset(state.currentFlow, state.totalSegmentCount());
        if (!whole.flow) continue;
        std::unordered_map<Uuid, int> position;
        for (std::size_t i = 0; i < whole.segments.size(); ++i) position[whole.segments[i]->id()] = int(i);
        for (const auto& clue : whole.clues) {
            std::vector<int> steps;
            // A place without a step, or in a step outside this flow, is left out, as no reveal
            // would uncover it.
            for (const auto& place : sfm::PropositionHighlightController::occurrencesOf(clue->id().toString(), *whole.flow))
                if (place.segId && position.contains(*place.segId)) steps.push_back(position[*place.segId]);
            std::sort(steps.begin(), steps.end());
            // Two places in the same step would light together, so the first and the last have to
            // be in different steps.
            if (steps.size() >= 2 && steps.front() != steps.back()) {
                // Steps count from 0, hence the 1. With places in steps 1, 4 and 4, two reveals
                // show the first place, and all three places are there once step 4 is revealed.
                pick = Pick{node, clue->id().toString(), steps.front() + 1, steps.size()};
                break;
            }
        }
    }
    ASSERT_TRUE(pick) << "no seeded flow has a clue in two steps";
    auto* surface = page->findChild<PresentationLectureSurface*>();
    for (int i = 0; i < pick->firstCount; ++i) key(page, Qt::Key_Space);
    QTest::qWait(60);
    auto* overlay = surface->clueOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), surface->flowCanvas()->viewportWidget());
    overlay->expand();
    QTest::qWait(40);
    QWidget* row = nullptr;
    // A row is known by the clue's id at the end of its object name; the case is ignored, since
    // the two may write the id differently.
    for (auto* candidate : overlay->rows())
        if (candidate->objectName().endsWith(pick->clue, Qt::CaseInsensitive)) row = candidate;
    ASSERT_TRUE(row) << "the revealed clue has its row";
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(waitUntil([&] { return surface->highlight().highlightedId().has_value(); }));
    const auto& highlight = surface->highlight();
    const auto revealedNow = [&] {
        std::unordered_set<Uuid> ids;
        for (const auto& segment : surface->flowCanvas()->params().segments) ids.insert(segment->id());
        return ids;
    };
    const auto placesInSteps = [&] {
        // Places outside the steps are not counted, to match how `allPlaces` was made.
        std::size_t n = 0;
        for (const auto& place : highlight.occurrences()) n += place.segId ? 1 : 0;
        return n;
    };
    for (const auto& place : highlight.occurrences())
        if (place.segId) EXPECT_TRUE(revealedNow().contains(*place.segId));
    const auto before = placesInSteps();
    EXPECT_GE(before, 1u);
    // This is what fails if places in steps still hidden are counted.
    EXPECT_LT(before, pick->allPlaces);
    renderBoth(QStringLiteral("clue_lit"));

    const auto total = page->presentation()->current().totalSegmentCount();
    // Reveals the rest: `firstCount` steps are open already.
    for (int i = pick->firstCount; i < total; ++i) key(page, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return placesInSteps() == pick->allPlaces; }));
    // The same clue has stayed lit through all the reveals.
    EXPECT_EQ(surface->highlight().highlightedId()->compare(pick->clue, Qt::CaseInsensitive), 0);
    // Another problem's flow starts with nothing lit.
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    select(page, pick->node);
    QTest::qWait(40);
    EXPECT_FALSE(page->findChild<PresentationLectureSurface*>()->highlight().highlightedId());
}

// The page while its spectrum is on its way, then its failure.
TEST_F(PresentationScreenTest, theLoadingPageShowsUntilTheSpectrumsAnswer) {
    // The replies are kept here unanswered, so the load goes on for as long as the test wants. The
    // handler holds a reference to the list.
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("spectrum"), QStringLiteral("findEditSpectrumNodes"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    // Shown without `open()`, which would wait for an end of loading that comes only when the test
    // answers.
    auto* page = show(new PresentationScreen(*container, kSpectrum));
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    EXPECT_TRUE(page->presentation()->current().isLoading);
    renderBoth(QStringLiteral("loading"));
    // A server error ends the load as an answer does: the page stops loading and has a message to
    // show.
    held[0](testing_support::Response::empty(500));
    EXPECT_TRUE(waitUntil([&] { return !page->presentation()->current().isLoading; }));
    EXPECT_TRUE(page->presentation()->current().errorMessage.has_value());
}

// For looking at: ink on the mind map and on the lecture in several
// widths and pressures, and the laser.
TEST_F(PresentationScreenTest, inkOfSeveralWidthsAndPressuresOnTheMapAndTheLectureRenders) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    page->presentation()->setBlackboardMode(BlackboardMode::drawing);
    auto& board = page->blackboard();
    // Writes one wave of 24 steps through the controller, 260 wide and 30 up and down, the sine
    // running through about a full turn. The pressure goes evenly from one end to the other: from
    // 0.1 to 1.0 it is 0.55 at step 12.
    const auto stroke = [&](BlackboardLayerKind layer, QPointF from, double width, double pressureFrom, double pressureTo) {
        board.setPenWidth(width);
        board.beginStroke(layer, {from, pressureFrom});
        for (int i = 1; i <= 24; ++i) {
            const double t = i / 24.0;
            board.addPoint(layer, {from + QPointF(260 * t, 30 * std::sin(t * 6.28)), pressureFrom + (pressureTo - pressureFrom) * t});
        }
        board.endStroke(layer);
    };
    double y = 120;
    // Each width gets two strokes on one row, one of even pressure and one that swells. The rows
    // lie at 120, 190, 260 and 330, which leaves `y` at 400 for the laser below.
    for (const double width : {2.0, 4.0, 8.0, 12.0}) {
        stroke(BlackboardLayerKind::outer, {560, y}, width, 0.5, 0.5);
        stroke(BlackboardLayerKind::outer, {880, y}, width, 0.1, 1.0);
        y += 70;
    }
    board.setPenColor(qRgb(0xE5, 0x39, 0x35));
    stroke(BlackboardLayerKind::mindmap, {40, 120}, 4, 0.5, 0.5);
    stroke(BlackboardLayerKind::mindmap, {60, 220}, 10, 0.2, 0.9);
    board.setTool(BlackboardTool::laser);
    stroke(BlackboardLayerKind::outer, {560, y + 20}, 6, 0.5, 0.5);
    QTest::qWait(60);
    EXPECT_EQ(board.strokesOf(BlackboardLayerKind::mindmap).size(), 2u);
    // Four widths with two strokes each make 8, and the laser's stroke, still there 60 ms after it
    // was written, is the ninth.
    EXPECT_EQ(board.strokesOf(BlackboardLayerKind::outer).size(), 9u);
    renderBoth(QStringLiteral("ink_widths_and_map"));
}

TEST_F(PresentationScreenTest, aFailedLoadShowsItsErrorAndRetry) {
    // A null answer that arrives as a normal response, unlike the server error in the loading
    // test. Set before the page opens, so the first load meets it.
    server.on(QStringLiteral("spectrum"), QStringLiteral("findEditSpectrumNodes"),
              [](const testing_support::RecordedRequest&) { return testing_support::Response::json(nullptr); });
    auto* page = open();
    EXPECT_EQ(page->presentation()->current().errorMessage, QStringLiteral("题谱不存在或暂无访问权限"));
    // No spectrum means no name to put after the title, so the general title is shown.
    EXPECT_EQ(page->titleText(), QStringLiteral("讲解演示模式"));
    renderBoth(QStringLiteral("error"));
}

TEST_F(PresentationScreenTest, theExitAsksFirstAndCancellingKeepsTheInk) {
    auto* page = open();
    select(page, firstOfKind(protocol::models::ServerNodeKind::section));
    page->presentation()->setBlackboardMode(BlackboardMode::drawing);
    QTest::qWait(20);
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("presentation-page-body-overlay"));
    drawAt(body->currentWidget(), {700, 300}, {900, 360});
    ASSERT_EQ(page->blackboard().strokesOf(BlackboardLayerKind::outer).size() +
                  page->blackboard().strokesOf(BlackboardLayerKind::inner).size(),
              1u);
    page->exitPresentation();
    page->exitPresentation();  // a second press opens no second dialog
    ASSERT_TRUE(waitUntil([&] { return host->topModal() != nullptr; }));
    QTest::qWait(250);
    EXPECT_EQ(host->modalRoutes().size(), 1u);
    // The cast tells whether the modal holds a dialog at all; its actions are then walked
    // directly.
    auto* dialog = qobject_cast<platform::ui::Dialog*>(host->topModal()->content());
    ASSERT_TRUE(dialog);
    renderBoth(QStringLiteral("exit_dialog"));
    // An action that is not one of the platform's buttons is skipped.
    for (auto* action : dialog->actions())
        if (auto* button = qobject_cast<platform::ui::Button*>(action); button && button->text() == QStringLiteral("取消"))
            button->click();
    ASSERT_TRUE(waitUntil([&] { return host->topModal() == nullptr; }));
    // The exit's wait for the answer ends too, before the test does.
    ASSERT_TRUE(waitUntil([&] { return !page->exitInProgress(); }));
    // The stroke written before the question is still on the board.
    EXPECT_EQ(page->blackboard().strokesOf(BlackboardLayerKind::outer).size() +
                  page->blackboard().strokesOf(BlackboardLayerKind::inner).size(),
              1u);
}

}  // namespace
}  // namespace learning
