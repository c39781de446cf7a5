#pragma once

#include "content/toolbar/rich_inline_text.h"
#include "platform/ui/themed.h"
#include "protocol/models/solution_flow.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace content::toolbar {

class NodeKindChip;

// The chip of a referenced node: its kind's mark, 4 apart, and a button in
// the secondary style whose face is the title as one line of inline rich
// text (formulas rendered, cut with an ellipsis). Without a tap the button
// is disabled.
class NamedActionTile : public QWidget {
    Q_OBJECT

public:
    NamedActionTile(const QString& title, std::optional<protocol::models::ServerNodeKind> kind,
                    std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QAbstractButton* button() const { return button_; }
    [[nodiscard]] NodeKindChip* kindChip() const { return chip_; }

private:
    NodeKindChip* chip_ = nullptr;
    QAbstractButton* button_;
};

// The view of a presentation's node-reference embed: the payload's node as a
// NamedActionTile (titled "节点" without a title; tappable when the id names
// a node the lookup knows), left-aligned in a box keyed
// "presentation-nodes-embed-shell"; "[节点]" in the muted colour for a payload
// that does not read.
struct PresentedNode {
    protocol::models::ServerNodeKind kind;
};
using PresentedNodeLookup = std::function<std::optional<PresentedNode>(const QString& nodeId)>;
[[nodiscard]] QWidget* buildPresentationNodesEmbedShell(const QString& payloadText, const PresentedNodeLookup& lookup,
                                                        std::function<void(const QString& nodeId)> onOpenNode,
                                                        QWidget* parent = nullptr);

}  // namespace content::toolbar
