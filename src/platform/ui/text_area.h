#pragma once

#include "platform/ui/themed.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace platform::ui {

// A multi-line text input in the box of TextField: a plain-text editor
// between a least and a greatest number of lines. It grows with its text
// up to the greatest, then scrolls. Enter and Ctrl+Enter insert a line
// break; nothing is sent from the keyboard.
class TextArea : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit TextArea(int minLines = 2, int maxLines = 4, QWidget* parent = nullptr);

    [[nodiscard]] QPlainTextEdit* editor() const { return edit_; }
    [[nodiscard]] QString text() const { return edit_->toPlainText(); }
    void setText(const QString& text) { edit_->setPlainText(text); }
    void setPlaceholderText(const QString& text) { edit_->setPlaceholderText(text); }
    void setReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }
    void setError(bool error);
    [[nodiscard]] bool hasError() const { return error_; }
    [[nodiscard]] int minLines() const { return minLines_; }
    [[nodiscard]] int maxLines() const { return maxLines_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height that shows `lines` lines of text inside the box.
    [[nodiscard]] int heightFor(int lines) const;
    // The number of lines the text takes at the current width.
    [[nodiscard]] int textLines() const;
    // The same within the bounds.
    [[nodiscard]] int shownLines() const;
    void fitHeight();

    QPlainTextEdit* edit_;
    int minLines_;
    int maxLines_;
    bool error_ = false;
};

}  // namespace platform::ui
