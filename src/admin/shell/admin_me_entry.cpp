/*
 * A tile whose visibility follows adminStatusProvider: the watcher's callback rereads the status
 * and shows or hides the tile, while a click passes "/admin" to the function the caller supplied.
 */
#include "admin/shell/admin_me_entry.h"

#include "admin/shell/admin_status.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

namespace admin {

AdminMeEntry::AdminMeEntry(platform::state::Container& container,
                           std::function<void(const QString&)> closeSheetAndGo, QWidget* parent)
    : ListTile(QStringLiteral("管理员工作台"), QStringLiteral("运营与排障工具"), parent) {
    setObjectName(QStringLiteral("me-admin-entry"));
    subtitleLabel()->setColorRole(platform::ui::ColorRole::mutedForeground);
    setLeading(new platform::ui::IconView(QStringLiteral("admin_panel_settings"), 20));
    setClickable(true);
    connect(this, &ListTile::clicked, this,
            [go = std::move(closeSheetAndGo)] { go(QStringLiteral("/admin")); });
    setVisible(false);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        const auto status = watcher_->watch(adminStatusProvider);
        // Three things must hold: a value is present, its pointer is not null, and it says
        // operator. Loading or a failure without a value keeps the tile hidden.
        const auto* value = status.valueOrNull();
        setVisible(value && *value && (*value)->isAdmin());
    });
    watcher_->refresh();
}

}  // namespace admin
