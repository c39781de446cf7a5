/*
 * Checks themes as plain values, as the QPalette made from them, and as what widgets measure and
 * draw below a ThemeScope. The plain tests need no window; the UiThemeScope ones use the window
 * and virtual clock of UiTest, so an animation waits for advance(). Most of those follow one
 * pattern: set a theme on a scope, show the window, change the theme or carry a widget elsewhere,
 * then compare colours and sizes with the theme's own. The last test leaves themes aside and draws
 * icons by ligature name.
 */
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme.h"

#include "ui_test.h"

#include <QFontDatabase>
#include <QSet>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace ui_testing {
namespace {

using namespace platform::ui;

// Undoes the sRGB curve on each channel and weights the results, which add up to 1, so black gives
// 0 and white 1. The curve matters: a mid grey of 0.5 comes out near 0.21, not 0.5. Alpha is not
// looked at, so a translucent colour counts as opaque.
double luminance(const QColor& color) {
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The result runs from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0 + 0.05).
// Taking max and min makes the order of the arguments irrelevant, and the 0.05 keeps black from
// dividing by zero.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(UiThemePresets, EveryPresetIsReadableInBothBrightnesses) {
    for (const AccentPreset preset : kAccentPresets) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            const Theme theme = themePreset(preset, brightness);
            const ThemeColors& c = theme.colors;
            // Goes with each expectation in the loop, since a bare ratio would not tell which
            // combination failed.
            const std::string what = accentPresetName(preset).toStdString() +
                                     (brightness == Brightness::dark ? " dark" : " light");
            EXPECT_EQ(theme.brightness, brightness) << what;
            EXPECT_EQ(luminance(c.background) < 0.2, brightness == Brightness::dark) << what;
            // Text on each fill it is meant for.
            EXPECT_GE(contrast(c.foreground, c.background), 7.0) << what;
            EXPECT_GE(contrast(c.cardForeground, c.card), 7.0) << what;
            // The limits differ by role. Against a white background, 7.0 lets text have a
            // luminance of at most 0.10 (1.05 / 7 - 0.05), while 4.0 admits up to about 0.21, so
            // muted text may be paler but not faint.
            EXPECT_GE(contrast(c.mutedForeground, c.background), 4.0) << what;
            EXPECT_GE(contrast(c.primaryForeground, c.primary), 3.0) << what;
            EXPECT_GE(contrast(c.primaryContainerForeground, c.primaryContainer), 4.5) << what;
            EXPECT_GE(contrast(c.secondaryForeground, c.secondary), 4.5) << what;
            EXPECT_GE(contrast(c.destructiveForeground, c.destructive), 3.0) << what;
            EXPECT_TRUE(theme.fontFamilies.contains("Noto Sans CJK SC")) << what;
        }
    }
    // The accent is what tells the presets apart.
    QSet<QRgb> primaries;
    // Equal colours collapse in the set, so two presets sharing a light primary leave fewer than
    // six entries. A seventh preset with its own primary changes the count too and needs the
    // number below updated.
    for (const AccentPreset preset : kAccentPresets) primaries.insert(themePreset(preset, Brightness::light).colors.primary.rgb());
    EXPECT_EQ(primaries.size(), 6);
    EXPECT_EQ(accentPresetName(AccentPreset::violet), "violet");
}

// Extensions are looked up by their type alone, with no key. This one has no equality operator, so
// comparing two themes cannot rest on comparing these colours.
struct SeriesColors {
    std::vector<QColor> colors;
};

TEST(UiTheme, CarriesTypedExtensionsAndMixesColours) {
    const Theme base = themePreset(AccentPreset::green, Brightness::dark);
    EXPECT_EQ(base.extension<SeriesColors>(), nullptr);
    const Theme extended = base.withExtension(SeriesColors{{Qt::red, Qt::blue}});
    ASSERT_NE(extended.extension<SeriesColors>(), nullptr);
    EXPECT_EQ(extended.extension<SeriesColors>()->colors.size(), 2u);
    EXPECT_EQ(base.extension<SeriesColors>(), nullptr);  // the original is untouched
    // The two differ in nothing but the extension, so equality takes extensions into account; the
    // endpoint checks below lean on that.
    EXPECT_FALSE(base == extended);

    const Theme light = themePreset(AccentPreset::green, Brightness::light);
    // Only the second theme carries the extension, and the halfway mix must still have it; code
    // reading it during an animation would otherwise get a null pointer.
    const Theme half = lerpTheme(light, extended, 0.5);
    EXPECT_EQ(half.colors.background, lerpColor(light.colors.background, extended.colors.background, 0.5));
    EXPECT_NE(half.extension<SeriesColors>(), nullptr);
    // The ends must be exact, not nearly equal: at 0 no extension may have come in from the other
    // theme, and at 1 it must be there.
    EXPECT_EQ(lerpTheme(light, extended, 0), light);
    EXPECT_EQ(lerpTheme(light, extended, 1), extended);
}

