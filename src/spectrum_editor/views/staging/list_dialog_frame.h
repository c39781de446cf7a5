#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace platform::ui {
class ScrollArea;
}

// The frame the staging library and the recycle bin share: a card of the
// dialog's colours with a header row (back button first) and a scrolling
// body that the owner replaces as its data changes.
namespace workspace {

class ListDialogFrame : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ListDialogFrame(QWidget* parent = nullptr);

    // The header after the back button.
    [[nodiscard]] QHBoxLayout* header() const { return header_; }
    // Replaces the body (the frame takes it), at the top of the area.
    void setBody(QWidget* body);
    [[nodiscard]] QWidget* body() const { return body_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* header_;
    platform::ui::ScrollArea* scroll_;
    QWidget* body_ = nullptr;
};

}  // namespace workspace
