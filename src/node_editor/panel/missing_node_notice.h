#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace node_editor {

// Covers the node panel's editors while the selected node is not in the
// current snapshot: a dark barrier that takes every tap and does not go
// away by one, with a card saying why editing is locked.
class MissingNodeNotice : public QWidget {
    Q_OBJECT

public:
    explicit MissingNodeNotice(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace node_editor