TEST(UiTheme, PaletteOfQtWidgetsFollowsTheRoles) {
    const Theme theme = themePreset(AccentPreset::rose, Brightness::dark);
    const QPalette palette = paletteFor(theme);
    EXPECT_EQ(palette.color(QPalette::Window), theme.colors.background);
    EXPECT_EQ(palette.color(QPalette::Text), theme.colors.foreground);
    EXPECT_EQ(palette.color(QPalette::PlaceholderText), theme.colors.mutedForeground);
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), theme.colors.mutedForeground);
    // Windows without focus and disabled controls keep the theme's surfaces
    // instead of falling back to the style's grey.
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light, QPalette::Mid}) {
        EXPECT_EQ(palette.color(QPalette::Inactive, role), palette.color(QPalette::Active, role)) << role;
        EXPECT_EQ(palette.color(QPalette::Disabled, role), palette.color(QPalette::Active, role)) << role;
    }
    // Text behaves differently from the surfaces: losing focus leaves it unchanged, but disabling
    // mutes it.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Text), theme.colors.foreground);
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), theme.colors.mutedForeground);
}

TEST(UiTheme, ThePaletteLeadsBackToItsThemeWhateverTextColourAWidgetSets) {
    const Theme dark = themePreset(AccentPreset::green, Brightness::dark);
    const Theme rose = themePreset(AccentPreset::rose, Brightness::dark);
    // Both handles stay in locals to the end of the test, because the lookup finds live themes.
    // The comparisons use the pointers, so an equal copy of the theme would not pass.
    const auto held = registerTheme(dark);
    const auto other = registerTheme(rose);
    QPalette palette = paletteFor(dark);
    EXPECT_EQ(themeForPalette(palette).get(), held.get());
    palette.setColor(QPalette::WindowText, Qt::red);  // as a label sets its own colour
    palette.setColor(QPalette::Text, Qt::red);
    EXPECT_EQ(themeForPalette(palette).get(), held.get());
    EXPECT_EQ(themeForPalette(paletteFor(rose)).get(), other.get());
    // A palette no live theme made gives the application's theme.
    EXPECT_EQ(*themeForPalette(QPalette(Qt::darkCyan)), applicationTheme());
}

using UiThemeScope = UiTest;

TEST_F(UiThemeScope, WidgetsFindTheNearestScopeAndFollowAnAnimatedChange) {
    auto* inner = new ThemeScope(themePreset(AccentPreset::violet, Brightness::dark));
    window->setChild(inner);
    auto* label = new Label("题谱", TextRole::bodyMedium, ColorRole::primary);
    inner->setChild(label);
    showWindow();
    EXPECT_EQ(themeOf(label), inner->theme());
    EXPECT_EQ(label->palette().color(label->foregroundRole()), inner->theme().colors.primary);
    // Has no parent and so no scope above it; it gets the blue light fallback, not the violet of
    // the scope.
    QWidget outside;
    EXPECT_EQ(themeOf(&outside).colors.primary, themePreset(AccentPreset::blue, Brightness::light).colors.primary);

    const Theme from = inner->theme();
    const Theme to = themePreset(AccentPreset::orange, Brightness::light);
    int changes = 0;
    QObject::connect(inner, &ThemeScope::themeChanged, [&] { ++changes; });
    inner->setTheme(to, 200ms, Curve::linear);
    EXPECT_EQ(inner->theme(), from);  // nothing moves before the clock does
    EXPECT_EQ(inner->targetTheme(), to);

    // With a linear curve the mix is elapsed time over duration, and 96 / 200 gives the 0.48
    // below. 96 is exactly six steps; a time between two steps would still show the colour of the
    // earlier one.
    advance(96ms);  // the animation steps every 16 ms
    const QColor halfway = lerpColor(from.colors.primary, to.colors.primary, 0.48);
    EXPECT_EQ(inner->theme().colors.primary, halfway);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), halfway);
    // Brings the total to 200 ms, which is not a multiple of 16 (12 steps make 192), so the target
    // must be reached at the end of the duration and not one step later.
    advance(104ms);
    EXPECT_EQ(inner->theme(), to);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), to.colors.primary);
    EXPECT_GE(changes, 2);

    const int before = changes;
    inner->setTheme(to, 200ms);  // the same theme again: nothing to do
    // Waits longer than the duration, so that a needless animation would have time to raise the
    // count.
    advance(300ms);
    EXPECT_EQ(changes, before);

    // A jump without a duration lands at once.
    inner->setTheme(from);
    EXPECT_EQ(inner->theme(), from);
}

