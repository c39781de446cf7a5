/*
 * Exercises the floating editor toolbar in three layers: plain functions that place it and pick
 * its editor, the host widget that animates it, and the registry both of them read. Data runs from
 * registry entries and the active scope to a resolved target, then to a placement, and ends as
 * inputs handed to a panel. The host tests stand on one container, a stub panel and a virtual
 * clock, so nothing moves until post-frame callbacks are run and time is advanced by hand. The
 * last tests drop the widgets and count registry notices.
 */
#include "app/dialogs/active_scope.h"
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "content/editor/overlay_toolbar_placement.h"
#include "content/editor/overlay_toolbar_target.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/virtual_time_test.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"

#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include <QApplication>
#include <QPainter>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using app::dialogs::ActiveScopeState;
using app::dialogs::AppFocusScope;
using content::editor::EditorOverlayToolbar;
using content::editor::NodeEditorRegistration;
using content::editor::NodeEditorRegistry;
using content::editor::OverlayPlacementContext;
using content::editor::OverlayPlacementMemory;
using content::editor::OverlayTargetResolver;
using content::editor::RichFieldActions;

// Both callbacks stay empty, so the tests below tell editors apart by controller and key alone.
RichFieldActions editorWith(std::shared_ptr<platform::richtext::RichTextController> controller, QString key) {
    return {.controller = std::move(controller), .editorKey = std::move(key), .requestFocus = {}, .onToolbarAction = {}};
}

// Each call makes a separate controller over an empty delta. The tests need that, because the
// active editor is recognised by its controller and not by its text.
std::shared_ptr<platform::richtext::RichTextController> newController() {
    return content::editor::createAppQuillController(platform::richtext::Delta());
}

// Global and host coordinates are one here: the host starts at 0.
OverlayPlacementContext identityContext(bool panelVisible = false) {
    // An empty height means nothing has been measured, so a height expected below comes from the
    // editor's rectangle or from the default.
    return {.safeTop = 0, .toHost = [](QPointF p) { return std::optional<QPointF>(p); }, .panelVisible = panelVisible, .height = {}};
}

// Pins down the boundary: the distance is the editor's top minus the content line, and 0 still
// counts as pinned.
TEST(OverlayToolbarPlacement, PinsWhenTheEditorsTopReachesTheContentLine) {
    struct Case {
        const char* what;
        int editorTop;
        double visibility;
    };
    // With the line at 100 the distances are 80 - 100 = -20, 100 - 100 = 0 and 101 - 100 = 1; the
    // last alone leaves the toolbar unpinned.
    for (const Case c : {Case{"above the line", 80, 1.0}, Case{"on the line", 100, 1.0}, Case{"one pixel below", 101, 0.0}}) {
        NodeEditorRegistration registration{.nodeKey = "a", .viewportTop = 100.0, .lastEditorRect = QRect(0, c.editorTop, 400, 60)};
        // A new memory for each case, so a pin from the case before cannot carry over and hide a
        // wrong boundary.
        OverlayPlacementMemory memory;
        const auto placement = content::editor::placeOverlayToolbar(&registration, identityContext(), memory);
        EXPECT_EQ(placement.visibility, c.visibility) << c.what;
        // The toolbar's top stays on the content line whether it is pinned or not; pinning changes
        // the visibility alone.
        EXPECT_EQ(placement.top, 100.0) << c.what;
        EXPECT_EQ(placement.height, 60.0) << c.what;
    }
}

