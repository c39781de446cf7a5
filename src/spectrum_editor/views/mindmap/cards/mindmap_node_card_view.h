#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"

#include <QWidget>

#include <optional>

namespace platform::ui {
class Tooltip;
}

namespace mindmap::cards {

// A node card as a widget of its own, for the places that list nodes outside
// the map (the map paints its cards on one canvas instead). It follows the
// card's rules: taps and secondary taps in `action`, pointers passed on to
// what lies below in `display`, the disabled look for an `action` card
// without callbacks, and the tooltip on hover and long press.
class MindmapNodeCardView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MindmapNodeCardView(MindmapNodeCard card, QWidget* parent = nullptr);

    void setCard(MindmapNodeCard card);
    [[nodiscard]] const MindmapNodeCard& card() const { return card_; }

    // The width of the card laid out without a limit.
    [[nodiscard]] qreal naturalWidth() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    // The text the tooltip shows where the pointer rests now (the warning
    // icon and the last-taught mark have their own).
    [[nodiscard]] QString tooltipText() const { return tooltipText_; }
    [[nodiscard]] platform::ui::Tooltip* tooltip() const { return tooltip_; }

protected:
    void themeChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] const PreparedCard& preparedFor(std::optional<qreal> width) const;
    void updateTooltipText(QPointF position);
    void remeasure();

    MindmapNodeCard card_;
    mutable std::optional<PreparedCard> natural_;
    mutable std::optional<PreparedCard> sized_;
    mutable qreal sizedWidth_ = -1;
    platform::ui::Tooltip* tooltip_ = nullptr;
    QString tooltipText_;
    bool hovered_ = false;
    bool pressed_ = false;
    Qt::MouseButton pressButton_ = Qt::NoButton;
};

}  // namespace mindmap::cards
