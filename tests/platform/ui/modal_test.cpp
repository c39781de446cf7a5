#include "platform/core/failure.h"
#include "platform/ui/animated_size_box.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/scroll_area.h"

#include "ui_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

namespace ui_testing {
namespace {

using namespace platform::ui;

class UiModal : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        host = new OverlayHost;
        page = new QLabel("page");
        host->setChild(page);
        window->setChild(host);
        showWindow();
    }

    // A dialog with one action that closes it with `value`.
    ModalBuilder dialog(QVariant value, QPointer<Dialog>* built = nullptr) {
        return [value, built] {
            auto* d = new Dialog("提示", "出错了");
            d->addCloseAction("知道了", ButtonVariant::primary, value);
            if (built) *built = d;
            return d;
        };
    }

    // Lets the opening or closing transition run out.
    void settle() { advance(400ms); }

    OverlayHost* host;
    QLabel* page;
};

TEST_F(UiModal, ADialogIsAwaitedUntilItsActionClosesIt) {
    QPointer<Dialog> built;
    const auto result = observe(showDialog(page, dialog(42, &built)));
    settle();
    ASSERT_TRUE(built);
    EXPECT_FALSE(result->done);
    EXPECT_EQ(host->modalCount(), 1);
    const QRect box = host->topModal()->contentGeometry();
    EXPECT_EQ(box.center(), host->rect().center());  // centred
    EXPECT_LE(box.width(), 512);

    QTest::mouseClick(built->actions().front(), Qt::LeftButton);
    EXPECT_EQ(host->modalCount(), 1);  // still fading out
    settle();
    ASSERT_TRUE(result->done);
    EXPECT_EQ(result->value->toInt(), 42);
    EXPECT_EQ(host->modalCount(), 0);
    EXPECT_FALSE(built);
}

