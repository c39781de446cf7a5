// Short stored rich texts as inline spans: the spans of a Delta, formulas
// laid out inline, plain text with formula markers, and the line rules of
// the span paragraph they are shown in.
#include "content/formulas/rich_inline_spans.h"
#include "content/toolbar/rich_inline_text.h"
#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace content::toolbar {
namespace {

using formulas::RichInlineSpan;
using platform::json::Json;
using platform::richtext::Delta;

QFont baseFont() {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    return font;
}

std::vector<RichInlineSpan> spansOf(const char* deltaJson) {
    const auto delta = Delta::fromJson(platform::json::parse(std::string_view(deltaJson)));
    return formulas::richInlineSpansOfDelta(delta.ops(), baseFont());
}

TEST(RichInlineSpans, InsertsBecomeTextAndFormulasAndTheTrailingBreaksGo) {
    const auto spans = spansOf(R"([{"insert":"a"},{"insert":{"math":"x^2"}},{"insert":"b\n\n"}])");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, QStringLiteral("a"));
    EXPECT_EQ(spans[1].kind, RichInlineSpan::Kind::formula);
    EXPECT_TRUE(spans[1].formula);
    EXPECT_EQ(spans[1].formulaPixelSize, 14);
    EXPECT_EQ(spans[2].text, QStringLiteral("b"));

    EXPECT_TRUE(spansOf(R"([{"insert":"\n"}])").empty());
    struct Row {
        const char* delta;
        QString text;
    };
    const Row rows[] = {
        {R"([{"insert":{"image":"cos://x/y"}}])", QStringLiteral("[embed]")},
        {R"([{"insert":{"math":"\\frac{1"}}])", QStringLiteral("公式渲染错误")},
        // A cited clue reads as its words, from a map or from its JSON text.
        {R"([{"insert":{"proposition":{"id":"0b8f2b52-3c1e-4f7a-9d2e-1a2b3c4d5e6f","plainText":" 小球静止 "}}}])",
         QStringLiteral("小球静止")},
        {R"([{"insert":{"proposition":"{\"id\":\"0b8f2b52-3c1e-4f7a-9d2e-1a2b3c4d5e6f\",\"text\":\"轨道光滑\"}"}}])",
         QStringLiteral("轨道光滑")},
        {R"([{"insert":{"proposition":{"id":"0b8f2b52-3c1e-4f7a-9d2e-1a2b3c4d5e6f"}}}])", QStringLiteral("[embed]")},
    };
    for (const auto& row : rows) {
        const auto one = spansOf(row.delta);
        ASSERT_EQ(one.size(), 1u) << row.delta;
        EXPECT_EQ(one[0].text, row.text);
    }
}

TEST(RichInlineSpans, AFormulaKeepsItsOwnSizeAndTheCustomFormsAreRead) {
    const auto spans = spansOf(
        R"([{"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"y\\\",\\\"fontSize\\\":22}\"}"}},{"insert":{"custom":{"math":"z"}}},{"retain":3}])");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].kind, RichInlineSpan::Kind::formula);
    EXPECT_EQ(spans[0].formulaPixelSize, 22);
    EXPECT_EQ(spans[1].kind, RichInlineSpan::Kind::formula);
}

TEST(RichInlineText, TitlesWithFormulasMeasureAndCutToOneLine) {
    const QString stored = QStringLiteral(R"([{"insert":"牛顿第二定律 "},{"insert":{"math":"F=ma"}},{"insert":"\n"}])");
    const RichInlineText title(stored, baseFont());
    const RichInlineText text(QStringLiteral("牛顿第二定律 "), baseFont());
    EXPECT_GT(title.size(std::nullopt, 1).width(), text.size(std::nullopt, 1).width() + 20);
    EXPECT_EQ(title.shownText(std::nullopt, 1), QStringLiteral("牛顿第二定律 \uFFFC"));
    // Too narrow for the formula: the text is cut with an ellipsis.
    const double narrow = text.size(std::nullopt, 1).width();
    const QString cut = title.shownText(narrow, 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\u2026")));
    EXPECT_FALSE(cut.contains(QChar(0xFFFC)));
    EXPECT_LE(title.size(narrow, 1).width(), narrow + 0.01);

    // Plain text: the formula marker becomes a formula, markup stays text.
    EXPECT_EQ(RichInlineText(QStringLiteral("周期 [[math:T%3D2%5Cpi]]"), baseFont()).shownText(std::nullopt, 1),
              QStringLiteral("周期 \uFFFC"));
    EXPECT_EQ(RichInlineText(QStringLiteral("<b>x</b>"), baseFont()).shownText(std::nullopt, 1), QStringLiteral("<b>x</b>"));
}

TEST(UiInlineSpanText, LinesWrapCutAndBreakByTheirRules) {
    using platform::ui::InlineSpan;
    using platform::ui::InlineSpanText;
    const QFontMetricsF fm(baseFont());
    const QString words = QStringLiteral("alpha beta gamma delta epsilon");
    const InlineSpanText text({InlineSpan::textRun(words, baseFont())});
    const double width = fm.horizontalAdvance(QStringLiteral("alpha beta "));
    // One line: no wrapping, cut with an ellipsis.
    EXPECT_TRUE(text.shownText(width, 1).endsWith(QStringLiteral("\u2026")));
    EXPECT_EQ(text.size(width, 1).height(), fm.ascent() + fm.descent());
    // Two lines: wrapped at spaces, the second cut.
    const auto two = text.shownText(width, 2).split('\n');
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], QStringLiteral("alpha beta "));
    EXPECT_TRUE(two[1].endsWith(QStringLiteral("\u2026")));
    // No limit: everything, over as many lines as it takes.
    EXPECT_EQ(text.shownText(width, 0).remove('\n'), words);
    // A hard break in a one-line text ends the line there, with the ellipsis.
    const InlineSpanText broken({InlineSpan::textRun(QStringLiteral("first\nsecond"), baseFont())});
    EXPECT_EQ(broken.shownText(std::nullopt, 1), QStringLiteral("first\u2026"));
    // A word wider than the line breaks between its letters.
    const InlineSpanText longWord({InlineSpan::textRun(QStringLiteral("abcdefghijklmnop"), baseFont())});
    EXPECT_GE(longWord.shownText(fm.horizontalAdvance(QStringLiteral("abcd")), 0).count('\n'), 3);
}

}  // namespace
}  // namespace content::toolbar
