#pragma once

#include "platform/ui/themed.h"

#include <QLineEdit>
#include <QWidget>

class QPainter;

namespace platform::ui {

class IconView;
struct Theme;

// The box of every one-line field: the rounded, bordered rectangle of
// TextField, with the focus ring while `focused` and the destructive border
// while `error`. Fields of other kinds (a date shown in a box, say) draw the
// same box, so the fields of a form look alike.
void paintFieldBox(QPainter& painter, const QRectF& rect, const Theme& theme, bool focused, bool error = false);

// A one-line text input: a rounded, bordered box around a plain QLineEdit,
// with optional icons before and after the text. The border shows the focus
// ring while the field has the keyboard focus and the destructive colour
// while it is marked as in error.
class TextField : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* lineEdit() const { return edit_; }
    [[nodiscard]] QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); }
    void setPlaceholderText(const QString& text) { edit_->setPlaceholderText(text); }
    void setEchoMode(QLineEdit::EchoMode mode) { edit_->setEchoMode(mode); }
    void setLeadingIcon(const QString& icon);
    void setTrailingIcon(const QString& icon);
    void setError(bool error);
    [[nodiscard]] bool hasError() const { return error_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString& text);
    void returnPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    IconView* leading_;
    IconView* trailing_;
    bool error_ = false;
};

}  // namespace platform::ui
