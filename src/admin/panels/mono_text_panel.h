#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

class QPlainTextEdit;

namespace admin {

// The console's read-out of a server answer: lines of plain text in a
// read-only, selectable monospace box with a thin border, as tall as its
// text. Empty text hides the panel.
class MonoTextPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MonoTextPanel(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QPlainTextEdit* editor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void themeChanged() override;

private:
    void fitHeight();

    QPlainTextEdit* editor_;
};

}  // namespace admin
