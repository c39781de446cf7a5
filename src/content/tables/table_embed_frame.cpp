/*
 * Draws what a table embed shows, in two ways: TableFrameContent paints it into a rectangle, and
 * TableEmbedFrame is a widget that paints the text lines itself and puts the table on a canvas
 * inside a sideways scroll view. Both stack padding, lines, table and hint by the same sums as
 * height(), so a change of spacing has to reach all of them. New content and a resize both place
 * the table again, as the width decides whether the scroll bar needs room.
 */
#include "content/tables/table_embed_frame.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace content::tables {

namespace {

constexpr double kHintGap = 4;

// Paints the shared layout at its natural size.
class TableLayoutCanvas : public QWidget {
public:
    explicit TableLayoutCanvas(QWidget* parent) : QWidget(parent) {}
    void setLayout(std::shared_ptr<const TableEmbedLayout> layout) {
        layout_ = std::move(layout);
        const QSizeF size = layout_ ? layout_->size() : QSizeF();
        // Lines sit on both outer edges, so a table 300 wide needs 301 pixels. Without a layout,
        // QSizeF() is -1 by -1, which makes the canvas 0 by 0.
        setFixedSize(QSizeF(size.width() + 1, size.height() + 1).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!layout_) return;
        QPainter painter(this);
        // The half pixel puts one-pixel lines on pixel centres; the event's rectangle spares
        // painting cells outside the exposed part.
        layout_->paint(painter, {0.5, 0.5}, QRectF(event->rect()));
    }

private:
    std::shared_ptr<const TableEmbedLayout> layout_;
};

// A vertical wheel, also over the bar, belongs to the editor: scrolling the
// page past a table must not catch on the bar passing under the pointer.
int sidewaysDelta(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    // A wheel delta of (0, 120) gives 0, and 120 with Shift held; a horizontal part wins over
    // both.
    return delta.x() != 0 ? delta.x() : (event.modifiers() & Qt::ShiftModifier ? delta.y() : 0);
}

class SidewaysBar : public QScrollBar {
public:
    SidewaysBar() : QScrollBar(Qt::Horizontal) { setFocusPolicy(Qt::NoFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (sidewaysDelta(*event) == 0) event->ignore();
        else QScrollBar::wheelEvent(event);
    }
};

// Sideways only: a vertical wheel is left to the editor around it.
class SidewaysScroll : public QScrollArea {
public:
    explicit SidewaysScroll(QWidget* parent) : QScrollArea(parent) {
        setHorizontalScrollBar(new SidewaysBar);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(false);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setObjectName(QStringLiteral("table-embed-horizontal-scroll"));
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const int sideways = sidewaysDelta(*event);
        QScrollBar* bar = horizontalScrollBar();
        if (sideways == 0 || bar->maximum() == 0) {
            event->ignore();
            return;
        }
        const int before = bar->value();
        // A notch of 120 moves three single steps: with a step of 20, 120 * 20 / 40 = 60 pixels,
        // to the left for a positive delta.
        bar->setValue(before - sideways * bar->singleStep() / 40);
        // At an end the wheel goes on to the editor.
        if (bar->value() == before) event->ignore();
        else event->accept();
    }
};

}  // namespace

TableFrameLine TableFrameLine::make(QString text, QFont font, QColor color, double gapBelow) {
    // The gap is part of the line's height, so stacking lines needs no extra spacing: a font
    // height of 20 with 6 below makes 26. Measured before the font is moved away.
    const double height = QFontMetricsF(font).height() + gapBelow;
    return {std::move(text), std::move(font), std::move(color), height};
}

double TableFrameLine::paint(QPainter& painter, double x, double y, double width) const {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(x, y, width, height), Qt::AlignLeft | Qt::AlignTop,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    return y + height;
}

double TableFrameContent::tableTop() const {
    double y = kPadding;
    for (const auto& line : above) y += line.height;
    return y;
}

bool TableFrameContent::widerThan(double lineWidth) const { return layout && layout->size().width() + 1 > lineWidth; }

double TableFrameContent::height(double lineWidth, double scrollBarExtent) const {
    // For example, a caption line of 26 puts the table at 8 + 26 = 34. The lower padding makes 42,
    // a table of 100 makes 143, a scroll bar of 15 makes 158, and a hint of 16 after its gap of 4
    // makes 178.
    double height = tableTop() + kPadding;
    if (layout) height += layout->size().height() + 1 + (widerThan(lineWidth) ? scrollBarExtent : 0);
    if (hint) height += kHintGap + hint->height;
    return height;
}

void TableFrameContent::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    double y = rect.top() + kPadding;
    for (const auto& line : above) y = line.paint(painter, rect.left(), y, rect.width());
    if (layout) {
        layout->paint(painter, {rect.left() + 0.5, y + 0.5}, rect);
        y += layout->size().height() + 1;
    }
    if (hint) hint->paint(painter, rect.left(), y + kHintGap, rect.width());
    painter.restore();
}

