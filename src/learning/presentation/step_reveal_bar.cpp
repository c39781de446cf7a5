/*
 * Shows reveal progress and forwards clicks without changing the count itself. A click only runs
 * the callback given at construction; the buttons and the text change when setState is called with
 * a new state.
 */
#include "learning/presentation/step_reveal_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>

#include <algorithm>

namespace learning {

namespace ui = platform::ui;

StepRevealBar::StepRevealBar(std::function<void()> onPrevious, std::function<void()> onNext, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("presentation-reveal-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    row->addStretch();
    previous_ = ui::Button::iconButton(QStringLiteral("chevron_left"), ui::ButtonVariant::outline);
    previous_->setToolTip(QStringLiteral("上一步"));
    next_ = ui::Button::iconButton(QStringLiteral("chevron_right"), ui::ButtonVariant::primary);
    next_->setToolTip(QStringLiteral("下一步"));
    counter_ = new ui::Label({}, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    // A steady width: the buttons do not jump while counting.
    counter_->setMinimumWidth(110);
    counter_->setAlignment(Qt::AlignCenter);
    row->addWidget(previous_);
    row->addWidget(counter_);
    row->addWidget(next_);
    row->addStretch();
    // The callbacks are copied into the connections and called without a test, so both must hold a
    // callable function.
    connect(previous_, &QAbstractButton::clicked, this, [onPrevious] { onPrevious(); });
    connect(next_, &QAbstractButton::clicked, this, [onNext] { onNext(); });
}

void StepRevealBar::setState(const PresentationState& state) {
    const auto total = state.totalSegmentCount();
    const auto revealed = state.revealedSegmentCount;
    // Only the displayed number is clamped: a revealed count of 7 with 5 segments reads 5 / 5, and
    // next is disabled because 7 is not below 5.
    const auto shown = std::clamp(revealed, 0, std::max(total, 0));
    // Previous needs at least one segment and one revealed step, so it is off at the start and for
    // an empty flow.
    previous_->setEnabled(total >= 1 && revealed >= 1);
    next_->setEnabled(state.currentFlow && revealed < total);
    counter_->setText(QStringLiteral("已揭示 %1 / %2").arg(shown).arg(total));
}

QString StepRevealBar::counterText() const { return counter_->text(); }

}  // namespace learning
