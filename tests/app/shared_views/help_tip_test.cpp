/*
 * Tests help tips that open on request, on hover or on a long press, and a row menu that closes
 * after use. Time is moved by hand with frame(), settle() and advance(), so delays are checked to
 * the millisecond without real waiting. The help card's tests also depend on state shared outside
 * the fixture, the manifesto's visibility and the dialog factory, which has to be put back after
 * each test. Several tests destroy the window while something is pending, to check what still runs
 * afterwards.
 */
#include "app/shared_views/first_use_manifesto.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/role_view_switch.h"
#include "app/shared_views/seat_grant_row_menu.h"
#include "app/shared_views/shared_view_factories.h"
#include "platform/ui/button.h"
#include "platform/ui/popover.h"
#include "platform/ui/switch.h"
#include "platform/ui/tooltip.h"
#include "shared_views_test.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;
using namespace std::chrono_literals;

class HelpTipTest : public SharedViewsTest {
protected:
    // A manifesto left visible would hold back replays in the next test, and a factory left in
    // place would keep references to a finished test's locals.
    void TearDown() override {
        setFirstUseManifestoVisible(false);
        sharedViewFactories().showHelpTextWithVideoDialog = {};
        SharedViewsTest::TearDown();
    }
    // Everything but the request number is fixed. The two callbacks capture the fixture, so they
    // stay valid after a card has been destroyed.
    HelpTopicCard::Options options(int request) {
        return {QStringLiteral("problem_editor_question_help"),
                QStringLiteral("题型节点编辑页做什么？"),
                QStringLiteral("第一段\n\n第二段"),
                QStringLiteral("node_editor.problem_editor"),
                16,
                QStringLiteral("不熟悉这里？点开看说明"),
                request,
                [this] { ++taken; },
                [this] { ++shown; }};
    }
    // Requests accepted. This rises even when the card is gone before its tip could open, whereas
    // `shown` does not.
    int taken = 0;
    int shown = 0;
};

TEST_F(HelpTipTest, ATapOpensTheHelpDialogWithoutWaiting) {
    QStringList asked;
    sharedViewFactories().showHelpTextWithVideoDialog = [&](QWidget* context, QString title, QString body,
                                                            QString key) -> QCoro::Task<> {
        asked = {title, body, key};
        EXPECT_NE(context, nullptr);
        // The dialog stays open for ten seconds of virtual time. The arguments are stored before
        // this wait, so finding them right after the click proves that the tap opens the dialog at
        // once.
        co_await platform::async::sleepFor(10s);
    };
    auto* card = show(new HelpTopicCard(options(0)));
    EXPECT_EQ(card->objectName(), QStringLiteral("problem_editor_question_help"));
    EXPECT_EQ(card->accessibleName(), QStringLiteral("不熟悉这里？点开看说明"));
    EXPECT_EQ(card->tooltip()->text(), QStringLiteral("不熟悉这里？点开看说明"));
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("题型节点编辑页做什么？"), QStringLiteral("第一段\n\n第二段"),
                                  QStringLiteral("node_editor.problem_editor")}));
    // Lets the suspended dialog finish while the captured locals still exist.
    advance(10s);
}

TEST_F(HelpTipTest, ReplaysEachPositiveRequestOnce) {
    auto* card = show(new HelpTopicCard(options(0)));
    frame();
    EXPECT_FALSE(card->tooltip()->isVisible());
    EXPECT_EQ(taken, 0);

    card->setReplayRequest(1);
    // Setting a request does nothing by itself; it is taken up in the next frame.
    EXPECT_EQ(taken, 0);
    frame();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(card->tooltip()->controller()->isOpen());
    EXPECT_EQ(card->triggerState().lastHandledRequest, 1);

    card->tooltip()->controller()->hide();
    // A negative request is ignored and does not reset the last handled number. Asking for 1 again
    // therefore replays nothing, and only 2 raises the counts.
    card->setReplayRequest(-1);
    frame();
    card->setReplayRequest(1);
    frame();
    EXPECT_EQ(taken, 1);
    card->setReplayRequest(2);
    frame();
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(shown, 2);
}

