#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {
class TileGroup;
}

namespace mindmap::lists {

struct NodeListInputs {
    int count = 0;
    qint64 signature = 0;
    // The node of a row, or null for a missing node.
    std::function<editor::NodePtr(int index)> nodeAt;
    std::function<void(QWidget* context, const editor::NodePtr& node)> onNodeTap;
    std::function<std::optional<cards::NodeSyncVisualState>(int index)> syncStateAt;
    std::function<bool(int index)> alertAt;
    // The tile's suffix and details (the list takes them; null for none).
    std::function<QWidget*(QWidget* context, int index)> suffixAt;
    std::function<QWidget*(QWidget* context, int index)> detailsAt;
    // The whole tile of a missing node, or null for the default one.
    std::function<QWidget*(QWidget* context, int index)> missingAt;
    // What a row shows beyond its node (its looks, its suffix's state). With
    // it, new inputs keep the tile of every row whose node object and key
    // were already shown and build only the others; without it, every row
    // is built again.
    std::function<qint64(int index)> rowKeyAt;
};

// A group of tiles, each a node card that can be tapped, with a suffix and
// details per tile (the staging library, the recycle bin, branch usages).
// After the first frame it measures the rows that have a node and puts each
// row in a box of the widest one, at most the offered width, centred; a
// change of the offered width by more than 0.5 measures again. Inputs that
// only drop or move rows it has measured keep the width (or shrink it to the
// widest row left) without a new pass.
class NodeListView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NodeListView(QWidget* parent = nullptr);

    void setInputs(NodeListInputs inputs);
    void setRowWidthProbe(RowWidthProbe probe) { probe_ = std::move(probe); }

    [[nodiscard]] platform::ui::TileGroup* group() const { return group_; }
    // The row of a node, or null for a missing one.
    [[nodiscard]] cards::MindmapNodeRow* rowAt(int index) const { return rows_[std::size_t(index)].view; }
    [[nodiscard]] QWidget* tileAt(int index) const;
    [[nodiscard]] const ListWidthMeasurement& measurement() const { return measurement_; }
    [[nodiscard]] bool isResetScheduled() const { return resetScheduled_; }

    [[nodiscard]] static QString missingNodeText(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        editor::NodePtr node;
        qint64 key = 0;
        QWidget* tile = nullptr;
        // Null for a missing node.
        cards::MindmapNodeRow* view = nullptr;
        QWidget* cell = nullptr;
        // The natural width the last pass measured.
        std::optional<double> natural;
        // The rounded width the row was placed at, -2 placed without one,
        // -1 not placed yet.
        int placedWidth = -1;
        // Whether new inputs may keep it (not a default missing tile).
        bool reusable = false;
    };

    // Returns whether every row was kept from the rows shown before.
    bool buildRows();
    [[nodiscard]] Row buildRow(int index);
    void placeRows();
    void laidOut();
    [[nodiscard]] double offeredWidth() const;
    [[nodiscard]] bool hasAnyNode() const;
    [[nodiscard]] RowMeasurement measureRows(double offered);

    NodeListInputs inputs_;
    RowWidthProbe probe_ = laidOutRowWidth();
    platform::ui::TileGroup* group_;
    std::vector<Row> rows_;
    ListWidthMeasurement measurement_;
    bool resetScheduled_ = false;
};

}  // namespace mindmap::lists
