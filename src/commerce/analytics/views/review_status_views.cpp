/*
 * Shows the review status of a reader's nodes in three forms: a proportional bar with a legend, a
 * list of rows and a mind map. The list and the map each derive their states from the learning
 * statuses and a reference time given to the constructor, and both take their colours from
 * reviewStatusColor, so a status looks related in each. The list feeds its own entries to the
 * summary bar. Presses in the list or the map go out through the same kind of node callback.
 */
#include "commerce/analytics/views/review_status_views.h"

#include "app/shared_views/small_shared_views.h"
#include "commerce/analytics/views/dashboard_parts.h"
#include "commerce/analytics/views/drill_down_parts.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

QColor reviewStatusColor(const platform::ui::Theme& theme, NodeReviewStatus status) {
    switch (status) {
    case NodeReviewStatus::forgettingRisk: return theme.colors.destructive;
    case NodeReviewStatus::dueForReview: return theme.colors.mutedForeground;
    case NodeReviewStatus::noReviewStatus: return theme.colors.muted;
    case NodeReviewStatus::inReviewCycle: return theme.colors.primary;
    }
    // Reached only by a value outside the enumerators, which is drawn like a node without a
    // status. The switch has no default, so a compiler can warn when a new status is not handled.
    return theme.colors.muted;
}

namespace {

// The order of the legend and of the bar's segments, left to right. A status missing here would
// still count towards the total in segmentWidths, and so leave a gap in the bar.
constexpr NodeReviewStatus kStatuses[] = {NodeReviewStatus::forgettingRisk, NodeReviewStatus::dueForReview,
                                          NodeReviewStatus::noReviewStatus, NodeReviewStatus::inReviewCycle};

// A dot of diameter 8 in a 14 square, with a primary ring when understood.
class StatusDot : public platform::ui::Themed<QWidget> {
public:
    // The legend passes a square of 8, which the dot fills exactly; the list uses 14 to leave room
    // for the ring.
    StatusDot(NodeReviewStatus status, bool understood, qreal square = 14)
        : status_(status), understood_(understood), square_(square) {
        setFixedSize(int(square), int(square));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(square_ / 2, square_ / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(reviewStatusColor(theme(), status_));
        painter.drawEllipse(centre, 4, 4);
        if (understood_) {
            painter.setPen(QPen(theme().colors.primary, 1.5));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on the outline, so the radius gives up half its width of 1.5. In
            // a square of 14 the radius is 6.25 and the ring's outer edge lies at 7, just inside
            // the widget.
            painter.drawEllipse(centre, square_ / 2 - 0.75, square_ / 2 - 0.75);
        }
    }

private:
    NodeReviewStatus status_;
    bool understood_;
    qreal square_;
};

}  // namespace

ReviewStatusSummaryBar::ReviewStatusSummaryBar(const std::array<std::int64_t, kNodeReviewStatusCount>& counts,
                                               QWidget* parent)
    : Themed(parent), counts_(counts) {
    auto* column = bareColumn(this, 8);
    // An empty widget that only reserves the strip in the layout. paintEvent of the summary bar
    // draws the segments at its geometry.
    bar_ = new QWidget;
    bar_->setFixedHeight(8);
    column->addWidget(bar_);
    auto* legend = new QWidget;
    auto* wrap = new content::toolbar::WrappingRunLayout(legend, 12, 4);
    wrap->setRunAlignment(Qt::AlignLeft);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const auto status : kStatuses) {
        auto* item = new QWidget;
        auto* line = new QHBoxLayout(item);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new StatusDot(status, false, 8));
        // The counts are indexed by the status's numeric value, not by its position in kStatuses,
        // so the values must stay below kNodeReviewStatusCount.
        line->addWidget(mutedText(nodeReviewStatusLabel(status) + u' ' + QString::number(counts_[std::size_t(status)])));
        wrap->addWidget(item);
    }
    column->addWidget(legend);
}

std::array<double, kNodeReviewStatusCount> ReviewStatusSummaryBar::segmentWidths(double width) const {
    const auto total = std::accumulate(counts_.begin(), counts_.end(), std::int64_t(0));
    std::array<double, kNodeReviewStatusCount> widths{};
    // Without any nodes all widths stay 0, which also avoids dividing by zero.
    if (total <= 0) return widths;
    // Counts of 1, 1, 0 and 2 at a width of 200 give 50, 50, 0 and 100. Small counts get no
    // minimum width, so the widths add up to the whole bar.
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = width * double(counts_[i]) / double(total);
    return widths;
}

void ReviewStatusSummaryBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // geometry() is relative to the parent, which is this widget, so it can be used for painting
    // here as it is.
    const QRectF bar(bar_->geometry());
    QPainterPath clip;
    clip.addRoundedRect(bar, 4, 4);
    // The segments are plain rectangles; the clip rounds the two ends of the bar, whichever
    // segments happen to lie there.
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    // The track goes down first and is all that is seen when the counts are zero.
    painter.fillRect(bar, theme().colors.secondary);
    double x = bar.left();
    const auto widths = segmentWidths(bar.width());
    for (const auto status : kStatuses) {
        const double w = widths[std::size_t(status)];
        if (w <= 0) continue;
        painter.fillRect(QRectF(x, bar.top(), w, bar.height()), reviewStatusColor(theme(), status));
        // Only painted segments move x, so the next one starts where the last ended and an empty
        // status leaves no gap.
        x += w;
    }
}

