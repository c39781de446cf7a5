/*
 * Shows real widgets in a themed window and checks how they look and take the focus. The fixture
 * installs the kit style and the dark theme first; a test then builds its widget tree, hands it to
 * the window and shows it. From there it reads palettes, style geometry or focus state, or grabs
 * the window and counts pixels that match a theme colour exactly. Some tests switch the theme
 * afterwards, so widgets that already exist must pick up the new colours.
 */
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/icons.h"
#include "platform/ui/kit_style.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch.h"

#include "ui_test.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui_testing {
namespace {

using namespace platform::ui;

class UiKitStyle : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        installKitStyle();
        window->setTheme(dark);
    }
    // Initialised when the fixture is constructed, which GoogleTest does before calling SetUp, so
    // SetUp can already hand it to the window.
    const Theme dark = themePreset(AccentPreset::blue, Brightness::dark);
};

// What the window shows where `widget` lies (a widget's own grab fills its
// background first, even where it draws none).
QImage drawnAt(QWidget* window, QWidget* widget, int inset = 0) {
    // grab() takes a rectangle in the window's coordinates, hence the mapping. The inset comes off
    // all four sides: a 100 x 50 widget with an inset of 12 yields its inner 76 x 26.
    const QRect area(widget->mapTo(window, QPoint()), widget->size());
    return window->grab(area.adjusted(inset, inset, -inset, -inset)).toImage();
}

// Counts exact matches only: a pixel blended by antialiasing is not counted. QColor::rgb() reports
// alpha as opaque, so transparency plays no part in the comparison.
int count(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).rgb() == color.rgb();
    }
    return n;
}

TEST_F(UiKitStyle, ScrollBarsAreThinHaveNoArrowsAndShowTheirHandleOnHover) {
    EXPECT_TRUE(qobject_cast<KitStyle*>(QApplication::style()));
    auto* area = new ScrollArea;
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    area->setWidget(tall);
    window->setChild(area);
    showWindow();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), 10);
    // QScrollBar::initStyleOption() is protected, so the option is filled by hand. The range, page
    // step and position are what the style needs to place the handle.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->value();
    option.rect = bar->rect();
    const QStyle* style = bar->style();
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The bar is at its minimum and no arrow button takes room above, so the handle starts at the
    // very first pixel.
    EXPECT_EQ(handle.top(), 0);
    EXPECT_GE(handle.height(), 32);

    // The offscreen pointer may rest over the window.
    area->setAttribute(Qt::WA_UnderMouse, false);
    bar->setAttribute(Qt::WA_UnderMouse, false);
    // At rest the bar draws nothing: the dark page shows through, no grey groove.
    const QRect barArea(bar->mapTo(window.get(), QPoint()), bar->size());
    const QImage rest = window->grab(barArea).toImage();
    // The expected total comes from the image, not from barArea, because a grab is measured in
    // device pixels.
    EXPECT_EQ(count(rest, dark.colors.background), rest.width() * rest.height());
    // Only the area is marked as hovered, not the bar: the handle has to appear once the pointer
    // is anywhere over the scrolled content. grab() renders at once, so no event needs to run
    // first.
    area->setAttribute(Qt::WA_UnderMouse);
    const QImage hover = window->grab(barArea).toImage();
    EXPECT_LT(count(hover, dark.colors.background), hover.width() * hover.height());
    area->setAttribute(Qt::WA_UnderMouse, false);
}

// A scroll area in a card: the card's colour shows through the viewport and
// the scrolled widget, which a plain QScrollArea fills with the page colour.
TEST_F(UiKitStyle, AScrollAreaDrawsNoBackgroundOfItsOwn) {
    auto* card = new Card;
    card->setPadding({});
    auto* area = new ScrollArea;
    area->setWidget(new QWidget);
    card->setContent(area);
    window->setChild(card);
    showWindow();
    const QImage drawn = drawnAt(window.get(), area, 12);  // inside the card's rounded border
    EXPECT_EQ(count(drawn, dark.colors.card), drawn.width() * drawn.height());
    // Qt's own scroll area fills what it scrolls with the page's colour.
    auto* plain = new QScrollArea;
    plain->setFrameShape(QFrame::NoFrame);
    // With the viewport's own fill off, the colour counted below comes from the scrolled widget,
    // for which QScrollArea::setWidget() turns the background fill on.
    plain->viewport()->setAutoFillBackground(false);
    plain->setWidget(new QWidget);
    // Without this the empty widget would not stretch over the viewport, and the majority check
    // below would have little filled area to count.
    plain->setWidgetResizable(true);
    card->setContent(plain);
    // Lets the pending layout run, so that the new content has its final size before its rectangle
    // is read.
    QCoreApplication::processEvents();
    const QImage filled = drawnAt(window.get(), plain, 4);
    EXPECT_GT(count(filled, dark.colors.background), filled.width() * filled.height() / 2);
}

