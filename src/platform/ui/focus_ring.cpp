#include "platform/ui/focus_ring.h"

#include "platform/ui/themed.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <vector>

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

class FocusRingView : public QWidget {
public:
    explicit FocusRingView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // The ring's colour and width are those of the control's theme, which
    // the widget it lies in may not share.
    void setShape(const FocusRingShape& shape, const QColor& color, qreal width) {
        shape_ = shape;
        color_ = color;
        width_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal offset = kGap + width_ / 2;
        painter.setPen(QPen(color_, width_));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = shape_.outline.adjusted(-offset, -offset, offset, offset);
        const qreal radius = shape_.radius > 0 ? shape_.radius + offset : 0;
        painter.drawRoundedRect(ring, radius, radius);
    }

private:
    FocusRingShape shape_;
    QColor color_;
    qreal width_ = 2;
};

// The nearest widget around `control` in which `ring` (in the control's
// coordinates) lies whole, so that no parent cuts the ring off; the window
// when none does.
QWidget* hostFor(QWidget* control, const QRect& ring) {
    QWidget* host = control->parentWidget();
    while (host && !host->isWindow() &&
           !host->rect().contains(QRect(control->mapTo(host, ring.topLeft()), ring.size()))) {
        host = host->parentWidget();
    }
    return host;
}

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
        case QEvent::ZOrderChange:
        case QEvent::PaletteChange: refresh(); break;
        default: break;
        }
    }

    // The widgets between the control and the ring's host move the control
    // without telling it; while the ring shows, it hears of their moves.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) refresh();
        return false;
    }

private:
    void refresh() {
        const bool show = keyboard_ && control_->hasFocus() && control_->isVisible() && control_->parentWidget();
        if (!show) {
            if (view_) view_->hide();
            watch(nullptr);
            return;
        }
        const Theme& theme = themeOf(control_);
        const FocusRingShape shape = shape_();
        const int m = static_cast<int>(std::ceil(kGap + theme.metrics.focusRingWidth));
        const QRect around = shape.outline.toAlignedRect().adjusted(-m, -m, m, m);
        QWidget* host = hostFor(control_, around);
        if (!view_) view_ = new FocusRingView(host);
        if (view_->parentWidget() != host) view_->setParent(host);
        watch(host);
        view_->setGeometry(QRect(control_->mapTo(host, around.topLeft()), around.size()));
        view_->setShape({shape.outline.translated(-around.topLeft()), shape.radius}, theme.colors.ring,
                        theme.metrics.focusRingWidth);
        view_->show();
        view_->raise();
    }

    // Watches the widgets from the control's parent up to (not including)
    // `host`; nullptr watches none.
    void watch(QWidget* host) {
        for (const auto& watched : watched_) {
            if (watched) watched->removeEventFilter(this);
        }
        watched_.clear();
        if (!host) return;
        for (QWidget* w = control_->parentWidget(); w && w != host; w = w->parentWidget()) {
            w->installEventFilter(this);
            watched_.emplace_back(w);
        }
    }

    QWidget* control_;
    std::function<FocusRingShape()> shape_;
    QPointer<FocusRingView> view_;
    std::vector<QPointer<QWidget>> watched_;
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
