#include "platform/ui/tooltip.h"

#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/themed.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {
namespace {

// The bubble: the foreground colour as its fill, so it stands out on any page.
// It lies in an overlay layer that may belong to another theme than its
// target, so it carries the target's palette itself.
class TooltipBubble : public Themed<QWidget> {
public:
    using Themed<QWidget>::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = this->theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.foreground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

}  // namespace

void TooltipController::setOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    emit openChanged(open);
}

void TooltipController::request(bool show) {
    if (handler_) {
        handler_(show);
    } else {
        setOpen(show);
    }
}

Tooltip::Tooltip(QWidget* target, const QString& text)
    : QObject(target), target_(target), text_(text), controller_(new TooltipController(this)) {
    target->installEventFilter(this);
    target->setAttribute(Qt::WA_Hover);
    connect(controller_, &TooltipController::openChanged, this, &Tooltip::apply);
}

Tooltip::~Tooltip() {
    watchPressesElsewhere(false);
    delete bubble_.data();
}

void Tooltip::setText(const QString& text) {
    text_ = text;
    if (label_) {
        label_->setText(text);
        place();
    }
}

void Tooltip::setPlacement(TooltipPlacement placement) {
    placement_ = placement;
    place();
}

void Tooltip::setGap(int gap) {
    gap_ = gap;
    place();
}

bool Tooltip::isVisible() const { return bubble_ && bubble_->isVisible(); }

void Tooltip::apply(bool open) {
    if (!open) {
        watchPressesElsewhere(false);
        if (bubble_) bubble_->hide();
        return;
    }
    if (!target_ || !target_->isVisible()) return;
    // A bubble shown from code, with the mouse elsewhere, would otherwise
    // stay until the mouse first passed over its target.
    watchPressesElsewhere(true);
    QWidget* layer = overlayLayerFor(target_);
    if (!bubble_ || bubble_->parentWidget() != layer) {
        delete bubble_.data();
        auto* bubble = new TooltipBubble(layer);
        bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(bubble);
        row->setContentsMargins(10, 5, 10, 5);
        label_ = new Label(text_, TextRole::bodySmall, ColorRole::background, bubble);
        row->addWidget(label_);
        bubble_ = bubble;
    }
    carryTheme(target_, bubble_);
    bubble_->adjustSize();
    place();
    bubble_->raise();
    bubble_->show();
}

void Tooltip::place() {
    if (!bubble_ || !target_) return;
    bubble_->adjustSize();
    QWidget* layer = bubble_->parentWidget();
    const QRect anchor(target_->mapTo(layer, QPoint(0, 0)), target_->size());
    const QSize size = bubble_->size();
    int x = anchor.center().x() - size.width() / 2;
    int y = placement_ == TooltipPlacement::above ? anchor.top() - gap_ - size.height() : anchor.bottom() + 1 + gap_;
    // Keep the bubble inside its layer; flip to the other side when it would
    // leave it.
    if (placement_ == TooltipPlacement::above && y < 0) y = anchor.bottom() + 1 + gap_;
    if (placement_ == TooltipPlacement::below && y + size.height() > layer->height()) {
        y = anchor.top() - gap_ - size.height();
    }
    x = std::clamp(x, 0, std::max(0, layer->width() - size.width()));
    bubble_->move(x, y);
}

void Tooltip::watchPressesElsewhere(bool watch) {
    if (watch == watchingPresses_ || !qApp) return;
    watchingPresses_ = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Tooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) {
        // A press anywhere but on the target hides an open bubble.
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::TouchBegin) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (target_ && (widget == target_ || target_->isAncestorOf(widget)))) return false;
        controller_->hide();
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter:
        if (hoverEnabled_) delay_.start(showDelay_, [this] { controller_->show(); });
        break;
    case QEvent::Leave:
        delay_.cancel();
        if (hoverEnabled_ && !longPressing_) controller_->hide();
        break;
    case QEvent::MouseButtonPress:
        delay_.cancel();
        if (longPressEnabled_) {
            longPressing_ = true;
            delay_.start(showDelay_, [this] { controller_->show(); });
        } else if (hoverEnabled_) {
            controller_->hide();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (longPressing_) {
            longPressing_ = false;
            if (controller_->isOpen()) {
                delay_.start(milliseconds(1500), [this] { controller_->hide(); });
            } else {
                delay_.cancel();
            }
        }
        break;
    case QEvent::PaletteChange:
        if (bubble_) carryTheme(target_, bubble_);
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (event->type() == QEvent::Hide) {
            delay_.cancel();
            controller_->setOpen(false);
        } else {
            place();
        }
        break;
    default: break;
    }
    return false;
}

}  // namespace platform::ui
