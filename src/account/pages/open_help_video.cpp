/*
 * Shows a help video in a dialog and returns once it has closed. The dialog gets a callback that
 * closes it, which reaches it through a shared pointer filled in after construction.
 */
#include "account/pages/open_help_video.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/help_topic_body.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"

#include <QPointer>

#include <memory>

namespace account::pages {

QCoro::Task<> openHelpVideo(QWidget* context, platform::state::Container& container, std::optional<QString> title,
                            QString videoUrl) {
    // A title of blanks only counts as none; any other is shown untrimmed.
    const QString shownTitle =
        title && !title->trimmed().isEmpty() ? *title : QStringLiteral("说明视频");
    co_await app::dialogs::showAppDialog(
        [&container, shownTitle, videoUrl] {
            // The dialog closes its own route; it learns its address once made.
            auto self = std::make_shared<QPointer<QWidget>>();
            auto* dialog = new app::shared_views::HelpVideoDialog(
                videoUrl, shownTitle,
                [self] {
                    // The pointer is empty before the dialog is stored and after it is destroyed,
                    // so a call at either time does nothing.
                    if (*self) platform::ui::closeModalOf(*self);
                },
                container);
            *self = dialog;
            return static_cast<QWidget*>(dialog);
        },
        context);
}

}  // namespace account::pages
