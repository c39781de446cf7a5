/*
 * Checks the table editing widgets by showing them, changing a size or a column count, and reading
 * back visibility, heights, cursors and tooltips. Child widgets are looked up by object name, so
 * renaming one breaks these tests. Where a layout or rebuild goes through the event queue, events
 * are processed before the result is read. The last test drives the whole dialog: a click on a
 * grid handle changes the dialog's state, and new handles then reflect it.
 */
#include "content/tables/table_edit_dialog.h"
#include "content/tables/table_edit_grid.h"
#include "content/tables/table_edit_views.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace content::tables;

TEST(TableEditViewsTest, HintsFollowTheColumnCountAndTheStripWidth) {
    auto* content = new QWidget;
    content->setFixedSize(300, 100);
    TableEditScrollCanvas canvas(content);
    auto* wide = canvas.findChild<QLabel*>(QStringLiteral("table-edit-wide-table-hint"));
    ASSERT_NE(wide, nullptr);
    // A child of a hidden window reports isVisible() as false, so the canvas must be shown before
    // the hint is read.
    canvas.show();
    // The hint begins at six columns; going down to 1 afterwards checks that it is hidden again.
    for (const auto& [columns, shown] : {std::pair{5, false}, {6, true}, {1, false}}) {
        canvas.setColumnCount(columns);
        EXPECT_EQ(wide->isVisible(), shown) << columns;
    }
    // The sideways view is as high as its content and bar: only the outer one scrolls vertically.
    EXPECT_EQ(canvas.horizontalScroll()->height(),
              100 + canvas.horizontalScroll()->horizontalScrollBar()->sizeHint().height());

    TableEditToolbarStrip strip({tableEditToolbarGroup(QStringLiteral("单元格"), QStringLiteral("g"), {new QLabel(QStringLiteral("提示"))})});
    strip.show();
    auto* hint = strip.findChild<QLabel*>(QStringLiteral("table-edit-toolbar-scroll-hint"));
    ASSERT_NE(hint, nullptr);
    // 480 is the first width without the hint, one pixel above the last width with it.
    for (const auto& [width, shown] : {std::pair{479, true}, {480, false}, {900, false}}) {
        strip.resize(width, strip.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(hint->isVisible(), shown) << width;
    }
}

// A screen 1000 high: the surface's header scrolls in at most 240.
TEST(TableEditViewsTest, TheHeaderIsAtMost045OfTheSurfaceAndNever240) {
    // At 820 the share would be 0.45 * 796 = 358.2, so the limit of 240 wins; at 400 it is 0.45 *
    // 376 = 169.2, cut to 169.
    for (const auto& [height, cap] : {std::pair{820, 240}, {400, int(0.45 * (400 - 24))}}) {
        auto* tall = new QWidget;
        // Higher than both caps, so small content cannot make the check pass by itself.
        tall->setMinimumHeight(600);
        TableEditSurface surface({new QWidget, nullptr, nullptr, tall, nullptr, new QWidget}, QSize(600, height));
        surface.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(surface.header()->maximumHeight(), cap) << height;
        EXPECT_LE(surface.header()->height(), cap) << height;
    }
}

TEST(TableEditViewsTest, ADisabledHandleTakesNoTapButKeepsItsTooltip) {
    TableEditDialog dialog(std::nullopt, newDefaultTableEmbed(), {}, {}, QSizeF(900, 820));
    // Two rows: deleting one is allowed; of one column after a delete, the column "-" is not.
    auto* button = dialog.grid()->findChild<QToolButton*>(QStringLiteral("table-edit-delete-col-0"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    auto* region = dialog.grid()->findChild<QWidget*>(QStringLiteral("table-edit-delete-col-hover-0"));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    // processEvents() alone does not carry out deleteLater(). Without this step the lookups below
    // could return the old handles, which have the same names.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the handles of two columns
    ASSERT_EQ(dialog.state().columnCount(), 1);
    button = dialog.grid()->findChild<QToolButton*>(QStringLiteral("table-edit-delete-col-0"));
    region = dialog.grid()->findChild<QWidget*>(QStringLiteral("table-edit-delete-col-hover-0"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(region->cursor().shape(), Qt::ArrowCursor);
    // Object names count columns from 0, the tooltip from 1.
    EXPECT_EQ(region->toolTip(), QStringLiteral("删除第 1 列"));
    // The click goes to the region around the disabled button; the count staying at 1 shows that
    // the region does not delete on its own.
    QTest::mouseClick(region, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.state().columnCount(), 1);
}

}  // namespace
