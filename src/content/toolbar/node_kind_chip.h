#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/solution_flow.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

namespace content::toolbar {

using protocol::models::ServerNodeKind;

inline constexpr qreal kKindChipSize = 10;

// The kind's own colour: section muted, directory secondary foreground,
// problem primary.
[[nodiscard]] QColor nodeKindColor(ServerNodeKind kind, const platform::ui::Theme& theme);

// The 10 × 10 mark that tells a node's kind by its shape: a diamond for a
// section, a rounded square for a directory, a circle for a problem; centred
// in `rect`, in `color` or else the kind's own.
void paintNodeKindChip(QPainter& painter, const QRectF& rect, ServerNodeKind kind, const std::optional<QColor>& color,
                       const platform::ui::Theme& theme);

class NodeKindChip : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NodeKindChip(ServerNodeKind kind, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    void setKind(ServerNodeKind kind);
    [[nodiscard]] ServerNodeKind kind() const { return kind_; }
    [[nodiscard]] QSize sizeHint() const override { return {int(kKindChipSize), int(kKindChipSize)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ServerNodeKind kind_;
    std::optional<QColor> color_;
};

}  // namespace content::toolbar
