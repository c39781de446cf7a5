// The accordion's open set, the swipe row's completion share and spring
// back, and pull-to-refresh's one refresh at a time.
#include "ui_test.h"

#include "platform/async/completion.h"
#include "platform/ui/accordion.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/swipe_row.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ui_testing {
namespace {

class GestureContainersTest : public UiTest {};

TEST_F(GestureContainersTest, AnAccordionOpensAndClosesEachSectionByItsHeader) {
    auto* accordion = new platform::ui::Accordion;
    accordion->addSection(QStringLiteral("用户"), new platform::ui::Label(QStringLiteral("a")));
    accordion->addSection(QStringLiteral("作者"), new platform::ui::Label(QStringLiteral("b")));
    window->setChild(accordion);
    showWindow();
    // Sections start closed.
    EXPECT_TRUE(accordion->openSections().empty());
    EXPECT_FALSE(accordion->section(0)->body()->isVisible());
    QTest::mouseClick(accordion->section(1)->header(), Qt::LeftButton);
    QTest::mouseClick(accordion->section(0)->header(), Qt::LeftButton);
    // Opening section 0 leaves section 1 open, so sections don't exclude one another. The result
    // is a set, so the order of the clicks doesn't show in it.
    EXPECT_EQ(accordion->openSections(), (std::set<int>{0, 1}));
    EXPECT_TRUE(accordion->section(0)->body()->isVisible());
    QTest::mouseClick(accordion->section(1)->header(), Qt::LeftButton);
    EXPECT_EQ(accordion->openSections(), (std::set<int>{0}));
    EXPECT_FALSE(accordion->section(1)->body()->isVisible());
}

TEST_F(GestureContainersTest, ASwipePastFortyPercentCompletesAndEverySwipeSpringsBack) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    auto* content = new platform::ui::Label(QStringLiteral("row"));
    auto* row = new platform::ui::SwipeRow(content, new QWidget);
    // At a width of 400 the share of 40 % is 160 px, which the drags of 150 and 170 px below
    // enclose from both sides.
    row->setFixedSize(400, 60);
    column->addWidget(row);
    window->setChild(holder);
    showWindow();
    QSignalSpy swiped(row, &platform::ui::SwipeRow::swiped);
    // Points of the row (which stays), given to the content as it slides.
    const auto at = [&](int x) { return content->mapFrom(row, QPoint(x, 30)); };
    const auto drag = [&](int distance) {
        QTest::mousePress(content, Qt::LeftButton, {}, at(380));
        // Moving in two steps gives the row a move to recognise the drag by before the one that
        // sets the final distance.
        QTest::mouseMove(content, at(380 - distance / 2));
        QTest::mouseMove(content, at(380 - distance));
        QTest::mouseRelease(content, Qt::LeftButton, {}, at(380 - distance));
    };
    drag(150);  // 37.5 %
    EXPECT_EQ(swiped.count(), 0);
    // The spring back is animated, so the offset is read only after it has had time to end.
    advance(300ms);
    EXPECT_EQ(row->offset(), 0);
    drag(170);  // 42.5 %
    EXPECT_EQ(swiped.count(), 1);
    advance(300ms);
    EXPECT_EQ(row->offset(), 0);

    row->setSwipeable(false);
    // 300 px is 75 %, far past the share, so only the switch can have stopped it. The offset is 0
    // without any time passing.
    drag(300);
    EXPECT_EQ(swiped.count(), 1);
    EXPECT_EQ(row->offset(), 0);
}

TEST_F(GestureContainersTest, PullToRefreshRunsOneRefreshAtATimeAndClosesWhenItEnds) {
    int runs = 0;
    // Stands for a slow refresh: the task counts its start and then waits here until the test
    // completes it, so the time in which further requests are dropped is under the test's control.
    auto done = std::make_shared<platform::async::Completion>();
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(new platform::ui::Label(QStringLiteral("list")));
    auto* pull = new platform::ui::PullToRefresh(area, [&]() -> QCoro::Task<> {
        ++runs;
        co_await done->wait();
    });
    window->setChild(pull);
    showWindow();
    // The shortcuts are sent to the scroll area, which holds the focus as it would for a user.
    area->setFocus();
    QTest::keyClick(area, Qt::Key_F5);
    EXPECT_TRUE(pull->isRefreshing());
    QTest::keyClick(area, Qt::Key_R, Qt::ControlModifier);
    // Scrolling on past the top asks too; all while one runs are dropped.
    QWheelEvent wheel(QPointF(10, 10), area->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(0, 0), QPoint(0, 300),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area->viewport(), &wheel);
    // F5, Ctrl+R and the wheel have all asked by now, and only the first started a run.
    EXPECT_EQ(runs, 1);
    done->complete();
    // No time needs to pass, but the waiting task has to get its turn to resume and finish.
    advance(0ms);
    EXPECT_FALSE(pull->isRefreshing());
    QCoreApplication::sendEvent(area->viewport(), &wheel);
    // The same wheel event now starts a run, so the earlier one was dropped because of the running
    // refresh and not because it went unrecognised.
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace ui_testing
