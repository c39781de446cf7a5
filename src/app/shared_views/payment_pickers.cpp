/*
 * Draws a payment method tile and a strip of amounts whose selection changes are eased. A click
 * changes nothing by itself: it calls the owner's callback, and the look follows once the owner
 * calls `setSelected`. That call sets an `EasedValue` going, each step of which asks for a
 * repaint, and the paint code reads the value reached so far. Constructors jump to their first
 * state, so nothing moves when a widget first appears.
 */
#include "app/shared_views/payment_pickers.h"

#include "app/shared_views/themed_icon.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace app::shared_views {

namespace ui = platform::ui;
using namespace std::chrono_literals;

const QEasingCurve& pickerEasing() {
    // Built on the first call and shared by the later ones. The curve is symmetric, so half the
    // time gives half the way.
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

// The step callback holds `this`, so an `EasedValue` must stay at its address; the amount picker
// therefore keeps its growing list of them behind unique_ptr.
EasedValue::EasedValue(std::function<void()> onStep)
    : onStep_(std::move(onStep)), progress_([this](double progress) {
          value_ = from_ + (to_ - from_) * pickerEasing().valueForProgress(progress);
          if (onStep_) onStep_();
      }) {}

void EasedValue::animateTo(double target, std::chrono::milliseconds duration) {
    // Starting from the value reached so far avoids a jump when the target changes midway: at 0.4
    // on the way to 1, a call with 0 runs from 0.4 to 0 over the full duration. It is set before
    // the progress is reset, so a step at progress 0 gives the value already shown.
    from_ = value_;
    to_ = target;
    progress_.reset(0);
    progress_.animateTo(1, duration);
}

void EasedValue::jumpTo(double value) {
    // Stopped first, so that no later step overwrites the value. `onStep_` is not called here: a
    // caller that needs a repaint asks for it.
    progress_.stop();
    from_ = to_ = value_ = value;
}

PaymentMethodTile::PaymentMethodTile(QString label, QString logoAsset, bool selected, std::function<void()> onTap,
                                     QWidget* parent)
    : Themed<QWidget>(parent),
      label_(std::move(label)),
      logo_(logoAsset),
      selected_(selected),
      onTap_(std::move(onTap)),
      look_([this]() { update(); }) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // The logo is painted in this room, 8 before the label.
    row->addSpacing(32);
    auto* text = new ui::Label(label_, ui::TextRole::bodyMedium);
    text->setPixelSize(13);
    text->setWeight(600);
    row->addWidget(text);
    auto* check = new ThemedIcon(ui::icons::check, 16, [](const ui::Theme& theme) { return theme.colors.primary; });
    check->setObjectName(QStringLiteral("payment-method-check"));
    check_ = check;
    row->addWidget(check_);
    // Comes after the check is in the layout, since a widget shown without a parent would open as
    // a window of its own.
    check_->setVisible(selected);
    // Lets a release over the label or the check reach the tile's own handler. Children are found
    // only once the layout has taken them in, so this follows the last addWidget.
    for (auto* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    look_.jumpTo(selected ? 1 : 0);
}

void PaymentMethodTile::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    check_->setVisible(selected);
    look_.animateTo(selected ? 1 : 0, 160ms);
}

QColor PaymentMethodTile::borderColor() const {
    return ui::lerpColor(theme().colors.border, theme().colors.primary, look_.value());
}

// From 1 px plain to 1.5 px selected, so 1.25 px when the ease is halfway.
qreal PaymentMethodTile::borderWidth() const { return 1.0 + 0.5 * look_.value(); }

QColor PaymentMethodTile::fillColor() const {
    QColor faint = theme().colors.primary;
    // 18 of 255 is about 7 percent opacity.
    faint.setAlpha(18);
    return ui::lerpColor(theme().colors.background, faint, look_.value());
}

QSize PaymentMethodTile::sizeHint() const { return Themed<QWidget>::sizeHint().expandedTo(QSize(120, 40)); }

void PaymentMethodTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal width = borderWidth();
    // A pen is centred on its outline, so the box is drawn in by half the width, 0.75 px at 1.5,
    // to keep the stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(borderColor(), width));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, theme().metrics.radius, theme().metrics.radius);
    const QRectF logo(12, (height() - 24) / 2.0, 24, 24);
    QPainterPath rounded;
    rounded.addRoundedRect(logo, 6, 6);
    // Set only after the box is drawn, which the clip would otherwise cut down to the logo.
    painter.setClipPath(rounded);
    painter.drawImage(logo, logo_);
}

void PaymentMethodTile::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the tile cancels the tap. A tile that is already selected still reports
    // one.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

// `method` only sets the tile's first look; later changes go through `alipayTile()->setSelected`.
PaymentMethodSelector::PaymentMethodSelector(RechargePaymentMethod method,
                                             std::function<void(RechargePaymentMethod)> onSelect, QWidget* parent)
    : Themed<QWidget>(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new ui::Label(QStringLiteral("支付方式"), ui::TextRole::bodyMedium);
    heading->setPixelSize(13);
    heading->setWeight(600);
    column->addWidget(heading);
    // The tiles wrap; with one method the row is that tile.
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    alipay_ = new PaymentMethodTile(QStringLiteral("支付宝"), QStringLiteral(":/assets/payment/alipay_logo_square.png"),
                                    method == RechargePaymentMethod::alipay, [onSelect = std::move(onSelect)]() {
                                        if (onSelect) onSelect(RechargePaymentMethod::alipay);
                                    });
    alipay_->setObjectName(QStringLiteral("recharge_payment_method_alipay"));
    row->addWidget(alipay_);
    row->addStretch(1);
    column->addLayout(row);
}

