#include "platform/ui/focus_ring.h"

#include "platform/ui/themed.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace platform::ui {
namespace {

// The gap between the control's outline and the ring.
constexpr qreal kGap = 2;

[[nodiscard]] bool isKeyboardReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Focus that leaves and comes back with the window or a popup keeps the ring
// it had.
[[nodiscard]] bool isPassingReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

class FocusRingView : public Themed<QWidget> {
public:
    explicit FocusRingView(QWidget* parent) : Themed<QWidget>(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setShape(const FocusRingShape& shape) {
        shape_ = shape;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = theme().metrics.focusRingWidth;
        const qreal offset = kGap + width / 2;
        painter.setPen(QPen(theme().colors.ring, width));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = shape_.outline.adjusted(-offset, -offset, offset, offset);
        const qreal radius = shape_.radius > 0 ? shape_.radius + offset : 0;
        painter.drawRoundedRect(ring, radius, radius);
    }

private:
    FocusRingShape shape_;
};

}  // namespace

// Handed its control's events directly rather than through an event filter,
// which every event of the control (each step of a theme change) would pass.
class FocusRing : public QObject {
public:
    FocusRing(QWidget* control, std::function<FocusRingShape()> shape)
        : QObject(control), control_(control), shape_(std::move(shape)) {
        setObjectName(QStringLiteral("focus-ring-tracker"));
    }
    ~FocusRing() override { delete view_.data(); }

    [[nodiscard]] bool shown() const { return view_ && view_->isVisible(); }

    void handle(const QEvent* event) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<const QFocusEvent*>(event)->reason();
            if (isKeyboardReason(reason)) {
                keyboard_ = true;
            } else if (!isPassingReason(reason)) {
                keyboard_ = false;
            }
            refresh();
            break;
        }
        case QEvent::FocusOut:
            if (!isPassingReason(static_cast<const QFocusEvent*>(event)->reason())) keyboard_ = false;
            refresh();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            keyboard_ = false;
            refresh();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
        case QEvent::ZOrderChange: refresh(); break;
        default: break;
        }
    }

private:
    void refresh() {
        const bool show = keyboard_ && control_->hasFocus() && control_->isVisible() && control_->parentWidget();
        if (!show) {
            if (view_) view_->hide();
            return;
        }
        QWidget* parent = control_->parentWidget();
        if (!view_) view_ = new FocusRingView(parent);
        if (view_->parentWidget() != parent) view_->setParent(parent);
        const FocusRingShape shape = shape_();
        const int m = static_cast<int>(std::ceil(kGap + themeOf(control_).metrics.focusRingWidth));
        const QRect around = shape.outline.toAlignedRect().adjusted(-m, -m, m, m);
        view_->setGeometry(around.translated(control_->pos()));
        view_->setShape({shape.outline.translated(-around.topLeft()), shape.radius});
        view_->show();
        view_->raise();
    }

    QWidget* control_;
    std::function<FocusRingShape()> shape_;
    QPointer<FocusRingView> view_;
    bool keyboard_ = false;
};

FocusRing* attachFocusRing(QWidget* control, std::function<FocusRingShape()> shape) {
    return new FocusRing(control, std::move(shape));
}

void focusRingEvent(FocusRing* ring, const QEvent* event) { ring->handle(event); }

bool focusRingShown(const QWidget* control) {
    // The ring has no meta-object of its own, so it is found by its name.
    const auto* tracker = static_cast<const FocusRing*>(
        control->findChild<QObject*>(QStringLiteral("focus-ring-tracker"), Qt::FindDirectChildrenOnly));
    return tracker && tracker->shown();
}

}  // namespace platform::ui