TEST(OverlayToolbarPlacement, StartsUnpinnedOnAnotherRegistrationAndWhileSlidingOut) {
    // One memory goes through all the calls below, so their order matters: each result depends on
    // the key and pin state the call before it left.
    OverlayPlacementMemory memory;
    NodeEditorRegistration first{.nodeKey = "a", .viewportTop = 100.0, .lastEditorRect = QRect(0, 50, 400, 60)};
    EXPECT_EQ(content::editor::placeOverlayToolbar(&first, identityContext(), memory).visibility, 1.0);
    // Pinned stays pinned while the distance is not above 0.
    EXPECT_EQ(content::editor::placeOverlayToolbar(&first, identityContext(), memory).visibility, 1.0);
    // Its top is 120 - 100 = 20 below the line. The pin held for "a" must not leak into "b", whose
    // first placement starts unpinned.
    NodeEditorRegistration second{.nodeKey = "b", .viewportTop = 100.0, .lastEditorRect = QRect(0, 120, 400, 60)};
    EXPECT_EQ(content::editor::placeOverlayToolbar(&second, identityContext(), memory).visibility, 0.0);
    EXPECT_EQ(memory.lastPlacementKey, QStringLiteral("b"));
    // Back on the first: pinned again from a fresh start.
    EXPECT_EQ(content::editor::placeOverlayToolbar(&first, identityContext(), memory).visibility, 1.0);
    // Sliding out: the editor is still past the line, and yet unpinned.
    memory.autoHiding = true;
    // The top is still 50 against a line at 100, which pinned it one call earlier. While the panel
    // is visible and hiding itself, that is overruled, so a running slide-out is not turned back.
    EXPECT_EQ(content::editor::placeOverlayToolbar(&first, identityContext(true), memory).visibility, 0.0);
}

TEST(OverlayToolbarPlacement, NothingRegisteredSitsOnTheSafeTopUnpinned) {
    OverlayPlacementMemory memory;
    const auto placement = content::editor::placeOverlayToolbar(nullptr, identityContext(), memory);
    // No registration means no rectangle to take a height from, hence the default 110.
    EXPECT_EQ(placement, (content::editor::OverlayToolbarPlacement{0.0, 0.0, 110.0}));
    // A host without a laid-out box cannot convert: the base is 0.
    OverlayPlacementContext boxless = identityContext();
    // A safe top other than 0 makes the next result telling: a failed conversion gives 0 and not
    // 24.
    boxless.safeTop = 24;
    boxless.toHost = [](QPointF) { return std::optional<QPointF>(); };
    NodeEditorRegistration registration{.nodeKey = "a", .viewportTop = 100.0, .lastEditorRect = QRect(0, 50, 400, 60)};
    const auto placed = content::editor::placeOverlayToolbar(&registration, boxless, memory);
    EXPECT_EQ(placed.top, 0.0);
    EXPECT_EQ(placed.visibility, 0.0);
    // The 60 px of the registered rectangle are not used either; without a conversion the height
    // is the default.
    EXPECT_EQ(placed.height, 110.0);
}

// A height has to be above 1 to count, and each source that fails this hands over to the next one.
TEST(OverlayToolbarPlacement, HeightComesFromTheEditorThenTheMeasureThenTheDefault) {
    using content::editor::overlayToolbarHeight;
    EXPECT_EQ(overlayToolbarHeight(QRectF(0, 0, 10, 44), {}), 44.0);
    // The editor's rectangle is just 1 high, which is too little, so the measured 52 is taken.
    EXPECT_EQ(overlayToolbarHeight(QRectF(0, 0, 10, 1), {.measured = true, .measuredHeight = 52}), 52.0);
    // The 52 is ignored here because the flag says it was never measured.
    EXPECT_EQ(overlayToolbarHeight(std::nullopt, {.measured = false, .measuredHeight = 52}), 110.0);
    // Measured, but 0.5 is too small to be a real toolbar, so the default applies.
    EXPECT_EQ(overlayToolbarHeight(std::nullopt, {.measured = true, .measuredHeight = 0.5}), 110.0);
}

