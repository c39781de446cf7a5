/*
 * Lays out the list of a product's readers from one page state: a total, a line on how many are
 * shown, a tile for each reader and, while more can be loaded, a bar with a button.
 * SpectrumReaderList is the entry point and creates the tiles and the bar. Nothing is loaded or
 * stored here: a press calls the callback passed in, and a changed page state needs a newly built
 * list.
 */
#include "commerce/analytics/views/reader_list.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

LoadMoreBar::LoadMoreBar(bool loading, std::exception_ptr error, std::function<void()> onLoadMore, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    // The error is independent of loading, so with both set the failure text stands above the
    // spinner.
    if (error) {
        column->addWidget(new Label(QStringLiteral("加载更多失败，请重试"), TextRole::bodySmall, ColorRole::destructive),
                          0, Qt::AlignHCenter);
        column->addSpacing(8);
    }
    button_ = new platform::ui::Button(QString(), platform::ui::ButtonVariant::outline);
    if (loading) {
        // While loading, the button's own text stays empty and this layout puts a spinner and a
        // label inside it; the stretches at both ends centre them.
        auto* inner = new QHBoxLayout(button_);
        inner->setContentsMargins(12, 0, 12, 0);
        inner->addStretch(1);
        inner->addWidget(new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small));
        inner->addSpacing(8);
        inner->addWidget(new Label(QStringLiteral("加载中"), TextRole::bodyMedium, ColorRole::mutedForeground));
        inner->addStretch(1);
        button_->setMinimumWidth(120);
        // Disabled while a load is running, so a second press cannot ask for the same page again.
        button_->setEnabled(false);
    } else {
        button_->setText(QStringLiteral("加载更多"));
        // Without a callback the button is still shown but cannot be pressed, and nothing is
        // connected to it.
        button_->setEnabled(onLoadMore != nullptr);
        if (onLoadMore) connect(button_, &platform::ui::Button::clicked, this, [onLoadMore] { onLoadMore(); });
    }
    column->addWidget(button_, 0, Qt::AlignHCenter);
}

ReaderSummaryTile::ReaderSummaryTile(const models::SpectrumStudentSummary& student, std::function<void()> onPress,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* row = new PressableRow(std::move(onPress));
    bareColumn(this, 0)->addWidget(row);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    line->addWidget(new app::shared_views::UserAvatar(student.avatarUrl(), 28), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* name = new Label(student.displayName());
    name->setWeight(600);
    name->setMaxLines(1);
    titleRow->addWidget(name);
    // The badge follows the name directly; the stretch after it keeps both at the left of the row.
    if (student.isAnomalousLearning())
        titleRow->addWidget(new platform::ui::Badge(QStringLiteral("异常学习"), platform::ui::BadgeVariant::secondary));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(new Label(QStringLiteral("7天内最近活跃 ") + formatLastActive(student.lastActiveAt()),
                               TextRole::bodySmall));
    // With 5 visits and 2 drill-downs this starts "7天访问 5 · 下钻 2 · ", and the review cycle text
    // completes the line.
    texts->addWidget(new Label(QStringLiteral("7天访问 %1 · 下钻 %2 · ").arg(student.visits7d()).arg(student.drillDowns7d()) +
                                   reviewCycleText(student),
                               TextRole::bodySmall));
    // An empty text means there is nothing to say about mastery, and the line is left out instead
    // of leaving a gap.
    if (const auto mastered = masteredText(student); !mastered.isEmpty()) texts->addWidget(mutedText(mastered));
    line->addLayout(texts, 1);
    auto* due = new QVBoxLayout;
    due->setSpacing(2);
    due->addWidget(mutedText(QStringLiteral("待复习 %1").arg(student.dueNodeCount())), 0, Qt::AlignRight);
    // Overdue takes the destructive colour from 1 upwards; at 0 it is as muted as the line above
    // it.
    auto* overdue = new Label(QStringLiteral("逾期 %1").arg(student.overdueNodeCount()), TextRole::small,
                              student.overdueNodeCount() < 1 ? ColorRole::mutedForeground : ColorRole::destructive);
    due->addWidget(overdue, 0, Qt::AlignRight);
    // Takes up the spare height, so the two figures stay level with the name however tall the
    // texts grow.
    due->addStretch(1);
    line->addLayout(due);
}

SpectrumReaderList::SpectrumReaderList(const SpectrumStudentsPageState& state, std::function<void()> onLoadMore,
                                       ReaderCallback onReader, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    // With no readers there is neither a total nor a bar, so loadMoreBar() returns null.
    if (state.students.empty()) {
        column->addWidget(new app::shared_views::EmptyStateView({.title = QStringLiteral("暂无读者数据"), .compact = true}),
                          0, Qt::AlignCenter);
        return;
    }
    auto* total = new Label(QStringLiteral("已授权读者 %1").arg(state.totalAuthorizedStudents));
    total->setWeight(700);
    column->addWidget(total);
    column->addSpacing(4);
    // This is the number loaded so far, not the total above. With 30 of 75 loaded the heading says
    // 75, and this line says the first 30 while hasMore is set.
    const auto shown = qsizetype(state.students.size());
    column->addWidget(new Label(state.hasMore ? QStringLiteral("当前仅展示前 %1 条").arg(shown)
                                              : QStringLiteral("共展示 %1 条").arg(shown),
                                TextRole::bodySmall, ColorRole::mutedForeground));
    column->addSpacing(12);
    for (const auto& student : state.students) {
        std::function<void()> press;
        // Captures the pointer by copy, so the tile's action does not depend on the page state
        // after the constructor has returned.
        if (onReader) press = [onReader, student] { onReader(student); };
        column->addWidget(new ReaderSummaryTile(*student, std::move(press)));
    }
    // A running load keeps the bar visible even when hasMore is false, so its spinner has a place
    // to appear.
    if (state.hasMore || state.isLoadingMore) {
        column->addSpacing(16);
        bar_ = new LoadMoreBar(state.isLoadingMore, state.loadMoreError, std::move(onLoadMore));
        column->addWidget(bar_);
    }
}

}  // namespace commerce::analytics::views