// A step built apart and measured (which polishes its labels) before a plain
// container carries it below a scope: Qt hands the scope's palette to the
// moved container and everything in it.
TEST_F(UiThemeScope, WidgetsMeasuredApartTakeTheThemeOfTheScopeTheyAreShownIn) {
    // Three themes are in play: the light fallback while the step is apart, dark blue in the
    // window and light violet in the inner scope. Their differing colours reveal a theme left over
    // from the previous place.
    const Theme dark = themePreset(AccentPreset::blue, Brightness::dark);
    const Theme violet = themePreset(AccentPreset::violet, Brightness::light);
    window->setTheme(dark);
    auto* hosts = new QWidget;
    auto* darkHost = new QWidget;
    new QVBoxLayout(darkHost);
    auto* violetScope = new ThemeScope(violet);
    auto* violetHost = new QWidget;
    new QVBoxLayout(violetHost);
    violetScope->setChild(violetHost);
    auto* row = new QVBoxLayout(hosts);
    row->addWidget(darkHost);
    row->addWidget(violetScope);
    window->setChild(hosts);
    showWindow();

    auto* step = new QWidget;
    auto* layout = new QVBoxLayout(step);
    auto* label = new Label("设置短信密码", TextRole::label);
    auto* muted = new Label("至少 8 个字符", TextRole::small, ColorRole::mutedForeground);
    auto* field = new TextField;
    field->setText("13900000009");
    field->lineEdit()->setReadOnly(true);
    layout->addWidget(label);
    layout->addWidget(muted);
    layout->addWidget(field);
    auto* divider = new Divider;
    layout->addWidget(divider);
    (void)step->sizeHint();
    step->ensurePolished();
    // Guards the starting point: if the label already had the dark colour, the checks after the
    // move would prove nothing.
    ASSERT_NE(label->effectiveColor(), dark.colors.foreground);  // the fallback's, while apart

    darkHost->layout()->addWidget(step);
    step->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->effectiveColor(), dark.colors.foreground);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), dark.colors.foreground);
    EXPECT_EQ(muted->effectiveColor(), dark.colors.mutedForeground);
    EXPECT_EQ(field->lineEdit()->palette().color(QPalette::Text), dark.colors.foreground);
    // Reads a drawn pixel and not the palette, so it covers painting as well.
    EXPECT_EQ(pixelAt(divider, QPoint(4, 0)), dark.colors.border);

    // Carried on to a scope of another theme, they follow again.
    violetHost->layout()->addWidget(step);
    step->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->effectiveColor(), violet.colors.foreground);
    EXPECT_EQ(field->lineEdit()->palette().color(QPalette::Text), violet.colors.foreground);
}

