#pragma once

#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/views/mastery_panel.h"
#include "platform/ui/themed.h"

#include <QDateTime>
#include <QWidget>

#include <array>

namespace platform::state {
class Container;
}
namespace mindmap::canvas {
class MindmapView;
}

namespace commerce::analytics::views {

// The theme colour of a review status.
[[nodiscard]] QColor reviewStatusColor(const platform::ui::Theme& theme, NodeReviewStatus status);

// The share of each status as one bar, and a legend of all four.
class ReviewStatusSummaryBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReviewStatusSummaryBar(const std::array<std::int64_t, kNodeReviewStatusCount>& counts,
                                    QWidget* parent = nullptr);
    // The segments' widths at `width`, in status order (0 for an empty one).
    [[nodiscard]] std::array<double, kNodeReviewStatusCount> segmentWidths(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::int64_t, kNodeReviewStatusCount> counts_;
    QWidget* bar_;
};

// Every problem node of a reader's copy with its review status, the most
// urgent first, under the summary bar.
class ReviewStatusList : public QWidget {
    Q_OBJECT

public:
    ReviewStatusList(const std::vector<NodePtr>& nodes, const std::vector<models::Ptr<models::LearningStatus>>& statuses,
                     const QDateTime& reference, NodeCallback onNode, QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<NodeReviewEntry>& entries() const { return entries_; }

private:
    std::vector<NodeReviewEntry> entries_;
};

// The reader's copy as a mind map whose problem nodes take their status
// colours. A copy the mind map cannot index shows "题谱数据异常" instead.
class ReviewStatusMindmap : public QWidget {
    Q_OBJECT

public:
    ReviewStatusMindmap(platform::state::Container* container, const models::Ptr<models::Spectrum>& spectrum,
                        const std::vector<models::Ptr<models::LearningStatus>>& statuses, const QDateTime& reference,
                        NodeCallback onNode, QWidget* parent = nullptr);
    // Null when the copy could not be indexed.
    [[nodiscard]] mindmap::canvas::MindmapView* view() const { return view_; }

private:
    mindmap::canvas::MindmapView* view_ = nullptr;
};

}  // namespace commerce::analytics::views
