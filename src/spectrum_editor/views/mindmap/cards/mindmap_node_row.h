#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"

#include <QWidget>

namespace content::toolbar {
class NodeKindChip;
}

namespace mindmap::cards {

class MindmapNodeCardView;

inline constexpr qreal kNodeRowSpacing = 4;

// What a node row takes; every other card input keeps its default.
struct MindmapNodeRowInputs {
    NodePtr node;
    std::function<void(const NodePtr& node)> onTap;
    std::optional<NodeInteractionMode> mode;
    std::optional<NodeSyncVisualState> syncState;
    bool alert = false;
    bool fillWidth = false;
};

// The node lists' row: the node's kind chip, 4 apart from its card, the card
// at most the row's width less those 14.
class MindmapNodeRow : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MindmapNodeRow(MindmapNodeRowInputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] const MindmapNodeRowInputs& inputs() const { return inputs_; }
    [[nodiscard]] MindmapNodeCardView* cardView() const { return card_; }
    // The row at its own width: chip, gap and the card at its natural width,
    // not stretched.
    [[nodiscard]] qreal naturalWidth() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MindmapNodeRowInputs inputs_;
    content::toolbar::NodeKindChip* chip_;
    MindmapNodeCardView* card_;
};

}  // namespace mindmap::cards
