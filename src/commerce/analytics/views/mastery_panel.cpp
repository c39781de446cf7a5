/*
 * Turns a product's review aggregate into widgets: a summary card on top and one row per problem
 * node below. The panel sums the aggregate once and hands the resulting reader count to the rows,
 * so the card and the rows measure against the same number of readers. Row order comes from
 * sortedReviewRows, and node titles come from the spectrum by node id. An aggregate without
 * readers or problem nodes stops at an empty state, which keeps the summary card's divisor above
 * zero.
 */
#include "commerce/analytics/views/mastery_panel.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

ReviewRatioIndicator::ReviewRatioIndicator(double inCycleRatio, double comprehendedRatio, QWidget* parent)
    : Themed(parent), inCycle_(inCycleRatio), comprehended_(comprehendedRatio) {
    // The paint code uses fixed coordinates that fill exactly this size, so a change here needs
    // new coordinates there.
    setFixedSize(22, 14);
}

// The ratio is clamped before blending, so a figure above 1 still gives plain primary. At 0 the
// colour is the muted foreground at 35% opacity, and 0.5 lies halfway between the two.
QColor ReviewRatioIndicator::fillColor() const {
    const auto& colors = theme().colors;
    return platform::ui::lerpColor(platform::ui::withOpacity(colors.mutedForeground, 0.35), colors.primary,
                                   std::clamp(inCycle_, 0.0, 1.0));
}

void ReviewRatioIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(0, 0, 4, 14), 2, 2);
    const QPointF centre(8 + 7, 7);
    painter.drawEllipse(centre, 4, 4);
    // The ring's outer edge is 6.25 plus half the 1.5 pen, which is 7. Around the centre (15, 7)
    // it reaches x = 22 and y = 14, the widget's edges, so a larger radius or pen would be cut
    // off. The brush is cleared first, or the ring would be filled over the dot.
    if (comprehended_ > 0) {
        QPen ring(platform::ui::withOpacity(theme().colors.primary, std::clamp(comprehended_, 0.0, 1.0)), 1.5);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 6.25, 6.25);
    }
}

ReviewCycleSummaryCard::ReviewCycleSummaryCard(const ReviewAggregateSummary& s, QWidget* parent) : QWidget(parent) {
    auto* box = new SecondaryBox;
    bareColumn(this, 0)->addWidget(box);
    auto* column = box->column();
    // A review item is one reader paired with one problem node: 4 readers and 6 nodes give 24
    // items, the divisor of all three rates on this card.
    const std::int64_t items = s.readers * s.problemNodes;
    column->addWidget(mutedText(QStringLiteral("复习周期内率")));
    column->addSpacing(4);
    auto* rate = new Label(formatRatioPercent(s.inCycle, items), TextRole::headlineSmall);
    rate->setWeight(700);
    column->addWidget(rate);
    column->addSpacing(8);
    // Due and overdue are separate counts, so the total waiting is their sum: 3 due and 2 overdue
    // show as 5, of which 2 are overdue.
    auto* pending = new Label(QStringLiteral("待复习 %1 个复习项（其中逾期 %2 个）").arg(s.due + s.overdue).arg(s.overdue));
    pending->setWeight(600);
    column->addWidget(pending);
    column->addSpacing(4);
    column->addWidget(mutedText(QStringLiteral("1 个复习项 = 1 位读者 × 1 个题型节点")));
    column->addSpacing(8);
    column->addWidget(mutedText(QStringLiteral("已理解率 ") + formatRatioPercent(s.comprehended, items) +
                                QStringLiteral(" · 触达率 ") + formatRatioPercent(s.reached, items)));
}

ProblemTypeReviewRow::ProblemTypeReviewRow(const NodePtr& node, const models::SpectrumNodeReviewAggRow& row,
                                           std::int64_t r, NodeCallback onPress, QWidget* parent)
    : QWidget(parent) {
    const std::int64_t a = row.inCycleCount();
    const std::int64_t c = row.comprehendedCount();
    std::function<void()> press;
    // The callback holds its own copy of the node pointer. Without a node or a handler press stays
    // empty, so onPress is not called with a null node.
    if (node && onPress) press = [node, onPress] { onPress(node); };
    auto* pressable = new PressableRow(std::move(press));
    auto* outer = bareColumn(this, 0);
    outer->addWidget(pressable);
    // The gap lies outside the pressable, so the space between two rows does not react to a press.
    outer->addSpacing(8);
    auto* line = new QHBoxLayout(pressable);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(0);
    // With no readers both ratios are set to 0 instead of dividing by zero. The casts keep the
    // fraction: 3 of 4 readers gives 0.75, where integer division would give 0.
    line->addWidget(new ReviewRatioIndicator(r < 1 ? 0 : double(a) / double(r), r < 1 ? 0 : double(c) / double(r)),
                    0, Qt::AlignTop);
    line->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(nodeTitleLine(node ? node->title() : QString()));
    auto* figures = new Label(r < 1 ? QStringLiteral("—")
                                    : QStringLiteral("周期内 %1/%3 · 已理解 %2/%3").arg(a).arg(c).arg(r));
    figures->setWeight(600);
    figures->setMaxLines(1);
    texts->addWidget(figures);
    // The reader count fills every %5 as the common denominator. Readers who have not understood
    // the node are derived as r - c: 10 readers with 4 who understood leave 6.
    auto* detail = mutedText(r < 1 ? QStringLiteral("暂无读者")
                                   : QStringLiteral("周期内 %1/%5 · 待复习(未逾期) %2/%5 · 逾期 %3/%5 · 未理解 %4/%5")
                                         .arg(a)
                                         .arg(row.dueCount())
                                         .arg(row.overdueCount())
                                         .arg(r - c)
                                         .arg(r));
    detail->setMaxLines(2);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
}

ProblemTypeMasteryPanel::ProblemTypeMasteryPanel(const models::Spectrum& spectrum,
                                                 const models::SpectrumNodeReviewAgg& agg, NodeCallback onNode,
                                                 QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    const auto summary = summarizeReviewAgg(agg);
    // When both counts are missing, the message about readers wins, because the reader count is
    // tested first.
    if (summary.readers < 1 || summary.problemNodes < 1) {
        column->addSpacing(24);
        column->addWidget(new app::shared_views::EmptyStateView(
            {.title = agg.readerCount() == 0 ? QStringLiteral("暂无可见读者，无法汇总掌握数据")
                                             : QStringLiteral("暂无题型节点，无法汇总掌握数据"),
             .compact = true}));
        column->addSpacing(24);
        return;
    }
    column->addWidget(new ReviewCycleSummaryCard(summary));
    if (summary.readers < 5) {
        column->addSpacing(8);
        column->addWidget(mutedText(QStringLiteral("读者样本较少（%1 人），指标仅供参考").arg(summary.readers)));
    }
    column->addSpacing(16);
    std::unordered_map<protocol::Uuid, NodePtr> byId;
    // try_emplace leaves an existing entry alone, so a repeated node id keeps the node that comes
    // first in the spectrum.
    for (const auto& node : spectrum.nodes()) byId.try_emplace(node->id(), node);  // the first match
    for (const auto& row : sortedReviewRows(spectrum, agg)) {
        const auto found = byId.find(row->nodeId());
        // An aggregate row whose node is absent from the spectrum is still shown with its figures,
        // but with an empty title and no press action.
        column->addWidget(new ProblemTypeReviewRow(found == byId.end() ? nullptr : found->second, *row,
                                                   summary.readers, onNode));
    }
}

}  // namespace commerce::analytics::views
