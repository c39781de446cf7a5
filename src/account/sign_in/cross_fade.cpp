/*
 * Swaps one child page for another under a key, fading the new one in while the old one fades out.
 * At most two pages exist at a time, and the old one is deleted when the fade ends.
 */
#include "account/sign_in/cross_fade.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>

namespace account::sign_in {

namespace {

void setOpacity(QWidget* widget, double opacity) {
    if (!widget) return;
    if (opacity >= 1.0) {
        // Removing the effect deletes it, so a fully opaque page paints directly again.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

}  // namespace

CrossFade::CrossFade(QWidget* parent) : QWidget(parent) {}

CrossFade::~CrossFade() = default;

void CrossFade::show(const QString& key, const std::function<QWidget*()>& build) {
    // The same key keeps the shown page and its state; build is not called.
    if (current_ && key == key_) return;
    // A change during a fade drops the oldest page at once, making room for the current one to
    // become the leaving one.
    if (leaving_) delete leaving_.data();
    key_ = key;
    leaving_ = current_;
    current_ = build();
    current_->setParent(this);
    current_->setGeometry(rect());
    // Needed after setParent, which hides a widget.
    current_->show();
    current_->raise();
    // The first page has nothing to fade from and appears at full opacity.
    if (!leaving_) return;
    animation_ = std::make_unique<platform::ui::Animation>([this](double value) { step(value); },
                                                           [this] { finish(); });
    animation_->reset(0);
    step(0);
    animation_->animateTo(1, kDuration);
}

void CrossFade::step(double value) {
    // The two opacities add up to 1: at 0.25 the new page has 0.25 and the old one 0.75.
    setOpacity(current_, value);
    setOpacity(leaving_, 1.0 - value);
}

void CrossFade::finish() {
    if (leaving_) leaving_->deleteLater();
    leaving_ = nullptr;
    setOpacity(current_, 1.0);
}

// Both pages are resized because no layout manages them, even in mid-fade.
void CrossFade::resizeEvent(QResizeEvent* event) {
    if (current_) current_->setGeometry(QRect(QPoint(), event->size()));
    if (leaving_) leaving_->setGeometry(QRect(QPoint(), event->size()));
}

}  // namespace account::sign_in