TEST_F(UiKitStyle, CalendarsTakeTheThemeWithoutRedWeekendsAndWithIconArrows) {
    // On a card, as in the birth-date dialog: the card shows between the days.
    auto* card = new Card;
    card->setPadding({});
    auto* calendar = new QCalendarWidget;
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    card->setContent(calendar);
    window->setChild(card);
    window->resize(420, 320);
    showWindow();
    EXPECT_FALSE(calendar->weekdayTextFormat(Qt::Saturday).foreground().color() == QColor(Qt::red));
    // NoBrush means the format carries no text colour of its own, so Sunday falls back to the
    // palette like any weekday.
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Sunday).foreground().style(), Qt::NoBrush);
    EXPECT_TRUE(calendar->font().families().contains("Noto Sans CJK SC"));
    // An object name internal to QCalendarWidget; the assertion stops the test here if the lookup
    // fails, before the pointer is used.
    auto* previous = calendar->findChild<QToolButton*>("qt_calendar_prevmonth");
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(previous->icon().isNull());
    const QImage drawn = drawnAt(window.get(), calendar);
    int reddish = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // A range rather than one exact red, to catch softened text edges too: (180, 60, 60)
            // counts, (200, 100, 100) does not.
            reddish += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    }
    EXPECT_EQ(reddish, 0);
    // No light patch of Qt's own look, nor the page's colour on the card.
    const QColor light = themePreset(AccentPreset::blue, Brightness::light).colors.background;
    EXPECT_EQ(count(drawn, light), 0);
    // Margins leave room for text and icons. In a 400 x 300 image the card colour must fill more
    // than 60,000 pixels, while the page colour must stay below 6,000.
    EXPECT_GT(count(drawn, dark.colors.card), drawn.width() * drawn.height() / 2);
    EXPECT_LT(count(drawn, dark.colors.background), drawn.width() * drawn.height() / 20);

    // A change of theme reaches it as well.
    const Theme violet = themePreset(AccentPreset::violet, Brightness::light);
    window->setTheme(violet);
    const QImage again = drawnAt(window.get(), calendar);
    EXPECT_EQ(calendar->palette().color(QPalette::Text), violet.colors.foreground);
    EXPECT_GT(count(again, violet.colors.card), again.width() * again.height() / 2);
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->palette().color(QPalette::ButtonText), violet.colors.foreground);  // not white on white
}

TEST_F(UiKitStyle, PopupsAndMessageBoxesTakeTheThemeOfTheirOwner) {
    auto* combo = new QComboBox;
    combo->addItems({"小学", "初中", "高中"});
    window->setChild(combo);
    showWindow();
    combo->showPopup();
    QCoreApplication::processEvents();
    // The list sits in a top-level window of its own, so the theme has to be carried over to it;
    // the assertion below confirms that it is separate.
    QWidget* popup = combo->view()->window();
    ASSERT_NE(popup, window.get());
    EXPECT_EQ(popup->palette().color(QPalette::Window), dark.colors.background);
    EXPECT_EQ(combo->view()->palette().color(QPalette::Text), dark.colors.foreground);
    combo->hidePopup();

    // Owned by the combo box, which ties it to the window's theme. Being on the stack, it is
    // destroyed at the end of the test body, before the fixture's window.
    QMenu menu(combo);
    menu.addAction("复制");
    // The menu is never shown, and Qt normally polishes a widget on its first show, so this is
    // forced here.
    menu.ensurePolished();
    EXPECT_EQ(menu.palette().color(QPalette::Window), dark.colors.background);
    const Theme light = themePreset(AccentPreset::green, Brightness::light);
    window->setTheme(light);
    EXPECT_EQ(menu.palette().color(QPalette::Window), light.colors.background);

    // Has no parent to take a theme from, so the application's theme is expected instead of the
    // window's.
    QMessageBox box(QMessageBox::Critical, "题谱", "未配置服务器地址");
    box.ensurePolished();
    EXPECT_EQ(box.palette().color(QPalette::Window), applicationTheme().colors.background);
}

