/*
 * Draws a tinted, rounded frame over another widget, as a sibling in the same parent. An event
 * filter on the target hears it move or resize and runs follow(), which copies the geometry and
 * raises the mark again.
 */
#include "solution_flow/editor/flash_mark.h"

#include "platform/ui/surface.h"

#include <QEvent>
#include <QPainter>

namespace solution_flow::flow_editor {

FlashMark::FlashMark(QWidget* target) : Themed<QWidget>(target->parentWidget()), target_(target) {
    setObjectName(QStringLiteral("flow-editor-flash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    target->installEventFilter(this);
    // The parent owns the mark, so without this it would stay behind when the target alone is
    // destroyed.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
    show();
}

void FlashMark::follow() {
    if (!target_) return;
    // Both geometries are in the shared parent's coordinates, so no mapping is needed.
    setGeometry(target_->geometry());
    raise();
}

bool FlashMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) follow();
    if (watched == target_ && event->type() == QEvent::Hide) hide();
    return Themed<QWidget>::eventFilter(watched, event);
}

void FlashMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto fill = theme().colors.primary;
    fill.setAlphaF(0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // One pixel in on each side: a 100 by 40 mark gets a 98 by 38 fill.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    platform::ui::paintSurface(painter, QRectF(rect()), Qt::transparent, theme().colors.primary, 2, 10);
}

}  // namespace solution_flow::flow_editor
