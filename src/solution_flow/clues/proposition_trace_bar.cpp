/*
 * Shows the position within the lit clue's occurrences and drives the shared highlight controller.
 * The buttons call the controller and leave the labels alone; the bar observes the controller, and
 * refresh() derives the whole display from its state, so changes made elsewhere reach the bar by
 * the same path.
 */
#include "solution_flow/clues/proposition_trace_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace solution_flow::clues {

namespace ui = platform::ui;

// The controller's index counts from zero, so index 0 of 3 occurrences reads "第 1 / 3 处". With no
// occurrences the function returns before it reads the index.
QString traceCounterText(const model::PropositionHighlightController& controller) {
    const auto n = controller.occurrences().size();
    if (n == 0) return kNoOccurrence;
    return QStringLiteral("第 %1 / %2 处").arg(controller.index() + 1).arg(n);
}

PropositionTraceBar::PropositionTraceBar(std::shared_ptr<model::PropositionHighlightController> controller,
                                         std::function<void()> onExit, QWidget* parent)
    : Themed<QWidget>(parent), controller_(std::move(controller)), onExit_(std::move(onExit)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // refresh() hides this inner widget rather than the bar, so the bar keeps its place in the
    // parent's layout.
    body_ = new QWidget(this);
    outer->addWidget(body_);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(8, 0, 8, 6);
    column->setSpacing(4);
    column->addWidget(new ui::Divider());
    auto* row = new QHBoxLayout();
    previous_ = ui::Button::iconButton(QStringLiteral("chevron_left"));
    previous_->setObjectName(QStringLiteral("proposition-trace-prev"));
    previous_->setMinimumSize(40, 40);
    new ui::Tooltip(previous_, QStringLiteral("上一处线索"));
    next_ = ui::Button::iconButton(QStringLiteral("chevron_right"));
    next_->setObjectName(QStringLiteral("proposition-trace-next"));
    next_->setMinimumSize(40, 40);
    new ui::Tooltip(next_, QStringLiteral("下一处线索"));
    counter_ = new ui::Label(QString(), ui::TextRole::small, ui::ColorRole::mutedForeground);
    counter_->setAlignment(Qt::AlignCenter);
    row->addWidget(previous_);
    row->addWidget(counter_, 1);
    row->addWidget(next_);
    column->addLayout(row);
    notice_ = new ui::Label(kClueUnused, ui::TextRole::small, ui::ColorRole::mutedForeground);
    QFont italic = notice_->font();
    italic.setItalic(true);
    notice_->setFont(italic);
    notice_->setWordWrap(true);
    column->addWidget(notice_);
    exit_ = new ui::Button(kExitHighlight, ui::ButtonVariant::ghost);
    exit_->setSize(ui::ButtonSize::small);
    column->addWidget(exit_, 0, Qt::AlignHCenter);

    connect(previous_, &QAbstractButton::clicked, this, [this] { controller_->step(-1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { controller_->step(1); });
    connect(exit_, &QAbstractButton::clicked, this, [this] {
        // The highlight is cleared before onExit_ runs, and the handler touches no member after
        // that callback. An empty callback is allowed.
        controller_->clear();
        if (onExit_) onExit_();
    });
    listener_ = controller_->observe([this] { refresh(); });
    // Sets the first state; until then the counter's text is empty.
    refresh();
}

QString PropositionTraceBar::counterText() const { return counter_->text(); }
// Reads the notice's own hidden flag, so the answer does not depend on whether the bar is on
// screen.
bool PropositionTraceBar::showsNotice() const { return !notice_->isHidden(); }

void PropositionTraceBar::refresh() {
    // Nothing lit: an empty box.
    const bool lit = controller_->highlightedId().has_value();
    body_->setVisible(lit);
    // The counter, notice and buttons keep their last state while nothing is lit.
    if (!lit) return;
    const bool none = controller_->occurrences().empty();
    counter_->setText(traceCounterText(*controller_));
    notice_->setVisible(none);
    previous_->setEnabled(!none);
    next_->setEnabled(!none);
}

}  // namespace solution_flow::clues
