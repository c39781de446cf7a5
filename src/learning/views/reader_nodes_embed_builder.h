#pragma once

#include "platform/richtext/embed_view.h"
#include "protocol/models/solution_flow.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Node references in reader content: chips that take the reader into the
// referenced node, or tell why they cannot.
namespace learning::views {

// Called with the view the chip sits in and the node token; not awaited.
using ReaderDrillAction = std::function<void(QWidget* context, const QString& nodeToken)>;

// What one chip shows and does, read from the embed's payload.
struct DrillNodeChip {
    QString title;
    std::optional<protocol::models::ServerNodeKind> kind;
    bool locked = false;
    // Drills, for a chip that may.
    std::optional<QString> drillToken;
    // The locked chip's toast text.
    QString lockedReason;
    [[nodiscard]] bool hasTap() const { return locked || drillToken.has_value(); }
};

// A missing title reads "未知节点"; any field of the wrong type, or a payload
// that is not an object, gives "节点数据错误" with no tap.
[[nodiscard]] DrillNodeChip drillNodeChipOf(const platform::json::Json& embed, bool allowDrill, bool canDrill);

// The builder of "nodes" embeds in reader content.
class ReaderNodesEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    ReaderNodesEmbedBuilder(bool allowDrill, ReaderDrillAction onDrill);
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    bool allowDrill_;
    ReaderDrillAction onDrill_;
};

}  // namespace learning::views
