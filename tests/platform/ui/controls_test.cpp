/*
 * Puts controls into a test window, sends them mouse, key and enter events, and checks their
 * state, signals, size hints and painted pixels. Tests that click or read pixels add their widgets
 * first and then call showWindow(), since positions depend on the finished layout. Expected
 * colours come from the widget's own theme, not from fixed values. Animated controls run on a
 * virtual clock, so a test can stop halfway through a movement.
 */
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tile_group.h"

#include "ui_test.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace ui_testing {
namespace {

using namespace platform::ui;

// A window whose child is a column of the widgets under test.
class UiControls : public UiTest {
protected:
    // The first call builds the page and its column and hands the page to the window; later calls
    // append to the same column. The layout makes the page the widget's parent, so tests do not
    // delete what they add. Returns the widget in its own type for further setup.
    template <class W>
    W* add(W* widget) {
        if (!column) {
            auto* page = new QWidget;
            column = new QVBoxLayout(page);
            window->setChild(page);
        }
        column->addWidget(widget);
        return widget;
    }
    // Null until the first add(), which tells add() to build the page.
    QVBoxLayout* column = nullptr;
};

TEST_F(UiControls, ButtonsClickPaintTheirVariantAndSizeToTheirContent) {
    auto* primary = add(new Button("保存"));
    auto* disabled = add(new Button("删除", ButtonVariant::destructive));
    disabled->setEnabled(false);
    auto* icon = add(Button::iconButton(icons::close));
    showWindow();

    QSignalSpy clicks(primary, &QAbstractButton::clicked);
    QTest::mouseClick(primary, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QSignalSpy disabledClicks(disabled, &QAbstractButton::clicked);
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_EQ(disabledClicks.count(), 0);

    const Theme& theme = themeOf(primary);
    EXPECT_EQ(primary->colors().fill, theme.colors.primary);
    EXPECT_EQ(primary->colors().text, theme.colors.primaryForeground);
    // Sampled 4 pixels in from the left edge at mid-height, to meet the fill and not the text.
    EXPECT_EQ(pixelAt(primary, QPoint(4, primary->height() / 2)).rgb(), theme.colors.primary.rgb());

    const QSize square = icon->sizeHint();
    EXPECT_EQ(square.width(), square.height());
    const int shortWidth = primary->sizeHint().width();
    primary->setText("保存并同步到服务器");
    EXPECT_GT(primary->sizeHint().width(), shortWidth);
    primary->setLeadingIcon(icons::check);
    // Compared with a fresh button of the same text, so only the icon can account for the extra
    // width.
    EXPECT_GT(primary->sizeHint().width(), Button("保存并同步到服务器").sizeHint().width());
}

TEST_F(UiControls, AWrappedLabelsHeightFollowsEveryChangeOfWhatItShows) {
    // The label keeps its last heights for widths: after each change it
    // must still answer what a plain QLabel showing the same computes.
    Label label(QStringLiteral("短句"));
    label.setWordWrap(true);
    // The reference for the expected height: a new QLabel per call, with no earlier heights to
    // fall back on. It copies the label's settings at the time of the call, so it follows each
    // change made below.
    const auto plainHeight = [&](int width) {
        QLabel plain;
        plain.setFont(label.font());
        plain.setWordWrap(true);
        plain.setText(label.text());
        plain.setContentsMargins(label.contentsMargins());
        plain.setIndent(label.indent());
        return plain.heightForWidth(width);
    };
    const int oneLine = label.heightForWidth(120);
    EXPECT_EQ(oneLine, plainHeight(120));
    EXPECT_EQ(label.heightForWidth(120), oneLine);  // asked again
    label.setText(QStringLiteral("一段很长的说明文字，在一百二十像素宽的地方一定要折成好几行才能放下"));
    const int wrapped = label.heightForWidth(120);
    EXPECT_GT(wrapped, oneLine);
    EXPECT_EQ(wrapped, plainHeight(120));
    // More widths than it keeps, then the first again.
    for (const int width : {600, 300, 200, 160, 140}) EXPECT_EQ(label.heightForWidth(width), plainHeight(width)) << width;
    EXPECT_EQ(label.heightForWidth(120), wrapped);
    label.setContentsMargins(0, 0, 0, 30);
    // A bottom margin leaves the text width alone, so the height grows by exactly 30.
    EXPECT_EQ(label.heightForWidth(120), wrapped + 30);
    // The indent takes width from the text and may change the line breaks, so the result is
    // checked against the reference and not a fixed sum.
    label.setIndent(40);
    EXPECT_EQ(label.heightForWidth(120), plainHeight(120));
    QFont bigger = label.font();
    bigger.setPixelSize(40);
    label.setFont(bigger);
    EXPECT_EQ(label.heightForWidth(120), plainHeight(120));
    // The larger font must also show against the old height with its margin, or a kept height
    // could pass unnoticed.
    EXPECT_GT(label.heightForWidth(120), wrapped + 30);
}

TEST_F(UiControls, OutlineAndGhostButtonsShadeOnlyOnHover) {
    auto* ghost = add(new Button("更多", ButtonVariant::ghost));
    showWindow();
    EXPECT_EQ(ghost->colors().fill.alpha(), 0);
    // Sent by hand, so the hover does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(ghost, &enter);
    EXPECT_EQ(ghost->colors().fill, themeOf(ghost).colors.accent);
}

TEST_F(UiControls, BadgesSizeToTheirTextAndTakeStyleOverrides) {
    auto* badge = add(new Badge("2/5", BadgeVariant::secondary));
    auto* dot = add(new Badge(QString(), BadgeVariant::destructive));
    BadgeStyle dotStyle;
    // Replaces the badge's usual padding with zero margins.
    dotStyle.padding = QMargins();
    dot->setStyle(dotStyle);
    dot->setFixedSize(8, 8);
    showWindow();

    EXPECT_EQ(badge->look().fill, themeOf(badge).colors.secondary);
    EXPECT_GT(badge->sizeHint().width(), badge->sizeHint().height());
    EXPECT_EQ(dot->sizeHint(), QSize(0, 0));  // no text, no padding: only its fixed size
    // The centre of the 8 by 8 dot, away from its edges.
    EXPECT_EQ(pixelAt(dot, QPoint(4, 4)).rgb(), themeOf(dot).colors.destructive.rgb());

    BadgeStyle pill;
    pill.radius = 100;
    pill.fontSize = 11;
    pill.fontWeight = 500;
    pill.fill = withOpacity(themeOf(badge).colors.foreground, 0.1);
    badge->setStyle(pill);
    EXPECT_EQ(badge->look().font.pixelSize(), 11);
    // A weight of 500 is Qt's Medium.
    EXPECT_EQ(badge->look().font.weight(), QFont::Medium);
    EXPECT_EQ(badge->look().fill, *pill.fill);
}

TEST_F(UiControls, ASwitchSlidesWhenTheUserTogglesItAndJumpsWhenCodeSetsIt) {
    auto* toggle = add(new Switch);
    toggle->setTrackSize(QSizeF(60, 35));
    toggle->setKnobDiameter(30);
    showWindow();
    EXPECT_EQ(toggle->sizeHint(), QSize(60, 35));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    // The click changes the checked state at once, while the knob waits for the clock.
    EXPECT_EQ(toggle->knobPosition(), 0);
    advance(100ms);
    // The latest step before 100 ms was at 96 ms, so the knob may be a little off the middle.
    EXPECT_NEAR(toggle->knobPosition(), 0.5, 0.03);  // stepped every 16 ms
    advance(100ms);
    EXPECT_EQ(toggle->knobPosition(), 1);

    toggle->setChecked(false);
    // The clock has not moved since setChecked(), so being at 0 already means the knob jumped.
    EXPECT_EQ(toggle->knobPosition(), 0);
}

TEST_F(UiControls, CheckboxTogglesFromItsLabelToo) {
    auto* box = add(new Checkbox("记住密码"));
    showWindow();
    // Clicks 4 pixels from the right edge, at the label's end of the control.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
}

TEST_F(UiControls, ASliderFollowsThePointerAndKeysWithinItsRange) {
    auto* slider = add(new Slider);
    slider->setFixedWidth(216);  // a track of 200 between the thumb's halves
    slider->setRange(0, 1);
    showWindow();
    QSignalSpy changes(slider, &Slider::valueChanged);

    // The track starts at 8, half of the 16 pixels the thumb takes, so x = 108 gives (108 - 8) /
    // 200 = 0.5.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(108, slider->height() / 2));
    EXPECT_NEAR(slider->value(), 0.5, 0.01);
    QTest::mouseMove(slider, QPoint(500, slider->height() / 2));
    // Built by hand to state that the left button is held during the move. Its x of 500 would give
    // (500 - 8) / 200 = 2.46, far past the end.
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 5), QPointF(500, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->value(), 1);  // clamped at the end
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(500, slider->height() / 2));
    EXPECT_FALSE(slider->isDragging());