TEST_F(UiModal, TheBarrierClosesOnlyADismissibleDialogAndEscapeClosesIt) {
    const auto dismissible = observe(showDialog(page, dialog(1)));
    settle();
    QTest::mouseClick(host->topModal(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_TRUE(dismissible->done);
    EXPECT_FALSE(dismissible->value->isValid());  // closed without a value

    const auto fixed = observe(showDialog(page, dialog(2), false));
    settle();
    ModalRoute* route = host->topModal();
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
    // A press inside the content never counts as the barrier.
    QTest::mouseClick(route, Qt::LeftButton, {}, route->contentGeometry().center());
    settle();
    EXPECT_FALSE(fixed->done);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(fixed->done);
}

// As on any desktop: a confirmation opens with its main choice focused, so
// Enter confirms it; Tab moves to the other choice, where Enter presses
// that one; a field that comes first keeps the keyboard.
TEST_F(UiModal, EnterConfirmsTheMainChoiceAndPressesTheFocusedButton) {
    const auto confirm = [](QPointer<QLineEdit>* field = nullptr) -> ModalBuilder {
        return [field] {
            auto* d = new Dialog("确认删除?", "删除后不可恢复");
            if (field) {
                *field = new QLineEdit;
                d->setBody(*field);
            }
            d->addCloseAction("取消", ButtonVariant::outline, false);
            d->addCloseAction("确定", ButtonVariant::primary, true);
            return d;
        };
    };
    for (const bool tabFirst : {false, true}) {
        const auto result = observe(showDialog(page, confirm()));
        settle();
        auto* focused = qobject_cast<Button*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(), QStringLiteral("确定"));
        if (tabFirst) QTest::keyClick(focused, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        ASSERT_TRUE(result->done);
        EXPECT_EQ(result->value->toBool(), !tabFirst);
    }
    // A main choice the caller made and added is marked all the same.
    const auto ownButtons = observe(showDialog(page, [] {
        auto* d = new Dialog("恢复?", "会覆盖当前改动");
        auto* cancel = new Button("取消", ButtonVariant::outline);
        QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { closeModalOf(d, false); });
        d->addAction(cancel);
        auto* restore = new Button("恢复");
        QObject::connect(restore, &QAbstractButton::clicked, d, [d] { closeModalOf(d, true); });
        d->addAction(restore);
        return d;
    }));
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(ownButtons->done);
    EXPECT_TRUE(ownButtons->value->toBool());
    QPointer<QLineEdit> field;
    const auto withField = observe(showDialog(page, confirm(&field)));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(withField->done);
}

// As on any desktop, a modal holds the keyboard: Tab and Backtab go round
// its own controls only, never to the page behind it, and Escape closes it
// wherever inside it the keyboard is, also when the controls came after it
// opened.
TEST_F(UiModal, TheKeyboardStaysInsideAnOpenSheetAndEscapeClosesIt) {
    auto* behind = new Button("后面");
    behind->setParent(page);
    behind->show();
    behind->setFocus();
    QPointer<QWidget> content;
    const auto result = observe(showSheet(
        page, SheetSide::left,
        [&content] {
            content = new QWidget;
            new QVBoxLayout(content);
            return content.data();
        },
        300));
    settle();
    ASSERT_TRUE(content);
    ModalRoute* route = host->topModal();
    const auto inside = [&] {
        for (auto* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == route) return true;
        return false;
    };
    EXPECT_TRUE(inside());
    // The sheet's controls come later, as a page fills once its data is in.
    auto* first = new Button("一");
    auto* second = new Button("二");
    content->layout()->addWidget(first);
    content->layout()->addWidget(second);
    QApplication::processEvents();
    for (const auto key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(inside()) << "after key " << key;
    }
    // A focused control that goes away, or the page behind reaching for
    // the keyboard, leaves it inside the sheet.
    delete QApplication::focusWidget();
    QApplication::processEvents();
    EXPECT_TRUE(inside());
    behind->setFocus();
    EXPECT_TRUE(inside());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(result->done);
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

TEST_F(UiModal, TheSecondHalfOfTheDoubleClickThatOpenedADialogLeavesItOpen) {
    // A double click on a button that opens a dialog: the second press
    // reaches the barrier as a double-click event.
    auto* button = new Button("执行");
    button->setParent(page);
    button->move(0, 0);
    button->show();
    std::shared_ptr<async_testing::Outcome<QVariant>> opened;
    QObject::connect(button, &QAbstractButton::clicked, [&] { opened = observe(showDialog(page, dialog(1))); });
    const QPoint at = button->geometry().center();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(opened);
    ModalRoute* route = host->topModal();
    ASSERT_NE(route, nullptr);
    ASSERT_FALSE(route->contentGeometry().contains(at));
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), route->mapToGlobal(QPointF(at)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(route, &second);
    QTest::mouseRelease(route, Qt::LeftButton, {}, at);
    settle();
    EXPECT_FALSE(opened->done);
    EXPECT_EQ(host->modalCount(), 1);
    // A later press on the barrier still closes it.
    QTest::mouseClick(host->topModal(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(opened->done);
}

TEST_F(UiModal, NestedDialogsStackAndCloseInTurn) {
    const auto outer = observe(showDialog(page, dialog("outer")));
    settle();
    ModalRoute* first = host->topModal();
    const auto inner = observe(showDialog(first->content(), dialog("inner")));
    settle();
    EXPECT_EQ(host->modalCount(), 2);
    ModalRoute* second = host->topModal();
    EXPECT_NE(first, second);

    EXPECT_TRUE(host->maybePop());
    settle();
    EXPECT_TRUE(inner->done);
    EXPECT_FALSE(outer->done);
    EXPECT_EQ(host->topModal(), first);
    EXPECT_TRUE(closeModalOf(first->content(), "done"));
    settle();
    EXPECT_EQ(outer->value->toString(), "done");
    EXPECT_FALSE(host->maybePop());
    EXPECT_FALSE(closeModalOf(page));
}

TEST_F(UiModal, ARouteThatRefusesEscapeIsNotPopped) {
    ModalOptions options;
    options.escapeCloses = false;
    options.barrierDismissible = false;
    const auto result = observe(showModal(page, dialog(1), options));
    settle();
    EXPECT_FALSE(host->maybePop());
    QTest::keyClick(host->topModal(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(result->done);
    host->topModal()->close(7);
    settle();
    EXPECT_EQ(result->value->toInt(), 7);
}

TEST_F(UiModal, OpeningFailuresReachTheCallerAndLeaveNothingOpen) {
    const auto throwing = observe(showDialog(page, []() -> QWidget* { throw platform::StateError("builder"); }));
    advance(0ms);
    ASSERT_TRUE(throwing->done);
    EXPECT_TRUE(throwing->errorText().contains("builder"));
    EXPECT_EQ(host->modalCount(), 0);

    QWidget elsewhere;
    const auto hostless = observe(showDialog(&elsewhere, dialog(1)));
    advance(0ms);
    ASSERT_TRUE(hostless->done);
    EXPECT_TRUE(hostless->errorText().contains("No overlay host"));
}

TEST_F(UiModal, DestroyingTheHostEndsOpenDialogsCleanly) {
    QPointer<Dialog> built;
    const auto result = observe(showDialog(page, dialog(1, &built)));
    const auto nested = observe(showDialog(page, dialog(2)));
    settle();
    window->setChild(nullptr);  // the whole shell goes, dialogs open
    advance(0ms);
    EXPECT_TRUE(result->done);
    EXPECT_TRUE(nested->done);
    EXPECT_FALSE(result->value->isValid());
    EXPECT_FALSE(built);
}

TEST_F(UiModal, SheetsSlideInFromTheirSide) {
    struct Case {
        SheetSide side;
        QRect shown;
    };
    const std::vector<Case> cases = {
        {SheetSide::left, QRect(0, 0, 300, 600)},
        {SheetSide::right, QRect(500, 0, 300, 600)},
        {SheetSide::bottom, QRect(0, 300, 800, 300)},
        {SheetSide::top, QRect(0, 0, 800, 300)},
    };
    for (const auto& c : cases) {
        const auto result = observe(showSheet(page, c.side, [] { return new QLabel("sheet"); }, 300));
        ModalRoute* route = host->topModal();
        EXPECT_FALSE(route->contentGeometry().intersects(host->rect()));  // still outside at the start
        settle();
        EXPECT_EQ(route->contentGeometry(), c.shown);
        route->close();
        settle();
        EXPECT_TRUE(result->done);
    }
}

// A sheet sized by its content's hint was placed as if shorter than the
// content's minimum height, so a bottom sheet hung below the window.
TEST_F(UiModal, ASheetSizedByItsContentIsNeverShorterThanTheContentsMinimum) {
    for (const auto side : {SheetSide::bottom, SheetSide::top}) {
        const auto result = observe(showSheet(page, side, [] {
            // A column whose layout gives the height for a width, as a form does.
            auto* sheet = new QWidget;
            auto* label = new QLabel("sheet", sheet);
            label->setWordWrap(true);
            (new QVBoxLayout(sheet))->addWidget(label);
            sheet->setMinimumHeight(360);
            return sheet;
        }));
        settle();
        const auto shown = host->topModal()->contentGeometry();
        EXPECT_EQ(shown.height(), 360);
        EXPECT_TRUE(host->rect().contains(shown)) << "placed partly outside the window";
        host->topModal()->close();
        settle();
        EXPECT_TRUE(result->done);
    }
}

// A dialog around an animated size box opens at its content's size, then
// follows a growing or shrinking content over the duration (from wherever
// it is when the content changes again) and ends exactly at its size.
TEST_F(UiModal, ADialogAroundAnAnimatedSizeBoxFollowsItsContentOverTheDuration) {
    QPointer<QWidget> filler;
    QPointer<AnimatedSizeBox> box;
    const auto result = observe(showDialog(page, [&] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        filler = new QWidget;
        filler->setFixedSize(300, 100);
        column->addWidget(filler);
        box = new AnimatedSizeBox(content, 200ms);
        auto* dialog = new Dialog("引入");
        dialog->setBody(box);
        return dialog;
    }));
    settle();
    ASSERT_TRUE(box);
    const auto dialogHeight = [&] { return host->topModal()->contentGeometry().height(); };
    EXPECT_EQ(box->height(), 100) << "the first size is taken at once";
    const int closed = dialogHeight();

    filler->setFixedHeight(300);
    advance(0ms);
    EXPECT_TRUE(box->isAnimating());
    EXPECT_EQ(box->targetSize().height(), 300);
    EXPECT_LT(dialogHeight(), closed + 50);
    advance(100ms);
    const int halfway = box->height();
    EXPECT_GT(halfway, 120);
    EXPECT_LT(halfway, 280);
    EXPECT_EQ(dialogHeight(), closed + halfway - 100) << "the dialog follows the box";
    // The view is laid out at its new size straight away.
    EXPECT_EQ(box->view()->height(), 300);

    // Shrinking again midway starts from where it is, not from either end.
    filler->setFixedHeight(50);
    advance(16ms);
    const int turned = box->height();
    EXPECT_GE(turned, halfway);
    EXPECT_LT(turned, 300);
    advance(100ms);
    EXPECT_LT(box->height(), turned);
    EXPECT_GT(box->height(), 50);
    advance(300ms);
    EXPECT_FALSE(box->isAnimating());
    EXPECT_EQ(box->height(), 50);
    EXPECT_EQ(dialogHeight(), closed - 50);
}

// A body set while the dialog is shown (its content has loaded) was laid out
// squeezed into the old card until a posted request grew the card, so a
// scroll area in it showed its bar even though its content fits.
TEST_F(UiModal, ABodySetWhileShownIsFittedAtOnceWithoutAScrollBar) {
    QPointer<Dialog> built;
    const auto result = observe(showDialog(page, dialog(1, &built)));
    settle();
    ASSERT_TRUE(built);
    built->setBody(new QLabel("正在加载"));
    settle();
    const int before = built->height();

    auto* scroll = new ScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto* line = new QLabel(QStringLiteral("第 %1 行").arg(i + 1));
        line->setFixedHeight(30);
        column->addWidget(line);
    }
    scroll->setWidget(content);
    built->setBody(scroll);
    // Checked before any posted event runs: nothing may show squeezed.
    EXPECT_GT(built->height(), before);
    EXPECT_GE(scroll->viewport()->height(), content->height());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(host->topModal()->contentGeometry().center(), host->rect().center());
    settle();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GE(scroll->viewport()->height(), 5 * 30);
    host->topModal()->close();
    settle();
    EXPECT_TRUE(result->done);
}

}  // namespace
}  // namespace ui_testing