ReviewStatusList::ReviewStatusList(const std::vector<NodePtr>& nodes,
                                   const std::vector<models::Ptr<models::LearningStatus>>& statuses,
                                   const QDateTime& reference, NodeCallback onNode, QWidget* parent)
    : QWidget(parent), entries_(reviewEntries(nodes, statuses, reference)) {
    auto* column = bareColumn(this, 0);
    if (entries_.empty()) {
        column->addWidget(new app::shared_views::EmptyStateView({.title = QStringLiteral("暂无题型节点"), .compact = true}));
        return;
    }
    // Counted from the same entries as the rows below, so the bar and the list cannot disagree.
    column->addWidget(new ReviewStatusSummaryBar(countByStatus(entries_)));
    column->addSpacing(12);
    for (const auto& entry : entries_) {
        std::function<void()> press;
        // The node is copied into the action, so it does not hold a reference to the loop's entry.
        if (onNode) press = [onNode, node = entry.node] { onNode(node); };
        auto* row = new PressableRow(std::move(press));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(0);
        line->addWidget(new StatusDot(entry.state.status, entry.state.understood));
        line->addSpacing(10);
        // With the state text's factor of 2 below, the title gets three fifths of the width that
        // is shared out between them.
        line->addWidget(nodeTitleLine(entry.node->title()), 3);
        line->addSpacing(8);
        auto* state = mutedText(nodeReviewStatusLabel(entry.state.status) + QStringLiteral(" · ") +
                                (entry.state.understood ? QStringLiteral("已理解") : QStringLiteral("未理解")));
        state->setMaxLines(1);
        line->addWidget(state, 2);
        column->addWidget(row);
        column->addSpacing(8);
    }
}

ReviewStatusMindmap::ReviewStatusMindmap(platform::state::Container* container,
                                         const models::Ptr<models::Spectrum>& spectrum,
                                         const std::vector<models::Ptr<models::LearningStatus>>& statuses,
                                         const QDateTime& reference, NodeCallback onNode, QWidget* parent)
    : QWidget(parent) {
    auto* column = bareColumn(this, 0);
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 1000;
    // The height is 45 percent of the usable screen but at least 400: a height of 1080 gives 486,
    // while 800 would give 360 and is raised to 400. Without a screen the assumed 1000 gives 450.
    setFixedHeight(std::max(400, int(screenHeight * 0.45)));
    std::shared_ptr<const editor::MindMapIndex> index;
    try {
        // Built before the view is created, so a failure leaves view_ null and only the message in
        // the column.
        index = std::make_shared<const editor::MindMapIndex>(editor::MindMapIndex::build({.spectrum = spectrum}));
    } catch (const std::exception&) {
        // A copy naming children it does not hold: the list still shows it.
        column->addWidget(sectionMessage(QStringLiteral("题谱数据异常")), 0, Qt::AlignCenter);
        return;
    }
    // The last status of a node wins, as in the list.
    std::unordered_map<protocol::Uuid, NodeReviewState> states;
    // Null statuses are skipped. The states are worked out once against the reference time, so the
    // colours do not shift while the map is open.
    for (const auto& status : statuses)
        if (status) states.insert_or_assign(status->nodeId(), reviewStateOf(status.get(), reference));
    view_ = new mindmap::canvas::MindmapView(container);
    mindmap::canvas::MindmapViewConfig config;
    config.index = index;
    config.type = mindmap::canvas::MindmapType::preview;
    // The builder is stored in the view's configuration and reads this widget's palette, so it
    // checks that the widget still exists.
    QPointer<QWidget> self(this);
    // The map of states moves into the builder because it is needed after the constructor has
    // returned.
    config.nodeBuilder = [states = std::move(states), onNode, self](QWidget*, const editor::NodePtr& node,
                                                                   const editor::NodePtr&) {
        mindmap::cards::MindmapNodeCard card;
        card.node = node;
        if (onNode) card.onTap = [onNode](const editor::NodePtr& tapped) { onNode(tapped); };
        // Nodes of other kinds keep the card's default look but can still be tapped.
        if (node->kind() == models::ServerNodeKind::problem && self) {
            const auto found = states.find(node->id());
            // A problem node without a learning status gets the default state, so it is still
            // coloured.
            const auto state = found == states.end() ? NodeReviewState{} : found->second;
            // Looked up for each card, so a card built after a palette change takes the new
            // colours.
            const auto theme = platform::ui::themeForPalette(self->palette());
            card.fillColor = platform::ui::withOpacity(reviewStatusColor(*theme, state.status), 0.28);
            // The accent plays the part of the ring around the dot in the list: understood is
            // shown apart from the review status.
            if (state.understood) card.accentColor = theme->colors.primary;
        }
        return card;
    };
    view_->setConfig(std::move(config));
    column->addWidget(view_);
}

}  // namespace commerce::analytics::views