TEST(OverlayTargetResolver, FindsTheActiveEditorThenRemembersItThenFallsBack) {
    NodeEditorRegistry registry;
    auto content = newController();
    auto section = newController();
    auto answer = newController();
    // The answer editor is registered ahead of the content editor of the same node on purpose:
    // when content is picked further down, that is by rank and not by order of registration.
    registry.registerEditor(editorWith(answer, "answer"), AppFocusScope::answerEditor, "n1");
    registry.registerEditor(editorWith(content, "content"), AppFocusScope::contentEditor, "n1");
    registry.registerEditor(editorWith(section, "section"), AppFocusScope::sectionEditor, "n2");
    OverlayTargetResolver resolver;

    // The active editor, found wherever it is registered.
    auto target = resolver.resolve(registry, ActiveScopeState{AppFocusScope::sectionEditor, section, nullptr});
    ASSERT_TRUE(target.registration);
    EXPECT_EQ(target.registration->nodeKey, QStringLiteral("n2"));
    EXPECT_EQ(target.scope, AppFocusScope::sectionEditor);
    // A press on the toolbar moves the scope away: the remembered editor holds.
    target = resolver.resolve(registry, ActiveScopeState{AppFocusScope::dialog, nullptr, nullptr});
    // The dialog scope carries no controller and so matches no registered editor; the answer comes
    // from what this resolver stored in the call before.
    EXPECT_EQ(target.editor->editorKey, QStringLiteral("section"));

    // A fresh resolver falls back: the last registration with editors (no
    // rectangles anywhere), its section editor first.
    OverlayTargetResolver fresh;
    // An empty scope and a resolver without memory leave just the fallback rules to decide.
    target = fresh.resolve(registry, ActiveScopeState{});
    EXPECT_EQ(target.registration->nodeKey, QStringLiteral("n2"));
    // A registration with a rectangle wins; content comes before answer.
    auto withRect = registry.entryFor("n1");
    // The entry is a copy, so the rectangle has no effect until replaceRegistration puts it back.
    withRect.lastEditorRect = QRect(0, 0, 10, 10);
    registry.replaceRegistration(withRect);
    // Again a new resolver, since one that had already resolved would answer from memory and skip
    // the fallback under test.
    OverlayTargetResolver third;
    target = third.resolve(registry, ActiveScopeState{});
    EXPECT_EQ(target.registration->nodeKey, QStringLiteral("n1"));
    EXPECT_EQ(target.scope, AppFocusScope::contentEditor);
    // Nothing registered: the empty target.
    NodeEditorRegistry empty;
    EXPECT_TRUE(OverlayTargetResolver().resolve(empty, ActiveScopeState{}).isEmpty());
}

TEST(OverlayTargetResolver, KeysNeedTheActiveContentOrSectionEditor) {
    NodeEditorRegistry registry;
    auto content = newController();
    auto answer = newController();
    registry.registerEditor(editorWith(content, "content"), AppFocusScope::contentEditor, "n1");
    registry.registerEditor(editorWith(answer, "answer"), AppFocusScope::answerEditor, "n1");
    OverlayTargetResolver resolver;
    // The key is asked for with the same scope the target was resolved from; it needs the target's
    // own controller to be the active one.
    const ActiveScopeState onContent{AppFocusScope::contentEditor, content, nullptr};
    const auto target = resolver.resolve(registry, onContent);
    const auto key = content::editor::overlayTargetKey(target, onContent);
    ASSERT_TRUE(key);
    // The key joins node, scope and a further part after the last colon. The test leaves that part
    // open, so just the prefix is compared.
    EXPECT_TRUE(key->startsWith(QStringLiteral("n1:contentEditor:")));
    // Both functions must build the same key, otherwise a toolbar collapsed under one key would
    // not be recognised under the other.
    EXPECT_EQ(content::editor::overlayCollapseKey(target), key);
    // The answer editor never gets the floating toolbar.
    const ActiveScopeState onAnswer{AppFocusScope::answerEditor, answer, nullptr};
    const auto answerTarget = resolver.resolve(registry, onAnswer);
    EXPECT_FALSE(content::editor::overlayTargetKey(answerTarget, onAnswer));
    // Without a collapse key, hiding can not be remembered for an answer editor.
    EXPECT_FALSE(content::editor::overlayCollapseKey(answerTarget));
    // Another editor's controller is not the target's.
    EXPECT_FALSE(content::editor::overlayTargetKey(target, ActiveScopeState{AppFocusScope::contentEditor, answer, nullptr}));
}

