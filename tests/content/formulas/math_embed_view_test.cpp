// What of the formulas is drawn, with the real renderer: the formula embed
// (sizes, colours, error texts, the placeholder box, tints) painted
// offscreen, the dialog's preview and chips, and inline spans.
#include "content/formulas/math_embed_view.h"
#include "content/formulas/math_formula_preview.h"
#include "content/formulas/rich_inline_spans.h"
#include "formulas/formula_fixtures.h"
#include "platform/math/math_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace content::formulas {
namespace {

using platform::json::Json;
using testing_formulas::parse;
using platform::richtext::Delta;

// Builds embed values, turns them into views, previews, chips or spans, and checks the state these
// report and, for some views, the pixels they paint. The usual path is formula() to inputs() to a
// MathEmbedView, then painted() for an image to probe. Expected formula sizes are mostly taken
// from the renderer's own metrics, so they do not depend on fixed glyph measures. The Chinese
// messages are compared literally and have to change together with the code that produces them.
Json formula(const QString& latex, std::optional<double> size = std::nullopt) {
    return content::format::buildMathCustomEmbedValue(latex, size, std::nullopt, QString("id"));
}

// The foreground and destructive colours differ by 200 in red, far beyond the tolerance of
// paintsNear, so ordinary formula ink cannot pass for an error.
const MathEmbedColors kColors{QColor(20, 20, 20), QColor(220, 30, 30), QColor(30, 90, 230)};

// An editable, tappable view by default; tests then alter single fields. It sets the pixel size of
// the text font but no textFontSize, and the two are distinct: without the latter a formula falls
// back to 18, not to 14.
MathEmbedViewInputs inputs(Json embed, bool editable = true) {
    MathEmbedViewInputs inputs;
    inputs.embedValue = std::move(embed);
    inputs.readOnly = !editable;
    inputs.hasTapCallback = true;
    inputs.colors = kColors;
    inputs.textFont.setPixelSize(14);
    return inputs;
}

// Leaves a margin of one pixel, so pixel (1, 1) of the image is the top left corner of the view.
// The transparent background lets a test read from the alpha whether anything was painted at a
// spot.
QImage painted(const MathEmbedView& view) {
    QImage image(view.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QPointF(1, 1));
    painter.end();
    return image;
}

// Whether some opaque pixel is close to the colour.
bool paintsNear(const QImage& image, const QColor& wanted, int tolerance = 40) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Faint edge pixels are skipped, and each channel has to be within the tolerance by
            // itself: (185, 50, 45) matches (220, 30, 30) with differences of 35, 20 and 15.
            if (c.alpha() > 200 && std::abs(c.red() - wanted.red()) < tolerance &&
                std::abs(c.green() - wanted.green()) < tolerance && std::abs(c.blue() - wanted.blue()) < tolerance)
                return true;
        }
    return false;
}

TEST(MathEmbedViewTest, SizeAndColourComeFromTheFormulaThenTheTextThenTheDefaults) {
    struct Case {
        std::optional<double> formulaSize;
        std::optional<double> textSize;
        double expected;
    };
    // The formula's own size of 30 beats the text's 14; without it the text's 14 counts; with
    // neither, 18.
    for (const auto& c : std::vector<Case>{{30, 14, 30}, {std::nullopt, 14, 14}, {std::nullopt, std::nullopt, 18}}) {
        auto s = inputs(formula("x^2", c.formulaSize));
        s.textFontSize = c.textSize;
        const MathEmbedView view(s);
        EXPECT_EQ(view.content(), MathEmbedView::Content::formula);
        EXPECT_EQ(view.fontSize(), c.expected);
        // Width and baseline must equal the bare metrics at that size, so an ordinary formula gets
        // no extra padding.
        const auto metrics = platform::math::mathRenderer().layout("x^2", platform::math::MathStyle::text).layout()->metrics(c.expected);
        EXPECT_DOUBLE_EQ(view.size().width(), metrics.width);
        EXPECT_DOUBLE_EQ(view.baseline(), metrics.height);
    }
    auto coloured = inputs(formula("x"));
    EXPECT_EQ(MathEmbedView(coloured).color(), kColors.foreground);
    coloured.textColor = QColor(Qt::darkGreen);
    EXPECT_EQ(MathEmbedView(coloured).color(), QColor(Qt::darkGreen));
}

