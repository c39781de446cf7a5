// Where a card's parts go, from fixed text sizes, and what painting and
// measuring make of real cards.
#include "platform/ui/button_style.h"
#include "spectrum_editor/views/mindmap/cards/card_test_support.h"
#include "spectrum_editor/views/mindmap/cards/node_card_layout.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"
#include "support/qt_printers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace mindmap::cards {
namespace {

using namespace testing;

TEST(MindmapCardLabel, TheLabelSplitsItsWidthByTheFourRules) {
    struct Row {
        const char* name;
        bool indicators;
        bool fillWidth;
        std::optional<qreal> available;
        qreal title;
        qreal strip;
        LabelLayout expected;
    };
    const Row rows[] = {
        {"title alone, unbounded", false, false, std::nullopt, 120, 0, {120, 0, 0, 120}},
        {"title alone, capped", false, true, 80, 120, 0, {80, 0, 0, 80}},
        // Unbounded: the budget is 180 and nothing else is capped.
        {"unbounded", true, false, std::nullopt, 400, 250, {400, 400, 180, 580}},
        // fillWidth: the title keeps its natural width up to A - D; the row is
        // as narrow as its content. D = min(0.45 × 300, 180) = 135.
        {"fill, capped title", true, true, 300, 200, 50, {165, 165, 50, 215}},
        {"fill, short title", true, true, 300, 100, 50, {100, 100, 50, 150}},
        // Not fillWidth: the title takes what the indicators leave; the row spans A.
        {"not fill", true, false, 300, 100, 50, {250, 250, 50, 300}},
        {"not fill, strip over budget", true, false, 300, 100, 250, {165, 165, 135, 300}},
        {"wide A keeps the budget at 180", true, true, 1000, 900, 400, {820, 820, 180, 1000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(labelLayout(row.indicators, row.fillWidth, row.available, row.title, row.strip), row.expected);
    }
}

TEST(MindmapCardLabel, TheStripPutsEachItemAfterItsGap) {
    CardIndicators all;
    all.localFlag = all.warnings = all.lastTaught = true;
    all.todoCount = 12;
    const auto strip = indicatorStrip(all, QSizeF(14, 12));
    ASSERT_EQ(strip.items.size(), 4u);
    EXPECT_EQ(strip.items[0].rect, QRectF(12, -9, 18, 18));
    EXPECT_EQ(strip.items[1].rect, QRectF(38, -7, 14, 14));
    EXPECT_EQ(strip.items[2].rect, QRectF(60, -8, 16, 16));
    // The badge: 4, the 12 icon, 2, the count, 4; 2 above and below.
    EXPECT_EQ(strip.items[3].rect, QRectF(84, -8, 36, 16));
    EXPECT_EQ(strip.width, 120);
    EXPECT_EQ(strip.height, 18);
}

TEST(MindmapCardGeometry, TheCardIsTheKitsMediumButtonAroundItsLabel) {
    const auto& theme = lightTheme();
    const auto metrics = platform::ui::buttonMetrics(theme, platform::ui::ButtonSize::regular);
    CardTextSizes texts;
    texts.title = QSizeF(100, 20);
    auto card = cardOf(makeNode(QStringLiteral("节点")));

    const auto plain = cardGeometry(card, theme, texts, std::nullopt);
    EXPECT_EQ(plain.size, QSizeF(2 * metrics.horizontalPadding + 100, metrics.height));
    EXPECT_EQ(plain.title, QRectF(metrics.horizontalPadding, (metrics.height - 20) / 2, 100, 20));
    EXPECT_FALSE(plain.draftIcon);

    card.syncState = NodeSyncVisualState::unsavedDraft;
    const auto draft = cardGeometry(card, theme, texts, std::nullopt);
    EXPECT_EQ(draft.size.width(), plain.size.width() + kDraftIconSize + metrics.spacing);
    EXPECT_EQ(draft.title.left(), metrics.horizontalPadding + kDraftIconSize + metrics.spacing);

    // A subtitle below the title, 2 apart; the card grows past the button height.
    card.syncState.reset();
    card.subtitle = QStringLiteral("备注");
    texts.subtitle = [](std::optional<qreal>) { return QSizeF(60, 34); };
    const auto remark = cardGeometry(card, theme, texts, std::nullopt);
    EXPECT_EQ(remark.size.height(), 20 + kSubtitleGap + 34 + 2 * metrics.verticalPadding);
    ASSERT_TRUE(remark.subtitle);
    EXPECT_EQ(remark.subtitle->top(), remark.title.bottom() + kSubtitleGap);

    // An empty subtitle is none.
    card.subtitle = QString();
    EXPECT_EQ(cardGeometry(card, theme, texts, std::nullopt).size, plain.size);
}

TEST(MindmapCardGeometry, ABoundedWidthCapsOrFillsTheCard) {
    const auto& theme = lightTheme();
    const auto metrics = platform::ui::buttonMetrics(theme, platform::ui::ButtonSize::regular);
    CardTextSizes texts;
    texts.title = QSizeF(300, 20);
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    // Not filling: natural width, capped at the width less the padding.
    const auto capped = cardGeometry(card, theme, texts, 200.0);
    EXPECT_EQ(capped.size.width(), 200);
    EXPECT_EQ(capped.title.width(), 200 - 2 * metrics.horizontalPadding);
    texts.title = QSizeF(50, 20);
    EXPECT_EQ(cardGeometry(card, theme, texts, 200.0).size.width(), 50 + 2 * metrics.horizontalPadding);
    // Filling: the whole width, the title at its natural width.
    card.fillWidth = true;
    const auto filled = cardGeometry(card, theme, texts, 200.0);
    EXPECT_EQ(filled.size.width(), 200);
    EXPECT_EQ(filled.title.width(), 50);
    EXPECT_EQ(filled.label.width(), 200 - 2 * metrics.horizontalPadding);
}

TEST(MindmapCardGeometry, UnboundedIndicatorsAreClippedAtTheBudget) {
    const auto& theme = lightTheme();
    CardTextSizes texts;
    texts.title = QSizeF(80, 20);
    texts.todoCount = QSizeF(400, 12);  // a very long count
    auto card = cardOf(makeNode(QStringLiteral("节点"), protocol::models::ServerNodeKind::problem, 3));
    card.showLocalFlag = card.locallyFlagged = true;
    const auto geometry = cardGeometry(card, theme, texts, std::nullopt);
    EXPECT_EQ(geometry.indicatorBox.width(), kIndicatorBudget);
    EXPECT_EQ(geometry.indicatorBox.left(), geometry.title.right());
    EXPECT_GT(geometry.indicators.back().rect.right(), geometry.indicatorBox.right());
    EXPECT_EQ(geometry.size.width(), 2 * 16 + 80 + kIndicatorBudget);
}

TEST(MindmapCardMeasure, TitlesShowAsPlainTextAndACardIsMeasuredOncePerRecord) {
    const auto& theme = lightTheme();
    const auto fonts = cardFonts(theme);
    // Markup in a title is text: Qt guesses rich text in labels, the card never does.
    const auto markup = plainTitle(QStringLiteral("<b>x</b> <img src=y>"), fonts.title);
    EXPECT_GT(markup->size(std::nullopt, 1).width(), plainTitle(QStringLiteral("x"), fonts.title)->size(std::nullopt, 1).width() * 5);

    NodeCardCache cache;
    const auto node = makeNode(QStringLiteral("匀速直线运动"));
    auto card = cardOf(node);
    cache.beginBuild(theme);
    const auto first = cache.prepared(card, theme);
    card.selected = true;  // not a size input
    EXPECT_EQ(cache.prepared(card, theme), first);
    EXPECT_EQ(cache.measurements(), 1);
    card.subtitle = QStringLiteral("备注");  // a size input
    EXPECT_NE(cache.prepared(card, theme), first);
    EXPECT_EQ(cache.measurements(), 2);
    cache.endBuild();

    // A build that no longer draws the node lets its card go.
    cache.beginBuild(theme);
    const auto other = cache.prepared(cardOf(makeNode(QStringLiteral("另一个"))), theme);
    cache.endBuild();
    EXPECT_EQ(cache.size(), 1);
    EXPECT_TRUE(other);
}

TEST(MindmapCardPaint, TheOutlineRingLiesOutsideTheCard) {
    const auto& theme = lightTheme();
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    card.selected = true;
    const auto prepared = prepareCard(card, theme);
    const QSizeF size = prepared.geometry.size;
    QImage image((size + QSizeF(20, 20)).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintCard(painter, QPointF(10, 10), card, prepared, theme);
    painter.end();
    // On the ring, one border width out from the card's left edge, halfway down.
    const QColor ring = image.pixelColor(10 - 2, 10 + int(size.height() / 2));
    EXPECT_LT(std::abs(ring.blue() - theme.colors.primary.blue()) + std::abs(ring.red() - theme.colors.primary.red()), 120);
    // Nothing is drawn further out.
    EXPECT_EQ(image.pixelColor(10 - 5, 10 + int(size.height() / 2)), QColor(Qt::white));
}

}  // namespace
}  // namespace mindmap::cards