// Tab, Backtab and shortcuts show the ring; a mouse press never does.
TEST_F(UiKitStyle, FocusRingsShowForKeyboardFocusOnlyAndLieOutsideTheControl) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* primary = new Button("登录");
    auto* outline = new Button("注册", ButtonVariant::outline);
    auto* ghost = new Button("取消", ButtonVariant::ghost);
    auto* link = new Button("忘记密码", ButtonVariant::link);
    auto* box = new Checkbox("记住密码");
    auto* toggle = new Switch;
    auto* tile = new ListTile("设置");
    tile->setClickable(true);
    const std::vector<QWidget*> controls = {primary, outline, ghost, link, box, toggle, tile};
    for (QWidget* control : controls) column->addWidget(control);
    // A box without margins around the button: the ring lies in a widget
    // with room for it rather than being cut off at the box's edges.
    auto* tight = new QWidget;
    auto* tightColumn = new QVBoxLayout(tight);
    tightColumn->setContentsMargins(0, 0, 0, 0);
    delete column->replaceWidget(primary, tight);  // the item it gives back is the caller's
    tightColumn->addWidget(primary);
    window->setChild(page);
    showWindow();
    window->activateWindow();

    for (QWidget* control : controls) {
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(focusRingShown(control)) << control->metaObject()->className();
        // setFocus() does nothing on a widget that already has the focus, so without this the new
        // reason would never arrive.
        control->clearFocus();
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(focusRingShown(control)) << control->metaObject()->className();
    }
    tile->clearFocus();
    EXPECT_FALSE(focusRingShown(tile));
    primary->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(focusRingShown(primary));
    // The button keeps the focus it already has, so no focus event comes with the press: the press
    // itself must hide the ring.
    QTest::mousePress(primary, Qt::LeftButton);
    EXPECT_FALSE(focusRingShown(primary));
    QTest::mouseRelease(primary, Qt::LeftButton);
    primary->clearFocus();
    primary->setFocus(Qt::ShortcutFocusReason);
    ASSERT_TRUE(focusRingShown(primary));

    // The ring is the accent at 2 px just outside the button's box.
    const QImage drawn = page->grab().toImage();
    const QPoint origin = primary->mapTo(page, QPoint(0, 0));
    // Offsets from the button's left edge: -3 and -4 lie on the ring, -1 in the gap between ring
    // and button, and -6 beyond the ring.
    const QPoint left = origin + QPoint(-3, primary->height() / 2);
    EXPECT_EQ(drawn.pixelColor(left).rgb(), dark.colors.ring.rgb());
    EXPECT_EQ(drawn.pixelColor(left + QPoint(-1, 0)).rgb(), dark.colors.ring.rgb());
    EXPECT_NE(drawn.pixelColor(left + QPoint(-3, 0)).rgb(), dark.colors.ring.rgb());
    EXPECT_NE(drawn.pixelColor(origin + QPoint(-1, primary->height() / 2)).rgb(), dark.colors.ring.rgb());
    EXPECT_EQ(drawn.pixelColor(origin + QPoint(primary->width() / 2, -3)).rgb(), dark.colors.ring.rgb());
}

TEST_F(UiKitStyle, TheSliderTakesKeysAndTheWheelAsAQtSlider) {
    auto* slider = new Slider;
    slider->setRange(0, 10);
    slider->setValue(5);
    window->setChild(slider);
    showWindow();
    window->activateWindow();
    // Created after setValue(5), so the count below covers just the three inputs: Page Up, End and
    // the wheel.
    QSignalSpy changes(slider, &Slider::valueChanged);
    slider->clearFocus();  // the window's activation gave it focus already
    slider->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusRingShown(slider));
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(slider->value(), 6);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    const QPointF centre(slider->width() / 2.0, slider->height() / 2.0);
    // An angle delta of -120 is one notch towards the user. The value is at its maximum by now, so
    // the notch has room to lower it.
    QWheelEvent down(centre, slider->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &down);
    EXPECT_LT(slider->value(), 10);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().at(0).toDouble(), slider->value());
    // The qualified call reads the integer range of the Qt base class, which differs from the 0 to
    // 10 set through the slider's own setRange().
    EXPECT_EQ(slider->QAbstractSlider::maximum(), 10'000);  // what accessibility reads
}

}  // namespace
}  // namespace ui_testing
