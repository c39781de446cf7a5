/*
 * Decides on each resize whether the page is shown or covered by the notice, and runs the
 * asynchronous exit behind the notice's button. evaluate() alone sets active_, creates and deletes
 * the notice, and shows, hides or disables the page. exit() keeps its progress in exiting_ on the
 * gate, so a notice that is deleted and built again by turning the device still shows the right
 * state.
 */
#include "app/shell/landscape_required_gate.h"

#include "app/shell/landscape_notice.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"

#include <QApplication>
#include <QResizeEvent>

#include <exception>

namespace app::shell {

bool isMobileWebClient() { return false; }

LandscapeRequiredGate::LandscapeRequiredGate(QWidget* child, LandscapeGateOptions options, QWidget* parent)
    : QWidget(parent), child_(child), options_(std::move(options)) {
    setObjectName(QStringLiteral("landscape-required-gate"));
    if (child_) child_->setParent(this);
    evaluate();
}

LandscapeRequiredGate::~LandscapeRequiredGate() = default;

// An empty check counts as false, so the gate stays inactive. The new check takes effect at once,
// without waiting for a resize.
void LandscapeRequiredGate::setPlatformCheck(std::function<bool()> check) {
    platformCheck_ = std::move(check);
    evaluate();
}

void LandscapeRequiredGate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    evaluate();
}

void LandscapeRequiredGate::evaluate() {
    // The window's shape counts, not the gate's own, which can be tall inside a wide window. The
    // comparison is strict: 390 x 844 is portrait, 800 x 800 is not.
    const auto size = window() ? window()->size() : this->size();
    const bool portrait = size.height() > size.width();
    active_ = portrait && options_.enabled && platformCheck_ && platformCheck_();
    if (!active_) {
        wasActive_ = false;
        delete notice_;
        notice_ = nullptr;
        if (child_) {
            child_->setEnabled(true);
            child_->show();
            child_->setGeometry(rect());
        }
        return;
    }
    if (!wasActive_) {
        wasActive_ = true;
        // Once per activation, after the frame: the focused control lets go.
        platform::async::addPostFrameCallback([self = QPointer<LandscapeRequiredGate>(this)] {
            // By the time the frame is done the gate may be gone or inactive again; then the focus
            // is left alone.
            if (!self || !self->active_) return;
            if (auto* focused = QApplication::focusWidget()) focused->clearFocus();
        });
    }
    if (child_) {
        child_->setVisible(options_.keepPageBehind);
        child_->setEnabled(false);
        child_->setGeometry(rect());
    }
    if (!notice_) {
        notice_ = new LandscapeNotice(options_.exitLabel, exiting_, [this] {
            platform::async::startDetached(exit(), QStringLiteral("LandscapeRequiredGate.exit"));
        }, this);
    }
    notice_->setGeometry(rect());
    notice_->raise();
    notice_->show();
}

QCoro::Task<> LandscapeRequiredGate::exit() {
    if (exiting_) co_return;
    exiting_ = true;
    if (notice_) notice_->setExiting(true);
    // onExit may destroy the gate while it is awaited, so afterwards members are reached only
    // through this pointer. The exception is held back until exiting_ is reset; otherwise a failed
    // exit would leave the button disabled.
    const QPointer<LandscapeRequiredGate> self(this);
    std::exception_ptr failure;
    try {
        if (options_.onExit) co_await options_.onExit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->exiting_ = false;
        if (self->notice_) self->notice_->setExiting(false);
    }
    // Not handled here: the unhandled-error hook records it.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace app::shell