// With amounts 10, 50 and 100, a selection of 50 gives 1. A selection of 30 gives none, just as no
// selection does.
std::optional<int> selectedAmountIndex(const std::vector<int>& amounts, std::optional<int> selected) {
    if (!selected) {
        return std::nullopt;
    }
    const auto found = std::find(amounts.begin(), amounts.end(), *selected);
    if (found == amounts.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - amounts.begin());
}

// `index_` is worked out from `amounts_`, not from the moved parameter, so `amounts_` must stay
// declared before it.
RechargeAmountPicker::RechargeAmountPicker(std::vector<int> amounts, std::optional<int> selected,
                                           std::function<void(int)> onSelect, QWidget* parent)
    : Themed<QWidget>(parent),
      amounts_(std::move(amounts)),
      index_(selectedAmountIndex(amounts_, selected)),
      onSelect_(std::move(onSelect)),
      slide_([this]() { update(); }) {
    setObjectName(QStringLiteral("recharge_amount_picker"));
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    for (std::size_t i = 0; i < amounts_.size(); ++i) {
        emphasis_.push_back(std::make_unique<EasedValue>([this]() { update(); }));
        emphasis_.back()->jumpTo(index_ == static_cast<int>(i) ? 1 : 0);
    }
    // Without a selection the slide rests at 0, which is not seen because `highlightRect` gives
    // none.
    slide_.jumpTo(index_.value_or(0));
}

void RechargeAmountPicker::setSelected(std::optional<int> selected) {
    const auto index = selectedAmountIndex(amounts_, selected);
    if (index == index_) {
        return;
    }
    const bool hadHighlight = index_.has_value();
    index_ = index;
    if (index) {
        // A slide needs a place to start from. After no selection the highlight appears directly
        // on the new segment instead of gliding from a position left over earlier.
        if (hadHighlight) {
            slide_.animateTo(*index, 180ms);
        } else {
            slide_.jumpTo(*index);
        }
    }
    for (std::size_t i = 0; i < emphasis_.size(); ++i) {
        emphasis_[i]->animateTo(index_ == static_cast<int>(i) ? 1 : 0, 180ms);
    }
    // Needed because `jumpTo` asks for no repaint and a cleared selection starts no slide.
    update();
}

qreal RechargeAmountPicker::segmentWidth() const {
    return amounts_.empty() ? 0 : static_cast<qreal>(width()) / static_cast<qreal>(amounts_.size());
}

std::optional<QRectF> RechargeAmountPicker::highlightRect() const {
    if (!index_) {
        return std::nullopt;
    }
    // The slide counts in segments, fractions included: with three amounts in 300 px, a value of
    // 0.5 puts the left edge at 50.
    return QRectF(slide_.value() * segmentWidth(), 0, segmentWidth(), height());
}

QColor RechargeAmountPicker::labelColor(int index) const {
    // `at` throws for an index outside the amounts, so callers must pass a valid one.
    const auto share = emphasis_.at(static_cast<std::size_t>(index))->value();
    return ui::lerpColor(theme().colors.mutedForeground, theme().colors.foreground, share);
}

void RechargeAmountPicker::paintEvent(QPaintEvent*) {
    const auto& current = theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(current.colors.muted);
    painter.drawRoundedRect(QRectF(rect()), current.metrics.radius, current.metrics.radius);
    if (const auto highlight = highlightRect()) {
        painter.setBrush(current.colors.background);
        // The radius shrinks by the same 2 px as the inset, which keeps the gap even around the
        // corners.
        painter.drawRoundedRect(highlight->adjusted(2, 2, -2, -2), current.metrics.radius - 2,
                                current.metrics.radius - 2);
    }
    painter.setFont(current.font(ui::TextStyle{12, 600, 1.2}));
    for (std::size_t i = 0; i < amounts_.size(); ++i) {
        painter.setPen(labelColor(static_cast<int>(i)));
        const QRectF segment(static_cast<qreal>(i) * segmentWidth(), 0, segmentWidth(), height());
        painter.drawText(segment, Qt::AlignCenter, amountLabel(amounts_[i]));
    }
}

void RechargeAmountPicker::mouseReleaseEvent(QMouseEvent* event) {
    // An empty list has to leave here: the segment width would be 0 and the clamp's upper bound
    // -1.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || amounts_.empty()) {
        return;
    }
    // With three amounts in 300 px, x = 250 gives 2. The clamp keeps a fractional position at
    // either edge within the list.
    const int index = std::clamp(static_cast<int>(event->position().x() / segmentWidth()), 0,
                                 static_cast<int>(amounts_.size()) - 1);
    if (onSelect_) {
        onSelect_(amounts_[static_cast<std::size_t>(index)]);
    }
}

}  // namespace app::shared_views