// The host over a real container and a panel that records its inputs
// (and draws a bar while it shows, for the renders).
class RecordingPanel final : public content::editor::EditorOverlayToolbarPanel {
public:
    // Keeps the latest inputs only, so a test has to let the host settle before it reads them.
    void update(const content::editor::EditorOverlayToolbarPanelInputs& inputs) override {
        last = inputs;
        // The class name is needed: the update declared here hides the one of QWidget, which takes
        // no arguments and schedules the repaint.
        QWidget::update();
    }
    [[nodiscard]] QSize sizeHint() const override { return {400, 48}; }
    content::editor::EditorOverlayToolbarPanelInputs last;

protected:
    void paintEvent(QPaintEvent*) override {
        if (last.curveValue <= 0) return;
        const auto& colors = platform::ui::themeOf(this).colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity follows the animation, so a render taken halfway through a slide shows a
        // half transparent bar.
        painter.setOpacity(last.curveValue);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.card);
        // The half pixels centre the 1 px pen on a pixel row. At 400 by 48 the bar's outline runs
        // from 8.5 to 391.5 across and from 4.5 to 43.5 down.
        painter.drawRoundedRect(QRectF(rect()).adjusted(8.5, 4.5, -8.5, -4.5), 8, 8);
        painter.setPen(colors.foreground);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("测试面板（固定在内容线上）"));
    }
};

// Holds one enabled host per test. Editors are set up with registerEditor, made active through the
// container, and settle then lets the host react; checks made before settle see the old state.
class OverlayToolbarHostTest : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        // The factory has to be in place before the host is built, because the host asks it for
        // its panel. It also overwrites the panel member each time another host is built.
        content::editor::registerEditorOverlayToolbarPanel(
            [this](EditorOverlayToolbar&) { return panel = new RecordingPanel; });
        host = std::make_unique<EditorOverlayToolbar>(container, new QLabel(QStringLiteral("页")), true);
        host->setGeometry(0, 0, 600, 800);
        host->show();
        // Lets the pending show and layout events run, so that mapToGlobal in the helpers works on
        // a placed widget.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The host goes first, while the container it was built with still exists. Clearing the
        // factory afterwards matters because it captures this fixture, which is about to be
        // destroyed.
        host.reset();
        content::editor::registerEditorOverlayToolbarPanel({});
    }
    // An editor of node `key`, scrolled so that its top is `top` (host
    // coordinates) under a content line at 100.
    std::shared_ptr<platform::richtext::RichTextController> registerEditor(const QString& key, int top) {
        auto controller = newController();
        // The node key doubles as the editor key, so one string names both in the tests.
        host->registry().registerEditor(editorWith(controller, key), AppFocusScope::contentEditor, key);
        scroll(key, top);
        return controller;
    }
    // Registrations hold global coordinates, so both values are mapped from the host. A top of 40
    // lies 60 px past the line at 100 and pins; a top of 300 lies 200 px below it and does not.
    void scroll(const QString& key, int top) {
        auto registration = host->registry().entryFor(key);
        registration.viewportTop = host->mapToGlobal(QPoint(0, 100)).y();
        registration.editorRect = QRect(host->mapToGlobal(QPoint(0, top)), QSize(500, 60));
        host->registry().replaceRegistration(registration);
    }
    void activate(const std::shared_ptr<platform::richtext::RichTextController>& controller) {
        // The scope is written to the container and not to the host, so the host learns of it by
        // watching the state.
        container.read(app::dialogs::activeScopeProvider.notifier())->setActive(AppFocusScope::contentEditor, controller);
    }
    // The first run of callbacks lets queued changes start an animation, 300 ms outlast a 240 ms
    // slide, and the second run handles what was queued in the meantime.
    void settle() {
        platform::async::runPostFrameCallbacks();
        clock.advance(300ms);
        platform::async::runPostFrameCallbacks();
    }

    // Declared ahead of the host, so it is destroyed after it: members go in reverse order.
    platform::state::Container container;
    RecordingPanel* panel = nullptr;
    std::unique_ptr<EditorOverlayToolbar> host;
};