TEST_F(HelpTipTest, ReplayWaitsForTheManifestoAndStillRecordsWhenTheViewWent) {
    // Set before the card exists, so request 3, given at construction, already has to wait.
    setFirstUseManifestoVisible(true);
    auto* card = show(new HelpTopicCard(options(3)));
    frame();
    EXPECT_EQ(taken, 0);
    setFirstUseManifestoVisible(false);
    settle();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(card->tooltip()->controller()->isOpen());

    setFirstUseManifestoVisible(true);
    card->setReplayRequest(4);
    frame();
    // Request 4 is waiting when its card is destroyed. Closing the manifesto still records it,
    // taking `taken` from 1 to 2, but there is no tip left to open, so `shown` stays at 1.
    window.reset();
    setFirstUseManifestoVisible(false);
    settle();
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(shown, 1);
}

TEST_F(HelpTipTest, ManifestoWaitFinishesAtOnceWhenHidden) {
    auto outcome = async_testing::observe(waitForFirstUseManifestoClosed());
    // Checked without draining anything: with the manifesto hidden the wait must be over
    // immediately.
    EXPECT_TRUE(outcome->done);
    setFirstUseManifestoVisible(true);
    auto pending = async_testing::observe(waitForFirstUseManifestoClosed());
    settle();
    EXPECT_FALSE(pending->done);
    setFirstUseManifestoVisible(false);
    settle();
    EXPECT_TRUE(pending->done);
}

