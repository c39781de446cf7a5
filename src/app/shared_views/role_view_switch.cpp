/*
 * Wraps a switch, paints a glyph on its knob and decides when its tooltip shows. The switch's
 * events pass through `eventFilter`, which turns hovering and long presses into delayed shows and
 * hides. The delays are never cancelled: each remembers the counter value from its start and does
 * nothing if the counter has moved on. The tooltip opens only while the value is on. A toggle by
 * the user is reported to the owner, and `value_` changes only through `setValue`.
 */
#include "app/shared_views/role_view_switch.h"

#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/ui/switch.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;
using namespace std::chrono_literals;

namespace {

// The glyph's shape filled with one colour.
void paintTintedSvg(QPainter& painter, const QRectF& box, const QString& path, const QColor& color) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Sized in device pixels to stay sharp: an 18 x 18 box at ratio 2 gets a 36 x 36 image, which
    // the ratio set below draws at 18 x 18 again.
    QImage image((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is changed and drawn.
        QPainter glyph(&image);
        renderer.render(&glyph);
        // SourceIn keeps the alpha already drawn and replaces the colour, so the fill takes on the
        // glyph's shape.
        glyph.setCompositionMode(QPainter::CompositionMode_SourceIn);
        glyph.fillRect(image.rect(), color);
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(box.topLeft(), image);
}

QCoro::Task<> waitThen(std::chrono::milliseconds delay, std::function<void()> action) {
    co_await platform::async::sleepFor(delay);
    action();
}

}  // namespace

RoleViewSwitch::RoleViewSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : Themed<QWidget>(parent), value_(value), onChanged_(std::move(onChanged)), switch_(new ui::Switch()) {
    setObjectName(QStringLiteral("role-view-switch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(switch_);
    switch_->setTrackSize(QSizeF(60, 35));
    switch_->setKnobDiameter(30);
    switch_->setCheckable(true);
    // Done before the connection below, so the first value is not reported as a change.
    switch_->setChecked(value);
    themeChanged();
    switch_->setKnobPainter([this](QPainter& painter, const QRectF& knob, bool checked) {
        const QRectF glyph(knob.center() - QPointF(9, 9), QSizeF(18, 18));
        paintTintedSvg(painter, glyph,
                       checked ? QStringLiteral(":/assets/icons/author.svg") : QStringLiteral(":/assets/icons/viewer.svg"),
                       theme().colors.foreground);
    });
    connect(switch_, &QAbstractButton::toggled, this, [this](bool checked) {
        // `setValue` stores the value before it moves the switch, so its own toggle finds both
        // equal and stays silent; only a user's toggle differs.
        if (checked != value_ && onChanged_) {
            onChanged_(checked);
        }
    });
    tooltip_ = new ui::Tooltip(switch_, QString::fromUtf8(kRoleViewSwitchTooltip));
    tooltip_->setPlacement(ui::TooltipPlacement::above);
    tooltip_->setHoverEnabled(false);
    tooltip_->setLongPressEnabled(false);
    tooltip_->controller()->setRequestHandler([this](bool show) {
        // A show is refused while the value is off, but a hide always goes through.
        if (show && !value_) {
            return;
        }
        setTooltipShown(show);
    });
    switch_->installEventFilter(this);
    // Without this attribute Qt sends the switch no HoverEnter or HoverLeave.
    switch_->setAttribute(Qt::WA_Hover);
}

void RoleViewSwitch::themeChanged() {
    Themed<QWidget>::themeChanged();
    const auto& colors = theme().colors;
    switch_->setTrackColors(colors.primary, colors.border);
    switch_->setKnobColor(colors.background);
}

void RoleViewSwitch::setValue(bool value) {
    const bool previous = value_;
    value_ = value;
    if (switch_->isChecked() != value) {
        switch_->setChecked(value);
    }
    if (!value) {
        // Also puts pending shows out of date, not just an open tooltip.
        hide();
    } else if (!previous && state_.hovering) {
        delayedShow();
    }
}

void RoleViewSwitch::setTooltipShown(bool shown) {
    if (state_.tooltipShown == shown) {
        return;
    }
    state_.tooltipShown = shown;
    tooltip_->controller()->setOpen(shown);
}

void RoleViewSwitch::hide() {
    // Raised even when no tooltip is open, so that a show still waiting does nothing.
    ++state_.generation;
    setTooltipShown(false);
}

void RoleViewSwitch::afterDelay(std::chrono::milliseconds delay, std::function<void()> action) {
    platform::async::startDetached(
        waitThen(delay, [guard = QPointer<RoleViewSwitch>(this), action = std::move(action)]() {
            if (guard) action();
        }),
        QStringLiteral("RoleViewSwitch.timer"));
}

void RoleViewSwitch::delayedShow() {
    if (!value_) {
        return;
    }
    // For example, a hover that raises the counter from 4 to 5 leaves a timer holding 5. Leaving
    // raises it to 6 and `hide` to 7, so the timer finds 7 and shows nothing.
    const int generation = ++state_.generation;
    afterDelay(500ms, [this, generation]() {
        if (state_.generation == generation && state_.hovering && value_) {
            setTooltipShown(true);
        }
    });
}

void RoleViewSwitch::longPressStarted() {
    if (!value_) {
        return;
    }
    ++state_.generation;
    setTooltipShown(true);
}

void RoleViewSwitch::longPressEnded() {
    // The tooltip stays for 1.5 s after the release unless something newer raises the counter and
    // takes over.
    const int generation = ++state_.generation;
    afterDelay(1500ms, [this, generation]() {
        if (state_.generation == generation) {
            hide();
        }
    });
}

bool RoleViewSwitch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != switch_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // Enter and HoverEnter can both arrive for one entry; the flag lets only the first start
        // the delay.
        if (!state_.hovering) {
            state_.hovering = true;
            delayedShow();
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (state_.hovering) {
            state_.hovering = false;
            ++state_.generation;
            hide();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        pressing_ = true;
        // Tells presses apart: with a release at 100 ms and a new press at 200 ms, the first timer
        // finds `pressing_` true at 500 ms but the serial moved on, so the new press is not taken
        // for a long one.
        const int serial = ++pressSerial_;
        // The platform's long-press time: a press held this long is a long
        // press, not a tap.
        platform::async::startDetached(waitThen(500ms,
                                                [guard = QPointer<RoleViewSwitch>(this), serial]() {
                                                    if (!guard || !guard->pressing_ || guard->pressSerial_ != serial) {
                                                        return;
                                                    }
                                                    guard->longPressing_ = true;
                                                    guard->longPressStarted();
                                                }),
                                       QStringLiteral("RoleViewSwitch.longPress"));
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TabletRelease:
        pressing_ = false;
        if (longPressing_) {
            longPressing_ = false;
            longPressEnded();
            // A long press is not a toggle.
            switch_->setDown(false);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace app::shared_views