TEST(MathEmbedViewTest, WhatCannotBeShownSaysSoInTheDestructiveColour) {
    // A valid embed of another type has no formula data at all, whereas the broken formula below
    // is recognised and fails only in the renderer, so its message can quote the source.
    const MathEmbedView unknown(inputs(parse(R"({"image": "cos://b/k"})")));
    EXPECT_EQ(unknown.content(), MathEmbedView::Content::unrecognised);
    EXPECT_EQ(unknown.errorText(), "公式渲染错误: 未识别的公式类型");
    EXPECT_FALSE(unknown.data().has_value());

    const MathEmbedView broken(inputs(formula(R"(\frac{1}{)")));
    EXPECT_EQ(broken.content(), MathEmbedView::Content::renderError);
    EXPECT_EQ(broken.errorText(), R"(公式渲染错误: \frac{1}{)");
    EXPECT_GT(broken.size().width(), 0);
    EXPECT_TRUE(paintsNear(painted(broken), kColors.destructive));
}

TEST(MathEmbedViewTest, EditableEmptyPartsSitInATintedBox) {
    // Empty parts reach the view as the spacing command \; and that is what marks the formula as a
    // placeholder.
    const MathEmbedView box(inputs(formula(R"(\frac{\;}{\;})", 20.0)));
    EXPECT_TRUE(box.isEditable());
    EXPECT_TRUE(box.isPlaceholder());
    ASSERT_TRUE(box.drawsPlaceholderBox());
    // Two lower bounds apply: a fixed minimum of 30 by 24, and the formula's own size plus 8
    // across and 4 down.
    EXPECT_GE(box.size().width(), 30);
    EXPECT_GE(box.size().height(), 24);
    const auto metrics = platform::math::mathRenderer().layout(R"(\frac{\;}{\;})", platform::math::MathStyle::text).layout()->metrics(20);
    EXPECT_GE(box.size().width(), metrics.width + 8);
    EXPECT_GE(box.size().height(), metrics.height + metrics.depth + 4);
    // The formula is centred in the box.
    EXPECT_NEAR(box.formulaOrigin().x(), (box.size().width() - metrics.width) / 2, 1e-9);

    // The tint of the box shows in a corner, where the formula is not.
    const QImage image = painted(box);
    // Image pixel (3, 3) is (2, 2) within the view. More blue than red there fits the blue third
    // colour of kColors and rules out the red one.
    const QColor corner = QColor::fromRgba(image.pixel(3, 3));
    EXPECT_GT(corner.alpha(), 0);
    EXPECT_GT(corner.blue(), corner.red());

    // One such marker is enough: a\;b has visible letters around it and still gets the box.
    for (const char* latex : {R"(\square)", R"(\phantom{x})", R"(a\;b)"})
        EXPECT_TRUE(MathEmbedView(inputs(formula(latex))).drawsPlaceholderBox()) << latex;
    EXPECT_FALSE(MathEmbedView(inputs(formula("x"))).drawsPlaceholderBox());
}

TEST(MathEmbedViewTest, AViewThatCannotBeTappedDrawsNoBoxAndNoTint) {
    // Read-only and lacking a callback are separate reasons for having no box, so each is tried
    // with the other condition met.
    const MathEmbedView readOnly(inputs(formula(R"(\square)"), false));
    EXPECT_FALSE(readOnly.isEditable());
    EXPECT_FALSE(readOnly.drawsPlaceholderBox());
    auto noCallback = inputs(formula(R"(\square)"));
    noCallback.hasTapCallback = false;
    MathEmbedView untappable(noCallback);
    EXPECT_FALSE(untappable.drawsPlaceholderBox());
    // Without a box the view also reserves no room for one, whichever reason applied.
    EXPECT_EQ(untappable.size(), readOnly.size());

    untappable.setHovered(true);
    const QImage image = painted(untappable);
    EXPECT_EQ(QColor::fromRgba(image.pixel(0, 0)).alpha(), 0);
}

TEST(MathEmbedViewTest, HoverAndPressTintAnEditableFormula) {
    MathEmbedView view(inputs(formula("x+y", 24.0)));
    // Paints anew on each call, so it sees the state set just before. The corner it reads is free
    // of formula ink, as the expected 0 for the plain view confirms.
    const auto alphaAt = [&] { return QColor::fromRgba(painted(view).pixel(1, 1)).alpha(); };
    const int plain = alphaAt();
    view.setHovered(true);
    const int hovered = alphaAt();
    // Hover is still on here, as it is when a pointer presses; the press has to show on top of it.
    view.setPressed(true);
    const int pressed = alphaAt();
    EXPECT_EQ(plain, 0);
    EXPECT_GT(hovered, plain);
    EXPECT_GT(pressed, hovered);
}

TEST(MathFormulaPreviewTest, TheRendererDecidesBetweenFormulaAndSyntaxError) {
    auto& renderer = platform::math::mathRenderer();
    const auto empty = mathFormulaPreviewOf({"", 18}, renderer);
    EXPECT_EQ(empty.kind, MathFormulaPreview::Kind::empty);
    EXPECT_EQ(empty.text(), "请填写公式参数");
    const auto broken = mathFormulaPreviewOf({R"(\frac{1}{)", 18}, renderer);
    EXPECT_EQ(broken.kind, MathFormulaPreview::Kind::syntaxError);
    EXPECT_EQ(broken.text(), "公式语法错误");
    // Only an empty string counts as empty. A lone space command draws nothing visible, yet it is
    // valid LaTeX and yields a layout.
    const auto shown = mathFormulaPreviewOf({R"(\;)", 30}, renderer);
    EXPECT_EQ(shown.kind, MathFormulaPreview::Kind::formula);
    ASSERT_NE(shown.layout, nullptr);
    EXPECT_EQ(shown.fontSize, 30);
}

TEST(MathFormulaPreviewTest, ChipsShowTheirPartOrItsLatexText) {
    auto& renderer = platform::math::mathRenderer();
    // The label is the part's name with a full-width colon. 14 is the pixel size of a chip that
    // needs no shrinking.
    const auto empty = mathSlotChipViewOf({0, "分子", R"(\;)", true}, renderer);
    EXPECT_EQ(empty.label, "分子：");
    ASSERT_NE(empty.layout, nullptr);
    EXPECT_EQ(empty.pixelSize, 14);

    // Too wide at 14 px, so the size is reduced until the layout is 100 wide; a part measuring 200
    // at 14 would end near 7.
    const QString wide = R"(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t)";
    const auto scaled = mathSlotChipViewOf({1, "分母", wide, false}, renderer);
    ASSERT_NE(scaled.layout, nullptr);
    EXPECT_LT(scaled.pixelSize, 14);
    EXPECT_NEAR(scaled.layout->metrics(scaled.pixelSize).width, 100, 1e-6);

    // Here the renderer rejects the part, so there is no layout and the chip falls back to the raw
    // LaTeX.
    const auto broken = mathSlotChipViewOf({2, "(1, 2)", R"(x}&)", false}, renderer);
    EXPECT_EQ(broken.layout, nullptr);
    EXPECT_EQ(broken.fallbackText, R"(x}&)");
}

TEST(RichInlineSpansTest, TextAndFormulasRunOnOneLineWithoutTheTrailingBreaks) {
    QFont base;
    base.setPixelSize(16);
    const Delta document = Delta()
                               .insert("a\n")
                               .insertEmbed(formula("x^2"))
                               .insertEmbed(formula("y", 30.0))
                               .insertEmbed(formula(R"(\frac{)"))
                               .insertEmbed(parse(R"({"image": "cos://b/k"})"))
                               .insert("b\n\n");
    auto ops = document.ops();
    // A retain carries no content. Seven ops therefore give six spans, and the breaks after b must
    // still be stripped although b is not in the last op.
    ops.push_back(platform::richtext::Op::retain(3));
    const auto spans = richInlineSpansOfDelta(ops, base);
    ASSERT_EQ(spans.size(), 6u);
    // Only breaks at the very end are removed; this one has content after it and stays.
    EXPECT_EQ(spans[0].text, "a\n");
    EXPECT_EQ(spans[1].kind, RichInlineSpan::Kind::formula);
    // A formula without a size follows the base font's 16 px, while one with its own size keeps
    // 30.
    EXPECT_EQ(spans[1].formulaPixelSize, 16);
    EXPECT_EQ(spans[2].formulaPixelSize, 30);
    // Formulas that cannot be rendered and foreign embeds become short texts in place, so the
    // number and order of spans is kept.
    EXPECT_EQ(spans[3].text, "公式渲染错误");
    EXPECT_EQ(spans[3].font, base);
    EXPECT_EQ(spans[4].text, "[embed]");
    EXPECT_EQ(spans[5].text, "b");

    // When nothing but breaks remains, no empty span is left behind; likewise a break after a lone
    // formula vanishes and leaves one span.
    EXPECT_TRUE(richInlineSpansOfDelta(Delta().insert("\n\n").ops(), base).empty());
    const auto onlyFormula = richInlineSpansOfDelta(Delta().insertEmbed(formula("z")).insert("\n").ops(), base);
    ASSERT_EQ(onlyFormula.size(), 1u);
    EXPECT_EQ(onlyFormula[0].kind, RichInlineSpan::Kind::formula);
}

}  // namespace
}  // namespace content::formulas