TEST_F(OverlayToolbarHostTest, WithNothingRegisteredTheToolbarNeverShows) {
    ASSERT_NE(panel, nullptr);
    // The host has already handed its panel a first set of inputs during SetUp, before any frame
    // callback was run here.
    EXPECT_TRUE(panel->last.target.isEmpty());
    EXPECT_EQ(panel->last.placement.visibility, 0.0);
    EXPECT_EQ(panel->last.placement.height, 110.0);
    settle();
    EXPECT_EQ(host->controllerValue(), 0.0);
    // A widget inside the page can find its host by walking up from itself.
    EXPECT_EQ(EditorOverlayToolbar::of(host->child()), host.get());
    EXPECT_TRUE(host->overlayEnabled());
}

TEST_F(OverlayToolbarHostTest, TheToolbarJumpsInWhenPinnedAndSlidesOutWhenTheEditorLetsGo) {
    const auto editor = registerEditor("n1", 40);
    activate(editor);
    settle();
    EXPECT_TRUE(panel->last.isActive);
    EXPECT_EQ(panel->last.placement.visibility, 1.0);
    EXPECT_EQ(host->controllerValue(), 1.0);
    // The editor stops being active: it slides out over 240 ms.
    container.read(app::dialogs::activeScopeProvider.notifier())->setActive(AppFocusScope::mindmap);
    platform::async::runPostFrameCallbacks();
    // Half of the 240 ms, so the value must lie strictly between shown and hidden; a jump would
    // fail one of the next two checks.
    clock.advance(120ms);
    EXPECT_GT(host->controllerValue(), 0.0);
    EXPECT_LT(host->controllerValue(), 1.0);
    // 120 + 200 = 320 ms, well past the end of the slide.
    clock.advance(200ms);
    EXPECT_EQ(host->controllerValue(), 0.0);
    // Scrolled back below the line: not pinned, nothing shows.
    scroll("n1", 300);
    // Being active is not enough: at a top of 300 the editor is not pinned and the toolbar stays
    // out.
    activate(editor);
    settle();
    EXPECT_EQ(panel->last.placement.visibility, 0.0);
    EXPECT_EQ(host->controllerValue(), 0.0);
}

// Pinned over a page scrolled past its editor, in both themes, to look at.
TEST_F(OverlayToolbarHostTest, APinnedTestPanelRendersOverThePageInBothThemes) {
    for (const bool dark : {false, true}) {
        auto* page = new QLabel(QStringLiteral("题目内容\n\n一质量为 3 kg 的物体，在题设条件下运动。"));
        page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        page->setContentsMargins(16, 64, 16, 16);
        // The plain pointer stays usable after release hands the host to the theme scope, which
        // lives until the end of this round.
        auto owned = std::make_unique<EditorOverlayToolbar>(container, page, true);
        auto* shown = owned.get();
        platform::ui::ThemeScope theme(platform::ui::themePreset(
            platform::ui::AccentPreset::blue, dark ? platform::ui::Brightness::dark : platform::ui::Brightness::light));
        theme.setChild(owned.release());
        theme.resize(600, 240);
        theme.show();
        const auto controller = newController();
        shown->registry().registerEditor(editorWith(controller, "n1"), AppFocusScope::contentEditor, "n1");
        auto registration = shown->registry().entryFor("n1");
        registration.viewportTop = shown->mapToGlobal(QPoint(0, 0)).y();
        // The editor spans -40 to 160 around a content line at the host's top edge, so it is past
        // the line by 40 px and pinned while part of it is still in view.
        registration.editorRect = QRect(shown->mapToGlobal(QPoint(0, -40)), QSize(500, 200));
        shown->registry().replaceRegistration(registration);
        activate(controller);
        settle();
        QApplication::processEvents();
        // The cast holds because the fixture's factory makes no other kind of panel.
        auto* painted = static_cast<RecordingPanel*>(shown->panel());
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->last.placement.visibility, 1.0);
        EXPECT_EQ(shown->controllerValue(), 1.0);
        EXPECT_TRUE(painted->isVisible());
        EXPECT_TRUE(testing_support::saveRender(theme, dark ? "overlay_host_pinned_dark" : "overlay_host_pinned_light"));
        // Takes the editor out of the shared container before its host is destroyed, so the second
        // theme starts with no active editor.
        container.read(app::dialogs::activeScopeProvider.notifier())->setActive(AppFocusScope::mindmap);
        settle();
    }
}

