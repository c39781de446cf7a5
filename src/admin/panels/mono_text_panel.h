#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

class QLabel;

namespace admin {

// The console's read-out of a server answer: lines of plain text, selectable,
// in a monospace face inside a box with a thin border, as tall as its text.
// Empty text hides the panel.
class MonoTextPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MonoTextPanel(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;

private:
    QLabel* text_;
};

}  // namespace admin
