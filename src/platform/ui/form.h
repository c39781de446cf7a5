#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace platform::ui {

// The keyboard behaviour of a form, attached to the widget that holds its
// fields. Enter or the keypad's Enter in any single-line field inside it
// presses the form's primary button: the first of its primaries that is
// shown, so a form whose step changes (send a code, then verify it) names
// both. A disabled primary swallows the key and nothing happens. Forms nest:
// the innermost form around the field answers. When the form is shown, the
// keyboard focus goes to its first empty field, in visual order, unless an
// empty field of it already holds the focus.
class Form : public QObject {
    Q_OBJECT

public:
    explicit Form(QWidget* area);

    void addPrimary(QAbstractButton* button);
    // The primary Enter presses now, or null when none is shown.
    [[nodiscard]] QAbstractButton* currentPrimary() const;
    [[nodiscard]] QWidget* area() const { return area_; }

    // Presses the current primary when it is enabled; true when it pressed.
    bool submit();
    // Focuses the first shown, editable, empty field; false when there is none.
    bool focusFirstEmptyField();
    // The fields a user can type into, in visual order (top to bottom, then
    // left to right).
    [[nodiscard]] std::vector<QLineEdit*> editableFields() const;

    // The innermost form whose area holds `widget`, or null.
    [[nodiscard]] static Form* of(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusOnShow();

    QWidget* area_;
    std::vector<QPointer<QAbstractButton>> primaries_;
    bool focusQueued_ = false;
};

}  // namespace platform::ui
