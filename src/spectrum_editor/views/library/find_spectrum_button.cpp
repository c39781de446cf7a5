/*
 * Pushes the search page from a button that adapts to the window it sits in. The widget watches
 * its top-level window through an event filter and switches between labelled and icon-only form as
 * the width crosses a threshold.
 */
#include "spectrum_editor/views/library/find_spectrum_button.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QHBoxLayout>

namespace spectrum_editor::views::library {

namespace {
constexpr int kLabelledFromWidth = 400;
}

FindSpectrumButton::FindSpectrumButton(QWidget* parent) : Themed(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new platform::ui::Button(QString::fromUtf8(kFindSpectrumText), platform::ui::ButtonVariant::outline);
    button_->setObjectName(QStringLiteral("find-spectrum-button"));
    button_->setLeadingIcon(platform::ui::icons::search);
    button_->setAccessibleName(QString::fromUtf8(kFindSpectrumText));
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Without a router around the widget the click does nothing.
        if (auto* router = platform::router::PageHost::routerOf(this)) router->push(QStringLiteral("/search"));
    });
}

bool FindSpectrumButton::event(QEvent* event) {
    // Showing or reparenting can put the button in another window, so the watched window is
    // checked again at both points.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) fitWindowWidth();
    return Themed::event(event);
}

bool FindSpectrumButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) fitWindowWidth();
    return Themed::eventFilter(watched, event);
}

void FindSpectrumButton::fitWindowWidth() {
    QWidget* window = this->window();
    if (window != watchedWindow_) {
        // The filter moves along with the button, so the old window's resizes no longer reach it.
        // A destroyed window has already cleared the guarded pointer.
        if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        window->installEventFilter(this);
    }
    // With no parent the button is its own window, and its own width says nothing about the space
    // around it, so it keeps the label. Otherwise a window 399 wide is compact and one 400 wide is
    // not.
    setCompact(window != this && window->width() < kLabelledFromWidth);
}

void FindSpectrumButton::setCompact(bool compact) {
    // Resizes come in large numbers; only a real change touches the button.
    if (compact == compact_) return;
    compact_ = compact;
    button_->setText(compact ? QString() : QString::fromUtf8(kFindSpectrumText));
    button_->setSize(compact ? platform::ui::ButtonSize::icon : platform::ui::ButtonSize::regular);
    // Made the first time the label disappears, then kept and merely switched off while the label
    // is visible.
    if (compact && tooltip_ == nullptr) tooltip_ = new platform::ui::Tooltip(button_, QString::fromUtf8(kFindSpectrumText));
    if (tooltip_ != nullptr) tooltip_->setHoverEnabled(compact);
}

}  // namespace spectrum_editor::views::library
