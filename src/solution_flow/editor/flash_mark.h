#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

namespace solution_flow::flow_editor {

// The mark of a flash over a field or a card: a frame in the theme's primary
// colour with a faint fill, laid over its target (a field's frame, a card),
// following the target's place and size and letting every press through.
class FlashMark : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // Beside `target`, in the target's parent; it goes with the target.
    explicit FlashMark(QWidget* target);
    [[nodiscard]] QWidget* target() const { return target_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> target_;
};

}  // namespace solution_flow::flow_editor