TableEmbedFrame::TableEmbedFrame(std::shared_ptr<const TableFrameContent> content)
    : scroll_(new SidewaysScroll(this)), canvas_(new TableLayoutCanvas(nullptr)) {
    setObjectName(QStringLiteral("table-embed-frame"));
    setFocusPolicy(Qt::NoFocus);
    // The scroll view takes ownership of the canvas, which was made without a parent.
    scroll_->setWidget(canvas_);
    // Not the editor's text cursor: the table is no text to place a caret in.
    setTapAction({});
    setContent(std::move(content));
}

void TableEmbedFrame::setTapAction(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    const auto cursor = onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor;
    setCursor(cursor);
    canvas_->setCursor(cursor);
}

void TableEmbedFrame::setContent(std::shared_ptr<const TableFrameContent> content) {
    content_ = std::move(content);
    // The cast reaches the canvas's own setLayout(); QWidget has one of the same name that takes a
    // QLayout.
    static_cast<TableLayoutCanvas*>(canvas_)->setLayout(content_ ? content_->layout : nullptr);
    scroll_->setVisible(content_ && content_->layout);
    placeTable();
    update();
}

int TableEmbedFrame::scrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_); }

void TableEmbedFrame::placeTable() {
    if (!content_ || !content_->layout) return;
    const double tableHeight = content_->layout->size().height() + 1;
    const bool wide = content_->widerThan(width());
    // Rounded up so the last line is not cut, with the bar's extent added so that the bar lies
    // below the table and not over its last row.
    scroll_->setGeometry(0, int(content_->tableTop()), width(), int(std::ceil(tableHeight)) + (wide ? scrollBarExtent() : 0));
}

void TableEmbedFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTable();
}

void TableEmbedFrame::paintEvent(QPaintEvent*) {
    if (!content_) return;
    QPainter painter(this);
    double y = TableFrameContent::kPadding;
    for (const auto& line : content_->above) y = line.paint(painter, 0, y, width());
    // QRect::bottom() is the last pixel inside: a view at 34 with height 101 ends at 134, so the
    // hint starts at 135 + 4 = 139, in step with height().
    if (content_->hint) content_->hint->paint(painter, 0, scroll_->geometry().bottom() + 1 + kHintGap, width());
}

// Presses on the table reach here too: the canvas and the scroll view take
// none. The scroll bar takes its own, so dragging it is no tap.
void TableEmbedFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->globalPosition().toPoint();
    event->accept();
}

void TableEmbedFrame::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared on each release, whatever the button, so one press leads to one tap at most.
    const auto pressed = std::exchange(pressedAt_, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || !onTap_) return;
    // With a drag distance of 10, a move of 6 across and 5 down counts as 11 and is no tap.
    if ((event->globalPosition().toPoint() - *pressed).manhattanLength() > QApplication::startDragDistance()) return;
    if (!rect().contains(event->position().toPoint())) return;
    onTap_();
}

}  // namespace content::tables
