/*
 * Turns a pointer release or an activation key into a help dialog, and a host's replay request
 * into a tooltip that opens by itself. A request travels from the constructor or setReplayRequest
 * through considerReplay to a post-frame callback, which starts the runReplay coroutine. Both
 * stages compare it with the last handled number in the shared trigger state, which the callback
 * keeps alive without the card.
 */
#include "app/shared_views/help_topic_card.h"

#include "app/shared_views/first_use_manifesto.h"
#include "app/shared_views/shared_view_factories.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "app/shared_views/themed_icon.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

namespace {

struct ReplayCallbacks {
    std::function<void()> onReplayTaken;
    std::function<void()> onReplayShown;
};

// Steps 2 to 5 of a replay; runs on even when the view went meanwhile.
QCoro::Task<> runReplay(std::shared_ptr<PopoverTriggerState> state, int request, ReplayCallbacks callbacks,
                        QPointer<QWidget> view) {
    // The wait comes before the duplicate check because others may handle the request meanwhile.
    // If two replays of request 3 wait here, the first to resume records 3 and the second then
    // returns.
    if (firstUseManifestoVisible()) {
        co_await waitForFirstUseManifestoClosed();
    }
    if (request <= 0 || request == state->lastHandledRequest) {
        co_return;
    }
    // Recorded before the view is checked, so a request whose card has gone is still used up and
    // reported as taken, though not as shown.
    state->lastHandledRequest = request;
    if (callbacks.onReplayTaken) {
        callbacks.onReplayTaken();
    }
    if (!view || !state->tooltip) {
        co_return;
    }
    state->tooltip->show();
    if (callbacks.onReplayShown) {
        callbacks.onReplayShown();
    }
}

}  // namespace

HelpTopicCard::HelpTopicCard(Options options, QWidget* parent)
    : Themed<QWidget>(parent),
      options_(std::move(options)),
      state_(std::make_shared<PopoverTriggerState>()),
      icon_(new ThemedIcon(QStringLiteral("help_center"), options_.iconSize,
                           [](const ui::Theme& theme) { return theme.colors.mutedForeground; })) {
    setObjectName(options_.key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(icon_);
    // A link stands for the icon.
    icon_->setVisible(!options_.showsLabel);
    if (options_.showsLabel) {
        auto* link = new ui::Label(options_.label, ui::TextRole::bodyMedium, ui::ColorRole::primary, this);
        link->setObjectName(QStringLiteral("help-topic-link"));
        link->setPixelSize(options_.iconSize);
        // The card must receive the release itself, since mouseReleaseEvent tests the position
        // against its own rect.
        link->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(link);
    }
    icon_->setMirrored(layoutDirection() == Qt::RightToLeft);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(options_.label);
    setAccessibleDescription(QStringLiteral("button"));
    tooltip_ = new ui::Tooltip(this, options_.label);
    tooltip_->setPlacement(ui::TooltipPlacement::above);
    // Set before considerReplay, because runReplay shows the tooltip through this pointer and
    // gives up when it is null.
    state_->tooltip = tooltip_->controller();
    considerReplay(options_.replayRequest);
}

void HelpTopicCard::setReplayRequest(int request) {
    if (request == options_.replayRequest) {
        return;
    }
    options_.replayRequest = request;
    considerReplay(request);
}

void HelpTopicCard::considerReplay(int request) {
    // Zero and negative numbers mean no request. The comparison is for equality, so after request
    // 3 a request 2 counts as new.
    if (request <= 0 || request == state_->lastHandledRequest) {
        return;
    }
    // The lambda holds copies and a guarded view pointer instead of a bare this, because the card
    // may be destroyed before the frame ends.
    platform::async::addPostFrameCallback([state = state_, request,
                                           callbacks = ReplayCallbacks{options_.onReplayTaken, options_.onReplayShown},
                                           view = QPointer<QWidget>(this)]() {
        platform::async::startDetached(runReplay(state, request, callbacks, view),
                                       QStringLiteral("HelpTopicCard.replay"));
    });
}

void HelpTopicCard::openHelp() {
    const auto& open = sharedViewFactories().showHelpTextWithVideoDialog;
    if (!open) {
        return;
    }
    platform::async::startDetached(open(this, options_.title, options_.body, options_.topicKey),
                                   QStringLiteral("HelpTopicCard.showHelpTextWithVideoDialog"));
}

void HelpTopicCard::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the card before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openHelp();
    }
}

void HelpTopicCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openHelp();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

}  // namespace app::shared_views
