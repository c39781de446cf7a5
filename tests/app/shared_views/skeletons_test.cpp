/*
 * Lays out the skeleton placeholders at fixed window sizes and compares the resulting pixel
 * geometry and object names with exact numbers. show() puts a view in a margin-free column,
 * resizes the window and runs events, so sizes read after it are the laid out ones. Parts are then
 * looked up by key with find() or by type with findChildren, whose results follow child order, so
 * bar indexes depend on the order in which a view adds its bars.
 */
#include "app/shared_views/skeletons.h"
#include "shared_views_test.h"

#include <gtest/gtest.h>

#include <limits>

namespace app::shared_views {
namespace {

using shared_views_testing::SharedViewsTest;

class SkeletonsTest : public SharedViewsTest {};

TEST_F(SkeletonsTest, RowsAreKeyedByPrefixAndIndexWithTheirGaps) {
    auto* rows = show(new SkeletonRows(QStringLiteral("teacher-student-detail-skeleton"),
                                       QStringLiteral("teacher-student-detail-skeleton"), 6, 12));
    EXPECT_EQ(rows->objectName(), QStringLiteral("teacher-student-detail-skeleton"));
    for (int i = 0; i < 6; ++i) {
        auto* row = find(QStringLiteral("teacher-student-detail-skeleton-row-%1").arg(i));
        ASSERT_NE(row, nullptr) << i;
        if (i > 0) {
            auto* previous = find(QStringLiteral("teacher-student-detail-skeleton-row-%1").arg(i - 1));
            // QRect::bottom() is top + height - 1, hence the extra - 1: a row at 0 that is 20 high
            // has bottom 19, and a next row at 32 gives 32 - 19 - 1 = 12.
            EXPECT_EQ(row->geometry().top() - previous->geometry().bottom() - 1, 12) << i;
        }
    }
    // Indexes start at 0, so six rows end at row-5.
    EXPECT_EQ(find(QStringLiteral("teacher-student-detail-skeleton-row-6")), nullptr);

    auto* empty = show(new SkeletonRows(QStringLiteral("empty"), QStringLiteral("empty"), 0, 12));
    EXPECT_TRUE(empty->findChildren<SkeletonRow*>().isEmpty());
}

TEST_F(SkeletonsTest, FlexibleLineTakesExactlyTheRemainingWidth) {
    auto* row = show(new SkeletonRow(), {400, 40});
    const auto bars = row->findChildren<SkeletonBar*>();
    ASSERT_EQ(bars.size(), 3);
    // In 400 pixels the fixed parts take 20 + 12 + 12 + 56 = 100, which leaves 300 for the middle
    // bar.
    const int used = bars[0]->width() + 12 + bars[1]->width() + 12 + bars[2]->width();
    EXPECT_EQ(bars[0]->size(), QSize(20, 20));
    EXPECT_EQ(bars[2]->size(), QSize(56, 12));
    EXPECT_EQ(bars[1]->height(), 14);
    EXPECT_EQ(used, row->width());

    auto* bank = show(new SeatGrantBankListSkeleton(), {300, 200});
    auto* bankRow = find(QStringLiteral("seat-grant-fixed-bank-skeleton-row-3"));
    ASSERT_NE(bankRow, nullptr);
    const auto bankBars = bankRow->findChildren<SkeletonBar*>();
    ASSERT_EQ(bankBars.size(), 2);
    // These rows have no trailing bar: two bars and one gap fill the 300 pixels, so the bar widths
    // add up to 288.
    EXPECT_EQ(bankBars[0]->width() + 12 + bankBars[1]->width(), bank->width());
    EXPECT_EQ(find(QStringLiteral("seat-grant-fixed-bank-skeleton-row-4")), nullptr);
}

TEST_F(SkeletonsTest, MediaPlaceholderSizeTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF max;
        QSizeF expected;
    };
    // Each axis is decided alone: a finite limit is taken as it is, above or below the fallback of
    // 80, and an infinite one gives the fallback. {inf, 50} therefore becomes 80 x 50.
    for (const auto& c : {Case{{300, inf}, {300, 80}}, Case{{200, 120}, {200, 120}}, Case{{inf, inf}, {80, 80}},
                          Case{{inf, 50}, {80, 50}}}) {
        EXPECT_EQ(mediaPlaceholderSize(c.max, {80, 80}), c.expected) << c.max.width() << "x" << c.max.height();
    }
    auto* media = show(new MediaPlaceholderSkeleton(80, 80), {200, 120});
    EXPECT_EQ(media->objectName(), QStringLiteral("app-media-placeholder-skeleton"));
    EXPECT_EQ(media->size(), QSize(200, 120));
    // The hint stays at the constructor's size even when layout has stretched the widget to 200 x
    // 120.
    EXPECT_EQ(media->sizeHint(), QSize(80, 80));
}

TEST_F(SkeletonsTest, SpectrumCardKeepsSixteenByNine) {
    auto* card = show(new SpectrumCardSkeleton(QStringLiteral("card")), {320, 400});
    EXPECT_EQ(card->width(), 320);
    // 320 * 9 / 16 = 180 for the bar, then a gap of 8 puts the line at 188. The spare height of
    // the 400 pixel window must not move it.
    EXPECT_EQ(card->bar()->size(), QSize(320, 180));
    EXPECT_EQ(card->line()->size(), QSize(224, 14));
    EXPECT_EQ(card->line()->y(), 188);
    EXPECT_EQ(card->heightForWidth(320), 180 + 8 + 14);

    show(new SpectrumGridSkeleton(), {500, 600});
    ASSERT_NE(find(QStringLiteral("app-spectrum-grid-skeleton")), nullptr);
    auto* first = find(QStringLiteral("app-spectrum-card-skeleton-0"));
    auto* second = find(QStringLiteral("app-spectrum-card-skeleton-1"));
    auto* third = find(QStringLiteral("app-spectrum-card-skeleton-2"));
    ASSERT_TRUE(first && second && third && find(QStringLiteral("app-spectrum-card-skeleton-3")));
    EXPECT_EQ(second->x() - first->geometry().right() - 1, 8);
    EXPECT_EQ(third->y() - first->geometry().bottom() - 1, 8);
    EXPECT_EQ(first->width(), second->width());
    // Two columns share 500 pixels less one gap of 8: (500 - 8) / 2 = 246.
    EXPECT_EQ(first->width(), 246);
    // 246 * 9 / 16 is not a whole number, so the height is checked against the card's own
    // heightForWidth.
    EXPECT_EQ(first->height(), first->heightForWidth(first->width()));
}

TEST_F(SkeletonsTest, ComposedPlaceholdersCarryTheirKeys) {
    show(new AccessRequestSkeleton(), {480, 600});
    ASSERT_NE(find(QStringLiteral("access-request-skeleton")), nullptr);
    for (int i = 0; i < 5; ++i) {
        auto* tile = find(QStringLiteral("access-request-skeleton-tile-%1").arg(i));
        ASSERT_NE(tile, nullptr) << i;
        QList<QSize> sizes;
        for (auto* bar : tile->findChildren<SkeletonBar*>()) sizes.push_back(bar->size());
        EXPECT_EQ(sizes, (QList<QSize>{{120, 16}, {220, 12}, {160, 12}, {80, 32}})) << i;
    }
    EXPECT_EQ(find(QStringLiteral("access-request-skeleton-tile-0"))->x(), 12);
    // y() and geometry() are relative to the parent, so this difference is a gap only between
    // siblings.
    const int gap = find(QStringLiteral("access-request-skeleton-tile-1"))->y() -
                    find(QStringLiteral("access-request-skeleton-tile-0"))->geometry().bottom() - 1;
    EXPECT_EQ(gap, 24);

    auto* page = show(new SeatGrantPageSkeleton(), {400, 300});
    EXPECT_EQ(page->objectName(), QStringLiteral("seat-grant-dialog-skeleton"));
    const auto pageBars = page->findChildren<SkeletonBar*>();
    ASSERT_EQ(pageBars.size(), 4);
    EXPECT_EQ(pageBars[0]->size(), QSize(48, 14));
    EXPECT_EQ(pageBars[1]->height(), 40);
    EXPECT_EQ(pageBars[1]->width(), 400);
    EXPECT_EQ(pageBars[1]->radius(), 6);

    show(new SeatGrantViewerListSkeleton());
    EXPECT_NE(find(QStringLiteral("seat-grant-fixed-viewer-skeleton-row-0")), nullptr);

    auto* body = show(new RichTextBodySkeleton(QStringLiteral("problem-editor-body-skeleton")), {360, 300});
    EXPECT_EQ(body->objectName(), QStringLiteral("problem-editor-body-skeleton"));
    auto* inner = find(QString::fromLatin1(kRichTextBodySkeletonContentKey));
    ASSERT_NE(inner, nullptr);
    // Searching from the content widget leaves out any bar elsewhere in the skeleton.
    const auto bodyBars = inner->findChildren<SkeletonBar*>();
    ASSERT_EQ(bodyBars.size(), 2);
    EXPECT_EQ(bodyBars[0]->size(), QSize(96, 14));
    EXPECT_EQ(bodyBars[1]->size(), QSize(360, 140));
    EXPECT_EQ(bodyBars[1]->y() - bodyBars[0]->geometry().bottom() - 1, 12);
}

}  // namespace
}  // namespace app::shared_views