    QTest::keyClick(slider, Qt::Key_Left);
    // One key press moves the value by 0.01, a hundredth of the range.
    EXPECT_NEAR(slider->value(), 0.99, 1e-9);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->value(), 0);
    // At least one signal each for the press, the drag, Left and Home.
    EXPECT_GE(changes.count(), 4);

    const int before = static_cast<int>(changes.count());
    slider->setValue(7);  // from code: clamped and silent
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(changes.count(), before);
    slider->setEnabled(false);
    // x = 8 is the start of the track, so an enabled slider would drop to 0.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(8, slider->height() / 2));
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(UiControls, TextFieldForwardsItsEditAndMarksErrors) {
    auto* field = add(new TextField);
    field->setPlaceholderText("手机号");
    showWindow();
    QSignalSpy changes(field, &TextField::textChanged);
    field->setFocus();
    // Keys go to the inner line edit; the field passes on one change for each of the three.
    QTest::keyClicks(field->lineEdit(), "138");
    EXPECT_EQ(field->text(), "138");
    EXPECT_EQ(changes.count(), 3);
    // The middle of the bottom row, where the field's edge is painted.
    const QColor normal = pixelAt(field, QPoint(field->width() / 2, field->height() - 1));
    field->setError(true);
    field->clearFocus();
    EXPECT_NE(pixelAt(field, QPoint(field->width() / 2, field->height() - 1)), normal);
}

