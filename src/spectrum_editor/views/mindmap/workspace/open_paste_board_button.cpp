/*
 * Makes an icon button whose click opens the paste board through a detached coroutine, which can
 * run on after the click handler returns. The opening_ flag is set before the coroutine starts and
 * cleared when it ends, so clicks in between are dropped. A failure is shown as a toast.
 */
#include "spectrum_editor/views/mindmap/workspace/open_paste_board_button.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_entry.h"

#include <QHBoxLayout>
#include <QPointer>

namespace workspace {

OpenPasteBoardButton::OpenPasteBoardButton(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("open-paste-board-button"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = platform::ui::Button::iconButton(QStringLiteral("inventory_2"));
    row->addWidget(button_);
    new platform::ui::Tooltip(button_, QStringLiteral("打开暂存库"));
    // Watched so that the button follows the staging library's life.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        try {
            (void)watcher_->watch(editor::pasteBoardProvider);
        } catch (...) {
            // The staging library builds once the spectrum has loaded.
        }
    });
    // The callback uses watcher_, so this call must come after the member is assigned.
    watcher_->refresh();
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (opening_) return;
        opening_ = true;
        // The lambda captures nothing: a coroutine's parameters are copied into its frame, while
        // captures would die with the temporary lambda.
        platform::async::startDetached(
            [](QPointer<OpenPasteBoardButton> self, platform::state::Container* container) -> QCoro::Task<> {
                try {
                    co_await editor::openPasteBoardWithGuide(self, *container);
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("OpenPasteBoardButton"),
                                              app::dialogs::ErrorDisplayMode::toast, QPointer<QWidget>(self.data()));
                }
                // Reached after success and failure alike; the button may be gone by then.
                if (self) self->opening_ = false;
            }(this, &watcher_->container()),
            QStringLiteral("OpenPasteBoardButton"));
    });
}

}  // namespace workspace
