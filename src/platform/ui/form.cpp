#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

bool isEnterKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isTypable(const QLineEdit* edit, const QWidget* area) {
    return edit->isVisibleTo(area->window()) && edit->isEnabled() && !edit->isReadOnly() &&
           edit->focusPolicy() != Qt::NoFocus;
}

}  // namespace

Form::Form(QWidget* area) : QObject(area), area_(area) {
    setObjectName(QStringLiteral("form"));
    area->installEventFilter(this);
}

void Form::addPrimary(QAbstractButton* button) { primaries_.emplace_back(button); }

QAbstractButton* Form::currentPrimary() const {
    for (const auto& button : primaries_) {
        if (button && button->isVisibleTo(area_)) return button;
    }
    return nullptr;
}

bool Form::submit() {
    QAbstractButton* button = currentPrimary();
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

std::vector<QLineEdit*> Form::editableFields() const {
    std::vector<QLineEdit*> fields;
    for (auto* edit : area_->findChildren<QLineEdit*>()) {
        if (isTypable(edit, area_)) fields.push_back(edit);
    }
    const auto position = [this](const QWidget* widget) { return widget->mapTo(area_, QPoint(0, 0)); };
    std::stable_sort(fields.begin(), fields.end(), [&](const QLineEdit* a, const QLineEdit* b) {
        const QPoint pa = position(a);
        const QPoint pb = position(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return fields;
}

bool Form::focusFirstEmptyField() {
    for (QLineEdit* field : editableFields()) {
        if (!field->text().isEmpty()) continue;
        field->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

Form* Form::of(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* form = at->findChild<Form*>(QStringLiteral("form"), Qt::FindDirectChildrenOnly)) return form;
    }
    return nullptr;
}

void Form::focusOnShow() {
    focusQueued_ = false;
    if (!area_->isVisible()) return;
    // An empty field of this form that holds the focus keeps it; a filled
    // one gives it to the next empty field (the code after the phone).
    auto* focused = qobject_cast<QLineEdit*>(area_->window()->focusWidget());
    if (focused && focused->text().isEmpty() && focused->isVisible() && area_->isAncestorOf(focused) &&
        isTypable(focused, area_))
        return;
    focusFirstEmptyField();
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched != area_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !focusQueued_) {
        // After the show has finished: the page may still be switching which
        // of its fields are shown.
        focusQueued_ = true;
        QMetaObject::invokeMethod(this, &Form::focusOnShow, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A single-line field lets Enter travel up to its parents once it has
        // told its own listeners; only a field's Enter submits, and only to
        // the innermost form around it.
        auto* field = qobject_cast<QLineEdit*>(area_->window()->focusWidget());
        if (isEnterKey(key) && field && area_->isAncestorOf(field) && Form::of(field) == this) {
            submit();
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