TEST_F(OverlayToolbarHostTest, ACollapsedToolbarStaysCollapsedForItsEditorOnly) {
    const auto first = registerEditor("n1", 40);
    activate(first);
    settle();
    ASSERT_EQ(host->controllerValue(), 1.0);
    // Hides the toolbar and stores the editor's collapse key, which is what keeps it away later.
    host->toggleOverlayToolbar();
    clock.advance(300ms);
    EXPECT_EQ(host->controllerValue(), 0.0);
    EXPECT_EQ(host->collapsedKeys().size(), 1);

    // A second editor that becomes pinned and active brings the toolbar in.
    const auto second = registerEditor("n2", 30);
    activate(second);
    settle();
    EXPECT_EQ(host->controllerValue(), 1.0);
    // Hidden again; the first editor becoming applicable again does not bring it in.
    host->toggleOverlayToolbar();
    clock.advance(300ms);
    // Two keys are stored by now, one for each editor.
    ASSERT_EQ(host->controllerValue(), 0.0);
    activate(first);
    // Unpinning and pinning again makes the editor newly applicable, the moment at which a toolbar
    // that was not collapsed would jump in.
    scroll("n1", 300);
    settle();
    scroll("n1", 40);
    settle();
    // Pinned and yet hidden: the placement is unaffected by the collapse, the stored key holds
    // back the animation alone.
    EXPECT_EQ(panel->last.placement.visibility, 1.0);
    EXPECT_EQ(host->controllerValue(), 0.0);
    // The author opens it again by hand: the key is forgotten.
    host->toggleOverlayToolbar();
    clock.advance(300ms);
    EXPECT_EQ(host->controllerValue(), 1.0);
    // Opening by hand dropped the key of the first editor, so 2 - 1 = 1 remains, that of the
    // second.
    EXPECT_EQ(host->collapsedKeys().size(), 1);
}

TEST_F(OverlayToolbarHostTest, AHeightReportIsStoredOnceAndSmallChangesAreIgnored) {
    host->reportOverlayToolbarHeight(52.2);
    // A report takes effect in the next post-frame run, not inside the call.
    platform::async::runPostFrameCallbacks();
    EXPECT_TRUE(panel->last.measured);
    EXPECT_DOUBLE_EQ(panel->last.measuredHeight, 52.2);
    // A change of 52.5 - 52.2 = 0.3 is dropped, while the later one of 60 - 52.2 = 7.8 is stored.
    // Without such a tolerance, rounding in the layout could keep the toolbar measuring itself.
    host->reportOverlayToolbarHeight(52.5);
    platform::async::runPostFrameCallbacks();
    EXPECT_DOUBLE_EQ(panel->last.measuredHeight, 52.2);
    host->reportOverlayToolbarHeight(60);
    platform::async::runPostFrameCallbacks();
    EXPECT_DOUBLE_EQ(panel->last.measuredHeight, 60.0);
}