// What broke under the old delivery: a view built apart takes its sizes from
// the fallback theme and is then carried, already measured, below a dark
// scope whose text is larger. It must be measured again in the new font and
// drawn with no light pixel, before any event loop pass.
TEST_F(UiThemeScope, AViewMeasuredApartIsRemeasuredAndDrawnDarkBelowADarkScope) {
    Theme dark = themePreset(AccentPreset::blue, Brightness::dark);
    dark.text.label = dark.text.label.withSize(20);
    window->setTheme(dark);
    auto* host = new QWidget;
    new QVBoxLayout(host);
    window->setChild(host);
    showWindow();

    auto* step = new QWidget;
    auto* layout = new QVBoxLayout(step);
    auto* button = new Button("获取验证码", ButtonVariant::outline);
    auto* title = new Label("手机号登录", TextRole::label);
    layout->addWidget(title);
    layout->addWidget(button);
    const QSize apart = button->sizeHint();
    const int titleApart = title->sizeHint().height();
    // Sizing and grabbing the step while it is apart forces a layout and a drawing with the
    // fallback theme, so that cached measures or colours have their chance to go stale.
    step->resize(step->sizeHint());
    (void)step->grab();

    host->layout()->addWidget(step);
    EXPECT_EQ(themeOf(button), dark);
    EXPECT_GT(button->sizeHint().width(), apart.width());
    EXPECT_GT(title->sizeHint().height(), titleApart);
    EXPECT_EQ(title->font().pixelSize(), 20);
    EXPECT_EQ(title->palette().color(title->foregroundRole()), dark.colors.foreground);
    // Qt's own widgets below it take the theme's font and colours too.
    auto* plain = new QLabel("纯文本");
    // Joins after the move, so it takes its look from its new parent and not from a change of
    // theme.
    layout->addWidget(plain);
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), dark.colors.foreground);
    EXPECT_TRUE(plain->font().families().contains("Noto Sans CJK SC"));

    step->resize(step->sizeHint());
    const QImage drawn = step->grab().toImage();
    const QColor light = themePreset(AccentPreset::blue, Brightness::light).colors.background;
    int lightPixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        // Each exact match adds 1. Blended edge pixels do not count, so this looks for areas
        // filled with the light background.
        for (int x = 0; x < drawn.width(); ++x) lightPixels += drawn.pixelColor(x, y).rgb() == light.rgb();
    }
    EXPECT_EQ(lightPixels, 0);
}

TEST_F(UiThemeScope, AnAnimatedChangeMovesThePaletteAndStopsAtTheTarget) {
    const Theme from = themePreset(AccentPreset::blue, Brightness::dark);
    const Theme to = themePreset(AccentPreset::blue, Brightness::light);
    window->setTheme(from);
    auto* button = new Button("确定");
    window->setChild(button);
    showWindow();
    window->setTheme(to, 200ms, Curve::linear);
    advance(96ms);
    const QColor halfway = lerpColor(from.colors.background, to.colors.background, 0.48);
    EXPECT_EQ(window->palette().color(QPalette::Window), halfway);
    // The button is given no theme of its own; the mixed colour reaches it from the window.
    EXPECT_EQ(button->palette().color(QPalette::Window), halfway);
    EXPECT_EQ(themeOf(button).colors.primary, lerpColor(from.colors.primary, to.colors.primary, 0.48));
    advance(104ms);
    EXPECT_EQ(themeOf(button), to);
    EXPECT_EQ(button->palette().color(QPalette::Window), to.colors.background);
}

// A theme that changes only what the palette does not carry (sizes here)
// still reaches the widgets below.
TEST_F(UiThemeScope, AThemeOfOtherSizesOnlyReachesTheWidgetsToo) {
    Theme theme = themePreset(AccentPreset::blue, Brightness::light);
    window->setTheme(theme);
    auto* button = new Button("确定");
    window->setChild(button);
    showWindow();
    const int before = button->sizeHint().height();
    // Leaves the colours alone, so a notice that depended on a changed colour would miss this
    // theme.
    theme.metrics.controlHeight += 12;
    window->setTheme(theme);
    EXPECT_EQ(themeOf(button).metrics.controlHeight, theme.metrics.controlHeight);
    EXPECT_EQ(button->sizeHint().height(), before + 12);
}

TEST(UiIcons, LigatureNamesDrawOneGlyphOfTheIconFont) {
    ASSERT_TRUE(iconFontAvailable()) << "install fonts-material-design-icons-iconfont";
    for (const QString& name : {QString("help_outline"), QString("close"), QString("screen_rotation")}) {
        QTextLayout layout(name, iconFont(24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        // Without the ligature the name would be set letter by letter: help_outline would give 12
        // glyphs instead of 1. The sum covers the case of a text split into several runs.
        for (const QGlyphRun& run : layout.glyphRuns()) glyphs += static_cast<int>(run.glyphIndexes().size());
        EXPECT_EQ(glyphs, 1) << name.toStdString();
    }
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined contents; without the fill, stray pixels could be counted as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIcon(painter, QRectF(0, 0, 32, 32), "close", Qt::red, 24);
    painter.end();
    int inked = 0;
    for (int y = 0; y < 32; ++y) {
        // Counts pixels more than half opaque, which leaves out faint smoothed edges. Of the 1024
        // pixels, 21 to 399 may be inked.
        for (int x = 0; x < 32; ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    }
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, 400);  // a cross, not a box of text
}

}  // namespace
}  // namespace ui_testing