class RoleSwitchTest : public SharedViewsTest {
protected:
    // Hover is simulated by sending the event straight to the widget, so the real pointer plays no
    // part. sendEvent() delivers before it returns, which allows the event to live on the stack.
    void enter(QWidget* target) {
        QEnterEvent event({5, 5}, {5, 5}, {5, 5});
        QCoreApplication::sendEvent(target, &event);
    }
    void leave(QWidget* target) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(target, &event);
    }
    void press(QWidget* target, QEvent::Type type) {
        // Qt reports the buttons still held after the event, so a press carries the left button
        // and its release carries none.
        QMouseEvent event(type, {5, 5}, {5, 5}, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    std::vector<bool> changes;
};

TEST_F(RoleSwitchTest, SizesAndTooltipText) {
    auto* view = show(new RoleViewSwitch(true, [&](bool v) { changes.push_back(v); }));
    EXPECT_EQ(view->control()->size(), QSize(60, 35));
    EXPECT_EQ(view->tooltip()->text(), QStringLiteral("切换到读者端，以读者视角体验题谱效果。"));
    QTest::mouseClick(view->control(), Qt::LeftButton);
    // The switch starts as true, so a click asks for false.
    EXPECT_EQ(changes, std::vector<bool>{false});
    // The press's long-press wait ends without showing anything.
    advance(1s);
    EXPECT_FALSE(view->state().tooltipShown);
}

TEST_F(RoleSwitchTest, HoverShowsAfterHalfASecondOnlyInTheAuthorsView) {
    auto* view = show(new RoleViewSwitch(true, {}));
    enter(view->control());
    advance(499ms);
    EXPECT_FALSE(view->state().tooltipShown);
    // 499 ms plus 1 ms reaches the 500 ms delay exactly.
    advance(1ms);
    EXPECT_TRUE(view->state().tooltipShown);
    EXPECT_TRUE(view->tooltip()->controller()->isOpen());
    leave(view->control());
    EXPECT_FALSE(view->state().tooltipShown);

    enter(view->control());
    advance(300ms);
    // Leaving after 300 ms has to cancel the delay: by the later check 800 ms have passed since
    // entering, well beyond 500.
    leave(view->control());
    advance(500ms);
    EXPECT_FALSE(view->state().tooltipShown);

    auto* reader = show(new RoleViewSwitch(false, {}));
    enter(reader->control());
    advance(600ms);
    EXPECT_FALSE(reader->state().tooltipShown);
    // Even a direct request to the controller must not show the tip in the reader's view.
    reader->tooltip()->controller()->show();
    EXPECT_FALSE(reader->state().tooltipShown);
    // Switching to the author's view while hovering starts the delayed show.
    reader->setValue(true);
    advance(500ms);
    EXPECT_TRUE(reader->state().tooltipShown);
    // Going back to the reader's view hides the tip at once, although the pointer has not left.
    reader->setValue(false);
    EXPECT_FALSE(reader->state().tooltipShown);
}

TEST_F(RoleSwitchTest, LongPressShowsAtOnceAndHidesAfterItsRelease) {
    auto* view = show(new RoleViewSwitch(true, [&](bool v) { changes.push_back(v); }));
    enter(view->control());
    press(view->control(), QEvent::MouseButtonPress);
    advance(500ms);
    EXPECT_TRUE(view->state().tooltipShown);
    press(view->control(), QEvent::MouseButtonRelease);
    // A press long enough to show the tip must not also flip the switch when it is released.
    EXPECT_TRUE(changes.empty());
    // The tip stays for 1500 ms after the release, checked as 1499 plus 1. No leave event is sent,
    // so it is the release that ends it.
    advance(1499ms);
    EXPECT_TRUE(view->state().tooltipShown);
    advance(1ms);
    EXPECT_FALSE(view->state().tooltipShown);

    auto* reader = show(new RoleViewSwitch(false, {}));
    press(reader->control(), QEvent::MouseButtonPress);
    advance(600ms);
    EXPECT_FALSE(reader->state().tooltipShown);
}

TEST_F(RoleSwitchTest, TimersOfAGoneSwitchDoNothing) {
    auto* view = show(new RoleViewSwitch(true, {}));
    enter(view->control());
    window.reset();
    // Two seconds is past both the 500 ms delay and the 1500 ms hide, so a timer that outlived the
    // switch would have fired by now.
    advance(2s);
    EXPECT_TRUE(reports.empty());
}

TEST_F(HelpTipTest, RowMenuRunsEnabledActionsAndHidesItself) {
    // Without actions the widget takes up no space and creates no trigger.
    auto* empty = show(new SeatGrantRowMenu(QStringLiteral("g1"), {}));
    EXPECT_EQ(empty->size(), QSize(0, 0));
    EXPECT_EQ(empty->trigger(), nullptr);

    std::vector<QString> ran;
    auto* menu = show(new SeatGrantRowMenu(QStringLiteral("g2"),
                                           {{QStringLiteral("充值能量"), [&] { ran.push_back(QStringLiteral("充值能量")); }},
                                            {QStringLiteral("取消访问"), {}},
                                            {QStringLiteral("查看详情"), [&] { ran.push_back(QStringLiteral("查看详情")); }}}));
    EXPECT_EQ(menu->objectName(), QStringLiteral("seat-grant-row-menu-g2"));
    // The menu does not exist until the trigger is first clicked.
    EXPECT_EQ(menu->menu(), nullptr);
    QTest::mouseClick(menu->trigger(), Qt::LeftButton);
    ASSERT_NE(menu->menu(), nullptr);
    EXPECT_TRUE(menu->menu()->controller()->isOpen());
    const auto entries = menu->menu()->entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_FALSE(entries[1]->isEnabled());
    // click() does nothing on a disabled button, so the list of actions that ran stays empty.
    static_cast<QAbstractButton*>(entries[1])->click();
    EXPECT_TRUE(ran.empty());
    static_cast<QAbstractButton*>(entries[2])->click();
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("查看详情")});
    // Choosing an entry runs its action and also closes the menu.
    EXPECT_FALSE(menu->menu()->controller()->isOpen());
}

}  // namespace
}  // namespace app::shared_views
