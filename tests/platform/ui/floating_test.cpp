/*
 * Drives tooltips, popovers, select popups, menus and two kinds of toast through synthetic mouse
 * events and explicit steps of time. The fixture puts an overlay host with two buttons at fixed
 * places into the window, and the popup tests anchor to one of them. The toast tests put a host of
 * their own into the window and leave the fixture's buttons alone. Steps of time come in pairs
 * where a delay matters, one just short of the limit and one reaching it, so changing a duration
 * in the widgets breaks the matching test.
 */
#include "platform/ui/button.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/text_field.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/popover.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "platform/ui/text_toast_host.h"
#include "platform/ui/toaster.h"
#include "platform/ui/tooltip.h"

#include "ui_test.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QTest>

namespace ui_testing {
namespace {

using namespace platform::ui;

// A page in an overlay host with one button in its middle and another in
// its corner.
class UiFloating : public UiTest {
protected:
    // The base SetUp comes first because window is used below. The page has no layout, so the
    // buttons keep these rectangles: target covers x 350 to 449 and y 280 to 315, and the position
    // checks count from those edges.
    void SetUp() override {
        UiTest::SetUp();
        host = new OverlayHost;
        auto* page = new QWidget;
        target = new Button("目标", ButtonVariant::outline, page);
        target->setGeometry(350, 280, 100, 36);
        elsewhere = new Button("别处", ButtonVariant::outline, page);
        elsewhere->setGeometry(10, 10, 80, 36);
        host->setChild(page);
        window->setChild(host);
        showWindow();
    }

    // Sends the event straight to the widget instead of moving the real cursor, so the result
    // doesn't depend on where the pointer is. sendEvent delivers before it returns, so a hover
    // delay starts counting here.
    void enter(QWidget* widget) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(widget, &event);
    }
    void leave(QWidget* widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }

