#pragma once

#include "commerce/analytics/drill_down_format.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace commerce::analytics::views {

using NodeCallback = std::function<void(const NodePtr& node)>;

// A bar and a dot coloured from faint muted to primary by the in-cycle
// ratio; a primary ring round the dot as strong as the understood ratio.
class ReviewRatioIndicator : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ReviewRatioIndicator(double inCycleRatio, double comprehendedRatio, QWidget* parent = nullptr);
    [[nodiscard]] QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double inCycle_;
    double comprehended_;
};

// The product's review summary: the in-cycle rate over all review items,
// what waits for review, and the understood and reached rates.
class ReviewCycleSummaryCard : public QWidget {
    Q_OBJECT

public:
    explicit ReviewCycleSummaryCard(const ReviewAggregateSummary& summary, QWidget* parent = nullptr);
};

// One problem node's figures among R readers; pressing it opens the node
// when the spectrum has it.
class ProblemTypeReviewRow : public QWidget {
    Q_OBJECT

public:
    ProblemTypeReviewRow(const NodePtr& node, const models::SpectrumNodeReviewAggRow& row, std::int64_t readers,
                         NodeCallback onPress, QWidget* parent = nullptr);
};

// The mastery of a product's problem nodes: the summary, a note for a small
// sample, and the rows, those needing attention first.
class ProblemTypeMasteryPanel : public QWidget {
    Q_OBJECT

public:
    ProblemTypeMasteryPanel(const models::Spectrum& spectrum, const models::SpectrumNodeReviewAgg& agg,
                            NodeCallback onNode, QWidget* parent = nullptr);
};

}  // namespace commerce::analytics::views
