/*
 * Runs each press as a coroutine that may ask a guide before it opens the popover; the panel's
 * choice then comes back through `choose` to `onInsert`. `pressing_` holds the completion of the
 * press under way, which later presses wait on. Without an anchor or `onInsert` the button is
 * disabled and has no popover.
 */
#include "solution_flow/editor/insert_step_button.h"

#include "solution_flow/editor/segment_type_popover_panel.h"

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/ui/popover.h"

#include <QPointer>

namespace solution_flow::flow_editor {

namespace ui = platform::ui;
using namespace std::chrono_literals;

namespace {

// The popover's fade-in.
constexpr auto kPopoverOpening = 150ms;
constexpr int kPopoverWidth = 209;

}  // namespace

// The base class is initialised first, so the label and variant are read before `inputs` is moved.
InsertStepButton::InsertStepButton(Inputs inputs, QWidget* parent)
    : ui::Button(inputs.label, inputs.variant, parent), inputs_(std::move(inputs)) {
    setSize(ui::ButtonSize::small);
    setToolTip(inputs_.tooltip);
    const bool enabled = inputs_.anchor.has_value() && inputs_.onInsert;
    setEnabled(enabled);
    if (!enabled) return;
    panel_ = new SegmentTypePopoverPanel({.onChoose = [this](bool narrative) { choose(narrative); },
                                          .onGuideShown = inputs_.onGuideShown});
    popover_ = new ui::Popover(this, panel_);
    popover_->setWidthRange(kPopoverWidth, kPopoverWidth);
    connect(this, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(press(), QStringLiteral("InsertStepButton.press")); });
}

InsertStepButton::~InsertStepButton() {
    // A press waiting on the guide wakes to find the button gone.
    if (pressing_) pressing_->complete();
}

bool InsertStepButton::isPopoverOpen() const { return popover_ && popover_->controller()->isOpen(); }

void InsertStepButton::closePopover() {
    if (popover_) popover_->controller()->hide();
}

QCoro::Task<> InsertStepButton::press() {
    if (!popover_) co_return;
    if (auto running = pressing_) {
        co_await running->wait();
        co_return;
    }
    auto done = std::make_shared<platform::async::Completion>();
    pressing_ = done;
    // The button can be destroyed during any wait below, so `self` is tested after each one before
    // members are used.
    QPointer<InsertStepButton> self(this);
    const auto finish = [&] {
        if (self && self->pressing_ == done) self->pressing_.reset();
        // The destructor may have completed it already. `done` is a local, so this works even when
        // the button is gone.
        if (!done->isComplete()) done->complete();
    };
    try {
        if (!inputs_.firstClickGuide) {
            popover_->controller()->toggle();
        } else {
            const bool show = co_await inputs_.firstClickGuide();
            if (self && self->isVisible()) {
                self->guideActive_ = show;
                self->panel_->setGuideActive(show);
                self->popover_->controller()->show();
                co_await platform::async::sleepFor(kPopoverOpening);
                if (self && self->isVisible() && self->guideActive_) {
                    // The guide flag is a pulse: set before the popover shows and dropped once the
                    // 150 ms of opening have passed.
                    self->guideActive_ = false;
                    self->panel_->setGuideActive(false);
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// The popover is hidden first because `onInsert` may change the page around this button.
void InsertStepButton::choose(bool narrative) {
    closePopover();
    if (inputs_.anchor && inputs_.onInsert) inputs_.onInsert(*inputs_.anchor, inputs_.parallel, narrative);
}

}  // namespace solution_flow::flow_editor
