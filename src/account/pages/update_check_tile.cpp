/*
 * Shows the running version in a tile and starts an update check when the tile is clicked. A
 * provider watcher calls refresh() to redraw the title from the version's loading, value or error
 * state. The check runs detached from the tile and reports back through callbacks that test
 * whether the tile still exists.
 */
#include "account/pages/update_check_tile.h"

#include "app/shared_views/skeletons.h"
#include "app/state/app_config_provider.h"
#include "app/updater/check_for_app_update.h"
#include "app/version/app_version_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace account::pages {

UpdateCheckTile::UpdateCheckTile(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new platform::ui::TileGroup;
    tile_ = new platform::ui::ListTile(QStringLiteral("当前版本"), QStringLiteral("检查更新"));
    tile_->setClickable(true);
    placeholder_ = new app::shared_views::SkeletonLine(48, 12);
    tile_->setTrailing(placeholder_);
    group->addCustomTile(tile_);
    column->addWidget(group);
    connect(tile_, &platform::ui::ListTile::clicked, this, &UpdateCheckTile::check);
    // The callback reads watcher_, so the first run is started separately below, once the pointer
    // is assigned.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    watcher_->refresh();
}

void UpdateCheckTile::refresh() {
    const auto version = watcher_->watch(app::version::appVersionProvider);
    // The skeleton stands in for a first load only; a reload that still holds a value keeps
    // showing the version text.
    placeholder_->setVisible(version.isLoading() && !version.hasValue());
    // An error outranks a value kept from an earlier load: if both are present, the title falls
    // back to the plain label.
    if (const QString* text = version.valueOrNull(); text && !version.hasError()) {
        tile_->setTitle(QStringLiteral("当前版本 ") + *text);
    } else if (version.hasError()) {
        tile_->setTitle(QStringLiteral("当前版本"));
    } else {
        tile_->setTitle(QStringLiteral("当前版本 "));
    }
}

void UpdateCheckTile::check() {
    // The check can outlast the tile. A QPointer turns null when the widget is destroyed, so the
    // callbacks capture it instead of `this`.
    const QPointer<UpdateCheckTile> self(this);
    const auto supportUrl = container_.read(app::config::appConfigProvider).supportUrl;
    app::updater::UpdateCheckView view{.isMounted = [self] { return !self.isNull(); },
                                       .showToast = [self](const QString& title) {
                                           // The toast is dropped when the tile is gone or no
                                           // toaster is found for it.
                                           if (!self) return;
                                           if (auto* toaster = platform::ui::Toaster::of(self))
                                               toaster->show({.title = title});
                                       }};
    // The gate's future and the support address are read from the container before the task
    // starts, so the task is handed neither the tile nor the container.
    platform::async::startDetached(
        app::updater::checkForAppUpdate(container_.read(app::version::versionGateProvider.future()), supportUrl,
                                        std::move(view)),
        QStringLiteral("UpdateCheckTile.checkForAppUpdate"));
}

}  // namespace account::pages