    OverlayHost* host;
    Button* target;
    Button* elsewhere;
};

TEST_F(UiFloating, ATooltipShowsAfterTheMouseRestsAndHidesWhenItLeaves) {
    Tooltip tooltip(target, "查看说明");
    enter(target);
    // The steps of 499 ms and 1 ms pin the hover delay at 500 ms: still hidden just before,
    // visible on reaching it.
    advance(499ms);
    EXPECT_FALSE(tooltip.isVisible());
    advance(1ms);
    ASSERT_TRUE(tooltip.isVisible());
    EXPECT_EQ(tooltip.bubble()->parentWidget(), host);
    // Above the target, centred on it.
    EXPECT_LE(tooltip.bubble()->geometry().bottom(), target->geometry().top() - 6);
    // The bubble's geometry is relative to the host and the target's to the page, so the
    // comparison needs the page to start at the host's origin. The tolerance of 1 covers the
    // rounding of QRect::center() when one width is odd and the other even.
    EXPECT_NEAR(tooltip.bubble()->geometry().center().x(), target->geometry().center().x(), 1);
    leave(target);
    EXPECT_FALSE(tooltip.isVisible());

    // Leaving before the delay shows nothing.
    enter(target);
    // 300 ms is short of the delay, and the full second after leaving runs past the moment the
    // bubble would have appeared, so a timer left running would show here.
    advance(300ms);
    leave(target);
    advance(1s);
    EXPECT_FALSE(tooltip.isVisible());

    tooltip.setPlacement(TooltipPlacement::below);
    tooltip.controller()->show();
    // QRect::bottom() is the last row inside, 280 + 36 - 1 = 315, so the bubble has to start at
    // 321 or lower.
    EXPECT_GE(tooltip.bubble()->geometry().top(), target->geometry().bottom() + 6);
}

TEST_F(UiFloating, ALongPressShowsTheTooltipAndItHidesLaterAfterRelease) {
    Tooltip tooltip(target, "提示");
    // With hover off, only the press can have opened the bubble.
    tooltip.setHoverEnabled(false);
    QTest::mousePress(target, Qt::LeftButton);
    advance(500ms);
    EXPECT_TRUE(tooltip.isVisible());
    QTest::mouseRelease(target, Qt::LeftButton);
    // The time to hide counts from the release, not from the press: 1499 ms later the bubble is
    // still there, and at 1500 ms it is gone.
    advance(1499ms);
    EXPECT_TRUE(tooltip.isVisible());
    advance(1ms);
    EXPECT_FALSE(tooltip.isVisible());
}

// A bubble shown from code (a help tip's replay) with the mouse elsewhere
// never sees its target's Leave: a press anywhere else hides it, a press on
// its own target is the target's to handle.
TEST_F(UiFloating, ATooltipShownFromCodeHidesOnAPressElsewhere) {
    Tooltip tooltip(target, "点击可再次打开帮助");
    tooltip.setLongPressEnabled(false);
    tooltip.controller()->show();
    ASSERT_TRUE(tooltip.isVisible());
    // Outlasts the 1.5 s after which a long-pressed bubble hides, so a bubble opened from code has
    // no such limit.
    advance(5s);
    EXPECT_TRUE(tooltip.isVisible());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(tooltip.isVisible());
    // Shown again and hidden again: the program-wide watch comes back with it.
    tooltip.controller()->show();
    ASSERT_TRUE(tooltip.isVisible());
    // This point lies outside both buttons and the press goes to the host itself, so hiding
    // doesn't depend on another control being hit.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_FALSE(tooltip.isVisible());
}

TEST_F(UiFloating, TheControllerCanHandOverTheDecisionToTheView) {
    Tooltip tooltip(target, "切换到读者端");
    tooltip.setHoverEnabled(false);
    tooltip.setLongPressEnabled(false);
    bool allowShow = false;
    std::vector<bool> requests;
    // With a handler set, show() and hide() only ask, and the bubble changes when the handler
    // calls setOpen(). setOpen() doesn't come back to the handler, or requests would hold more
    // than the three entries checked at the end.
    tooltip.controller()->setRequestHandler([&](bool show) {
        requests.push_back(show);
        if (!show || allowShow) tooltip.controller()->setOpen(show);
    });
    enter(target);
    advance(1s);
    EXPECT_TRUE(requests.empty());  // both triggers are off
    tooltip.controller()->show();
    EXPECT_FALSE(tooltip.isVisible());
    allowShow = true;
    tooltip.controller()->show();
    EXPECT_TRUE(tooltip.isVisible());
    tooltip.controller()->hide();
    EXPECT_FALSE(tooltip.isVisible());
    // In order: the show that was refused, the show that was allowed, and the hide. A refused
    // request is still reported.
    EXPECT_EQ(requests, (std::vector<bool>{true, true, false}));
}

TEST_F(UiFloating, APopoverOpensBelowItsAnchorAndAPressOutsideClosesIt) {
    auto* content = new QLabel("内容");
    Popover popover(target, content);
    popover.controller()->toggle();
    advance(200ms);
    ASSERT_TRUE(popover.isShown());
    // bottom() is 315, the + 1 steps to the first row below the button and the 4 is the gap, so
    // the panel starts at 320.
    EXPECT_EQ(popover.panel()->geometry().top(), target->geometry().bottom() + 1 + 4);
    EXPECT_EQ(popover.panel()->geometry().left(), target->geometry().left());

    QTest::mouseClick(content, Qt::LeftButton);  // inside: stays
    EXPECT_TRUE(popover.controller()->isOpen());
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(popover.controller()->isOpen());
    // The controller's state flips on the press, while isShown() stays true until the fade has
    // run. Code that needs the panel gone has to wait for the second.
    EXPECT_TRUE(popover.isShown());  // fading out
    advance(200ms);
    EXPECT_FALSE(popover.isShown());
}

// Eleven options of wrapping labels exceed the popup's limit: the popup is
// as tall as the limit, and the first option sits at the top of its list.
TEST_F(UiFloating, ASelectPopupOverItsLimitIsAsTallAsTheLimitWithTheFirstOptionAtTheTop) {
    auto* select = new Select(target->parentWidget());
    select->setGeometry(100, 520, 600, 36);
    std::vector<Select::Option> options;
    for (int i = 1; i <= 11; ++i) options.push_back({i, QString::number(i)});
    // The callback builds the widget for one option.
    select->setOptions(std::move(options), [](const Select::Option& option) { return new Label(option.text); });
    select->setPopupMaxHeight(300);
    select->show();
    select->open();
    advance(200ms);
    ASSERT_EQ(select->rows().size(), 11);
    // The panel is the row's ancestor lying in the overlay layer.
    QWidget* panel = select->rows().front();
    while (panel && panel->parentWidget() != overlayLayerFor(select)) panel = panel->parentWidget();
    // The walk up from the first row ends in null if no ancestor lies directly in the overlay
    // layer, so this has to hold before panel is used.
    ASSERT_NE(panel, nullptr);
    // 308 in all: the capped list of 300 plus a margin of 4 above and 4 below.
    EXPECT_EQ(panel->height(), 300 + 8) << "the panel's margins around the capped list";
    const QWidget* first = select->rows().front();
    // A list that opened scrolled down would put the first row above 8, and one that centred its
    // rows would put it below.
    EXPECT_EQ(first->mapTo(panel, QPoint(0, 0)).y(), 4 + 4) << "the panel's and the list's top margins only";
}

TEST_F(UiFloating, AMenuRunsTheChosenActionAfterStartingToHide) {
    std::vector<QString> ran;
    // Starts as true so that the false expected at the end can only come from the action having
    // run.
    bool openWhenRun = true;
    // The first action captures menu while menu is still being constructed. That works because the
    // reference is used only when the entry is clicked.
    PopoverMenu menu(target, {
                                 {"充值能量", {}, [&] {
                                      ran.push_back("charge");
                                      openWhenRun = menu.controller()->isOpen();
                                  }},
                                 {"取消访问", {}, {}},
                             });
    menu.setObjectName("seat-grant-row-menu-7");
    menu.controller()->show();
    advance(200ms);
    ASSERT_EQ(menu.entries().size(), 2);
    // An entry without an action is disabled, and the click on it runs nothing.
    EXPECT_FALSE(menu.entries()[1]->isEnabled());
    QTest::mouseClick(menu.entries()[1], Qt::LeftButton);
    EXPECT_TRUE(ran.empty());
    QTest::mouseClick(menu.entries()[0], Qt::LeftButton);
    EXPECT_EQ(ran, std::vector<QString>{"charge"});
    EXPECT_FALSE(openWhenRun);
}

TEST_F(UiFloating, ToastsStackAtTheTopCentreAndCloseAfterTheirDuration) {
    auto* toaster = new Toaster;
    auto* page = new QLabel("page");
    toaster->setChild(page);
    // Takes the place of the host from SetUp, so host, target and elsewhere must not be used from
    // here on.
    window->setChild(toaster);
    showWindow();
    EXPECT_EQ(Toaster::of(page), toaster);

    toaster->show({.title = "已保存"});
    toaster->show({.title = "第二条", .duration = 10s});
    ASSERT_EQ(toaster->toasts().size(), 2u);
    ToastView* first = toaster->toasts()[0];
    ToastView* second = toaster->toasts()[1];
    EXPECT_LT(first->geometry().bottom(), second->geometry().top());  // the newest at the bottom
    EXPECT_EQ(first->geometry().top(), 16);
    EXPECT_LE(std::abs(first->geometry().center().x() - toaster->rect().center().x()), 1);
    // The first toast named no duration, so this default is what the next step waits for. The
    // second asked for 10 s and outlives it.
    EXPECT_EQ(Toast{}.duration, 3s);
    advance(3s);
    EXPECT_EQ(toaster->toasts().size(), 1u);
    advance(300ms);
    EXPECT_EQ(toaster->toasts().front()->toast().title, "第二条");

    // One toast is left, so three more would make four. The limit of three drops "第二条" and leaves
    // "0", "1", "2".
    for (int i = 0; i < 3; ++i) toaster->show({.title = QString::number(i)});
    EXPECT_EQ(toaster->toasts().size(), 3u);  // the oldest gave way
    // Adding "x" pushes out "0" and leaves "1", "2", "x". Dismissing "x" by its id makes "2" the
    // last again, without any time passing.
    const int id = toaster->show({.title = "x"});
    toaster->dismiss(id);
    EXPECT_EQ(toaster->toasts().back()->toast().title, "2");
}

// A toast about a page sits at the top centre of its content, below its
// header, keeps clear of the focused control and stays inside the window
// however small it gets.
TEST_F(UiFloating, AToastAboutAPageSitsBelowItsHeaderClearOfTheFocusedControl) {
    auto* toaster = new Toaster;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new PageHeader(QStringLiteral("忘记密码"));
    column->addWidget(header);
    auto* field = new TextField;
    column->addWidget(field);
    // The stretch keeps the field directly under the header, just where the toast goes, so
    // focusing the field forces the toast to move.
    column->addStretch(1);
    toaster->setChild(page);
    window->setChild(toaster);
    showWindow();
    // Keyboard focus takes effect only in an active window, and the toast's place below depends on
    // the focus.
    window->activateWindow();

    toaster->show({.title = QStringLiteral("请输入手机号"), .anchor = page});
    ToastView* toast = toaster->toasts().back();
    EXPECT_GE(toast->geometry().top(), header->geometry().bottom());
    EXPECT_FALSE(toast->geometry().intersects(header->geometry()));

    field->lineEdit()->setFocus();
    QCoreApplication::processEvents();
    // The field is mapped into the toaster's coordinates, the ones the toast's geometry is
    // compared in.
    const QRect control(field->mapTo(toaster, QPoint(0, 0)), field->size());
    EXPECT_FALSE(toast->geometry().intersects(control));
    EXPECT_GT(toast->geometry().top(), control.bottom());

    // Only containment is checked while the window shrinks. At the smallest size there may be no
    // room to stay clear of the control as well.
    for (const QSize size : {QSize(800, 600), QSize(320, 240), QSize(200, 150)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(toaster->rect().contains(toast->geometry())) << size.width();
    }
}

TEST_F(UiFloating, ATextToastShowsCentredAndFadesOverAQuarterSecond) {
    auto* toastHost = new TextToastHost;
    toastHost->setChild(new QLabel("page"));
    window->setChild(toastHost);
    showWindow();

    toastHost->showText("已复制");
    EXPECT_TRUE(toastHost->isShowing());
    EXPECT_EQ(toastHost->pill()->geometry().center(), toastHost->rect().center());
    toastHost->showText("已复制链接", 1s);  // replaces the shown one
    EXPECT_EQ(toastHost->currentText(), "已复制链接");
    // 250 ms of fading in plus the 1 s asked for. The text then counts as no longer showing,
    // though the pill needs another 250 ms to fade out.
    advance(250ms + 1s);
    EXPECT_FALSE(toastHost->isShowing());
    EXPECT_TRUE(toastHost->pill()->isVisible());  // fading out
    advance(250ms);
    EXPECT_FALSE(toastHost->pill()->isVisible());
}

// A short sentence stays on one line; only a text wider than the pill's
// limit wraps, and the pill stays inside the host.
TEST_F(UiFloating, ATextToastWrapsOnlyWhatIsWiderThanItsLimit) {
    auto* toastHost = new TextToastHost;
    toastHost->setChild(new QLabel("page"));
    window->setChild(toastHost);
    // Much wider than the pill's limit of 420, so it is the limit and not the host that makes a
    // text wrap.
    window->resize(900, 600);
    showWindow();

    toastHost->showText(QStringLiteral("支付成功，积分 +1000"));
    auto* label = toastHost->pill()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    const int lineHeight = label->fontMetrics().height();
    EXPECT_LT(label->height(), 2 * lineHeight) << "wrapped at " << label->width() << " px";
    // Being one line high isn't enough, since a label that is too narrow would cut its text.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));

    // Eighty characters pass 420 px as soon as one is wider than 5.25 px. The label found above is
    // measured again, so the pill has to keep the same label from one text to the next.
    toastHost->showText(QString(80, QChar(u'长')));
    EXPECT_GE(label->height(), 2 * lineHeight);
    EXPECT_LE(toastHost->pill()->width(), 420);
    EXPECT_TRUE(toastHost->rect().contains(toastHost->pill()->geometry()));
}

}  // namespace
}  // namespace ui_testing