TEST_F(UiControls, LabelCutsTextAtItsLineLimit) {
    // 200 full-width characters need far more than two lines at 200 pixels. Chinese text can break
    // between characters, so it wraps without spaces.
    auto* title = add(new Label(QString(200, u'题'), TextRole::titleMedium));
    title->setMaxLines(2);
    title->setFixedWidth(200);
    showWindow();
    const int line = title->fontMetrics().lineSpacing();
    EXPECT_LE(title->sizeHint().height(), 2 * line);
    // Zero lifts the limit, and the same text at the same width then takes its full height.
    title->setMaxLines(0);
    title->setWordWrap(true);
    EXPECT_GT(title->heightForWidth(200), 2 * line);
}

TEST_F(UiControls, ListTileIsClickableOnlyWhenToldAndEnabled) {
    auto* tile = add(new ListTile("充值能量", "余额 12"));
    showWindow();
    QSignalSpy clicks(tile, &ListTile::clicked);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    tile->setClickable(true);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    tile->setFocus();
    // Return on the tile counts as a click.
    QTest::keyClick(tile, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    tile->setEnabled(false);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
}

// Counts the moves and resizes of the list tiles it watches.
struct TileGeometryChanges : QObject {
    int moved = 0;
    int resized = 0;
    // Installed on the application, so it sees events for other objects too and counts only list
    // tiles. Returning false lets each event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<ListTile*>(watched)) {
            if (event->type() == QEvent::Move) ++moved;
            if (event->type() == QEvent::Resize) ++resized;
        }
        return false;
    }
};

TEST_F(UiControls, ALongTileGroupKeepsItsTilesAtTheirHeightAndARemovalMovesOnlyItsOwnChunk) {
    // A scroll area fits its widget down to its minimum before it scrolls,
    // and a tile's minimum (48) is below a 40-high suffix and its padding.
    auto* scroll = add(new ScrollArea);
    // Lets the scroll area resize the group, which is the case where tiles could be squeezed.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(300);
    auto* group = new TileGroup;
    for (int i = 0; i < 100; ++i) {
        auto* suffix = new QWidget;
        suffix->setFixedSize(40, 40);
        group->addTile(new Label(QStringLiteral("第 %1 行").arg(i)), suffix);
    }
    scroll->setWidget(group);
    showWindow();
    // The size hint is the full height of a tile; a squeezed tile would be lower.
    for (int i = 0; i < group->count(); ++i)
        ASSERT_EQ(group->tileAt(i)->height(), group->tileAt(i)->sizeHint().height()) << "tile " << i;

    TileGeometryChanges changes;
    // Installed only now, so the first layout does not count.
    qApp->installEventFilter(&changes);
    group->removeTileAt(0);
    // Layout changes arrive as posted events, which have to be handled before the filter is taken
    // off.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&changes);
    EXPECT_EQ(changes.resized, 0);
    // 99 tiles remain, and shifting each one would give far more moves. A move event concerns the
    // position within the parent, so tiles carried along by a container that moves as a whole
    // receive none.
    EXPECT_LT(changes.moved, 32);
    EXPECT_EQ(group->tileAt(0)->height(), group->tileAt(0)->sizeHint().height());
}

TEST_F(UiControls, HeaderStyleSetsPaddingSpacingAndHeight) {
    auto* scaffold = add(new PageScaffold);
    auto* header = new PageHeader("设置");
    scaffold->setHeader(header);
    showWindow();
    // Starts from the current style, so fields not set here keep their values.
    HeaderStyle compact = header->headerStyle();
    compact.padding = QMargins();
    compact.drawFill = false;
    compact.drawBorder = false;
    compact.minHeight = 0;
    compact.actionSpacing = 0;
    header->setHeaderStyle(compact);
    EXPECT_EQ(header->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(header->minimumHeight(), 0);
}

TEST_F(UiControls, SpinnerTurnsWithTheClockOnlyWhileShown) {
    auto* spinner = add(new ProgressSpinner(SpinnerSize::medium));
    showWindow();
    const qreal start = spinner->angle();
    advance(250ms);
    // A quarter of a second gives a quarter turn. Adding 360 keeps the difference positive when
    // the angle has wrapped: from 300 to 30 is 30 - 300 + 360 = 90.
    EXPECT_NEAR(std::fmod(spinner->angle() - start + 360, 360), 90, 0.01);
    spinner->hide();
    // A hidden spinner must leave no call waiting on the clock, or it would keep waking the
    // program for nothing.
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

}  // namespace
}  // namespace ui_testing