TEST_F(OverlayToolbarHostTest, HoldingTheToolbarKeepsItsEditorFocusedAndReleasesOnce) {
    const auto editor = registerEditor("n1", 40);
    activate(editor);
    settle();
    // Stands for a press on the toolbar: the scope leaves the editor and carries no controller
    // with it.
    container.read(app::dialogs::activeScopeProvider.notifier())->setActive(AppFocusScope::dialog);
    // Holding looks up the remembered target, makes it the active scope again and marks its node
    // as focused and pending, so the editor counts as active while the toolbar is in use.
    host->holdOverlayTargetFocus(true);
    const auto active = container.read(app::dialogs::activeScopeProvider);
    EXPECT_EQ(active.scope, AppFocusScope::contentEditor);
    EXPECT_EQ(active.controller.get(), editor.get());
    EXPECT_EQ(host->registry().focusedKey(), QStringLiteral("n1"));
    EXPECT_EQ(host->registry().pendingKey(), QStringLiteral("n1"));
    host->holdOverlayTargetFocus(false);
    // Letting go drops the pending key, so the hold does not outlast the press.
    EXPECT_FALSE(host->registry().pendingKey());
}

TEST(OverlayToolbarHost, ADisabledHostOwnsItsRegistryAndStacksNoPanel) {
    content::editor::registerEditorOverlayToolbarPanel(
        [](EditorOverlayToolbar&) { return new RecordingPanel; });
    platform::state::Container container;
    // The last argument switches the overlay off. A factory is registered all the same, so the
    // missing panel below is due to that switch.
    EditorOverlayToolbar host(container, new QLabel, false);
    EXPECT_EQ(host.panel(), nullptr);
    EXPECT_FALSE(host.overlayEnabled());
    // Editors can still register with a disabled host, so code inside the page need not ask
    // whether the toolbar is on.
    host.registry().registerEditor(editorWith(newController(), "k"), AppFocusScope::contentEditor, "n1");
    EXPECT_EQ(host.registry().registrations().size(), 1u);
    content::editor::registerEditorOverlayToolbarPanel({});
}

// A page's registration: the same again tells no one, a new `embedded`
// does; removing it clears its focus targets once.
TEST(NodeEditorRegistryPages, RegisteringAgainIsSilentAndRemovalClearsTheTargets) {
    NodeEditorRegistry registry;
    int notices = 0;
    const auto subscription = registry.addListener([&] { ++notices; });
    registry.registerPage(false, "page");
    registry.registerPage(false, "page");
    EXPECT_EQ(notices, 1);
    registry.registerPage(true, "page");
    EXPECT_EQ(notices, 2);
    ASSERT_TRUE(registry.registrationOf("page"));
    EXPECT_TRUE(registry.registrationOf("page")->embedded);
    EXPECT_FALSE(registry.registrationOf("other"));

    registry.registerEditor(editorWith(newController(), "stem"), AppFocusScope::contentEditor, "page");
    registry.setFocused(AppFocusScope::contentEditor, "page");
    // Focused, requested and pending are all filled before the removal, so that each of the three
    // has something to clear.
    registry.requestFocus(AppFocusScope::contentEditor, "page");
    (void)registry.requestPendingFocus(AppFocusScope::contentEditor, "page");
    const int serial = registry.requestSerial();
    const int token = registry.pendingToken();
    notices = 0;
    registry.unregisterPage("page");
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(registry.registrationOf("page"));
    EXPECT_FALSE(registry.focusedKey());
    EXPECT_FALSE(registry.requestedKey());
    EXPECT_FALSE(registry.pendingKey());
    // Both counters go up although the keys are emptied, so a number read before the removal no
    // longer matches.
    EXPECT_EQ(registry.requestSerial(), serial + 1);
    EXPECT_EQ(registry.pendingToken(), token + 1);
    registry.unregisterPage("page");
    // Removing an unknown key changes nothing and stays silent; the count is still the 1 from the
    // first removal.
    EXPECT_EQ(notices, 1);
}

