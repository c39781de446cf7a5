#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "spectrum_editor/views/mindmap/lists/list_width_measurement.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {
class ItemGroup;
}

namespace mindmap::lists {

// The width of one row's own row (chip, gap and card at its natural width),
// or none when the row is not laid out yet. Tests give one that fails.
using RowWidthProbe = std::function<std::optional<double>(const cards::MindmapNodeRow* row, int index)>;
[[nodiscard]] RowWidthProbe laidOutRowWidth();

struct PasteBoardListInputs {
    int count = 0;
    // Derived by the caller from the rows' contents: a change means new rows.
    qint64 signature = 0;
    std::function<editor::NodePtr(int index)> nodeAt;
    // The press action of a row, or none for a disabled item.
    std::function<std::function<void()>(int index)> onPressAt;
    std::function<std::optional<cards::NodeSyncVisualState>(int index)> syncStateAt;
    std::function<std::optional<bool>(int index)> alertAt;
};

// A menu-like group of node rows, one pressable item each (the staging
// library's picker, the choice of existing child nodes). After the first
// frame it measures its rows and takes the widest one plus the items' 32 of
// padding, at most the width it is offered, centred in it.
class PasteBoardListView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PasteBoardListView(QWidget* parent = nullptr);

    void setInputs(PasteBoardListInputs inputs);
    void setRowWidthProbe(RowWidthProbe probe) { probe_ = std::move(probe); }

    [[nodiscard]] platform::ui::ItemGroup* group() const { return group_; }
    [[nodiscard]] cards::MindmapNodeRow* rowAt(int index) const { return rows_[std::size_t(index)]; }
    [[nodiscard]] const ListWidthMeasurement& measurement() const { return measurement_; }
    // The width the group takes now.
    [[nodiscard]] double groupWidth() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildRows();
    void placeGroup();
    [[nodiscard]] double offeredWidth() const;
    [[nodiscard]] RowMeasurement measureRows(double offered) const;

    PasteBoardListInputs inputs_;
    RowWidthProbe probe_ = laidOutRowWidth();
    platform::ui::ItemGroup* group_;
    std::vector<cards::MindmapNodeRow*> rows_;
    std::vector<QWidget*> titleBoxes_;
    ListWidthMeasurement measurement_;
};

}  // namespace mindmap::lists
