#pragma once

#include "commerce/analytics/drill_down_format.h"
#include "commerce/analytics/views/mastery_panel.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Switch;
}

namespace commerce::analytics::views {

// A label over a value in a secondary badge; a dimmed value is muted.
class ReaderMetricChip : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ReaderMetricChip(const QString& label, const QString& value, bool dimmed, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Who the reader is and the reader's eight figures.
class ReaderDetailHeader : public QWidget {
    Q_OBJECT

public:
    ReaderDetailHeader(const models::SpectrumStudentDetail& detail, const QString& subtitle, QWidget* parent = nullptr);
};

// The drill-downs from one node into another, in the server's order, each
// bar as strong as its share of the largest count. An edge whose target is
// not in the spectrum is left out; pressing a row opens the target.
class DrillDownEdgeList : public QWidget {
    Q_OBJECT

public:
    DrillDownEdgeList(const models::Spectrum& spectrum, const models::DrillDownStats& stats, NodeCallback onNode,
                      QWidget* parent = nullptr);
    [[nodiscard]] int rowCount() const { return rows_; }

private:
    int rows_ = 0;
};

// The list/mind-map switch of a reader's progress (true: the mind map).
class MasteryViewSwitch : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    MasteryViewSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Switch* control() const { return switch_; }

private:
    platform::ui::Switch* switch_;
};

// The entry into the read-only preview at `node`; a note when there is
// nothing to preview.
class ReadOnlyPreviewEntry : public QWidget {
    Q_OBJECT

public:
    ReadOnlyPreviewEntry(const models::Spectrum* spectrum, const NodePtr& node, std::function<void()> onOpen,
                         QWidget* parent = nullptr);
};

}  // namespace commerce::analytics::views
