/*
 * Covers its area with a dimming sheet and a centred notice card, and stops mouse presses there
 * from passing on to its parent.
 */
#include "node_editor/panel/missing_node_notice.h"

#include "platform/ui/card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace node_editor {

MissingNodeNotice::MissingNodeNotice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("node-editor-missing-node-notice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    auto* card = new platform::ui::Card;
    card->setMaximumWidth(420);
    card->setTitle(QStringLiteral("当前快照暂无该节点"));
    card->setDescription(QStringLiteral("右侧编辑已临时锁定。可通过重做恢复该节点后继续编辑与保存。"));
    column->addWidget(card, 0, Qt::AlignCenter);
}

void MissingNodeNotice::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // An alpha of 102 out of 255 is 40 percent black, so what lies below stays visible.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

// An ignored press would travel on to the parent widget.
void MissingNodeNotice::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace node_editor