TEST(NodeEditorRegistryPages, AViewportChangeNotifiesUnlessOnlyTheOffsetMovedALittleOrSoon) {
    using content::editor::ViewportNotice;
    struct Case {
        const char* what;
        content::editor::ViewportChange change;
        ViewportNotice expected;
    };
    // A changed rectangle is told at once, and recorded if the offset moved too. An offset alone
    // must move by more than 0.5 and come 48 ms or more after the last notice: 148 - 100 = 48 just
    // passes, 110 - 100 = 10 does not. With no earlier notice the time does not count.
    const Case cases[] = {
        {"only the rectangle", {.rectOrTopChanged = true, .offsetBefore = 10, .offsetAfter = 10}, ViewportNotice::notify},
        {"rectangle and offset", {.rectOrTopChanged = true, .offsetBefore = 10, .offsetAfter = 10.2, .lastNotified = 100ms, .now = 110ms},
         ViewportNotice::notifyAndRecord},
        {"a first offset", {.offsetBefore = std::nullopt, .offsetAfter = 3}, ViewportNotice::notifyAndRecord},
        {"half a pixel", {.offsetBefore = 10, .offsetAfter = 10.5}, ViewportNotice::silent},
        {"5 px, 10 ms after", {.offsetBefore = 10, .offsetAfter = 15, .lastNotified = 100ms, .now = 110ms}, ViewportNotice::silent},
        {"5 px, 48 ms after", {.offsetBefore = 10, .offsetAfter = 15, .lastNotified = 100ms, .now = 148ms},
         ViewportNotice::notifyAndRecord},
        {"5 px, never told", {.offsetBefore = 10, .offsetAfter = 15, .now = 5ms}, ViewportNotice::notifyAndRecord},
    };
    for (const auto& c : cases) EXPECT_EQ(content::editor::shouldNotify(c.change), c.expected) << c.what;
}

TEST(NodeEditorRegistryPages, ScrollStepsAreStoredAndToldAtMostOncePer48Ms) {
    platform::async::VirtualClock clock;
    // The override has to be in force before the first update, since the registry reads the time
    // to space its notices.
    const platform::async::ClockOverride use(clock);
    NodeEditorRegistry registry;
    int notices = 0;
    const auto subscription = registry.addListener([&] { ++notices; });
    registry.updateViewport(QRect(0, 100, 400, 40), 0.0, "page", 80.0);
    EXPECT_EQ(notices, 1);
    // Two steps of 5 px 10 ms apart: the first is told, the second stored.
    clock.advance(100ms);
    registry.updateViewport(QRect(0, 100, 400, 40), 5.0, "page", std::nullopt);
    clock.advance(10ms);
    // Only 10 ms after the last notice, so it is stored without one; the count stays at 2 while
    // the offset reads 10.
    registry.updateViewport(QRect(0, 100, 400, 40), 10.0, "page", std::nullopt);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(registry.registrationOf("page")->scrollOffset, 10.0);
    // An empty top keeps the stored 80, unlike an empty rectangle, which removes the stored one.
    EXPECT_EQ(registry.registrationOf("page")->viewportTop, 80.0);
    // Half a pixel is stored silently; a new rectangle is told at once.
    clock.advance(100ms);
    registry.updateViewport(QRect(0, 100, 400, 40), 10.5, "page", std::nullopt);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(registry.registrationOf("page")->scrollOffset, 10.5);
    registry.updateViewport(QRect(0, 60, 400, 40), std::nullopt, "page", std::nullopt);
    EXPECT_EQ(notices, 3);
    // No rectangle drops the stored one; nothing new tells no one.
    registry.updateViewport(std::nullopt, std::nullopt, "page", std::nullopt);
    EXPECT_FALSE(registry.registrationOf("page")->editorRect);
    // Losing the rectangle is a change like any other and is told once; the repeat below finds
    // nothing left to drop.
    EXPECT_EQ(notices, 4);
    registry.updateViewport(std::nullopt, std::nullopt, "page", std::nullopt);
    EXPECT_EQ(notices, 4);
}

}  // namespace
