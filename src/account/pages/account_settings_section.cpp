#include "account/pages/account_settings_section.h"

#include "account/pages/delete_account_dialog.h"
#include "account/pages/rename_dialog.h"
#include "account/pages/settings_account.h"
#include "account/user_state.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "protocol/models/auth_core_module.h"

#include <QVBoxLayout>

namespace account::pages {

namespace {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

platform::ui::Label* plain(const QString& text, TextRole role = TextRole::bodyMedium,
                           ColorRole colour = ColorRole::foreground) {
    auto* label = new Label(text, role, colour);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

AccountSettingsSection::AccountSettingsSection(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    keepAccount_ = container_.listen(settingsAccountProvider, [](const auto&) {});
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    watcher_->refresh();
}

void AccountSettingsSection::clear() {
    // Later: a refresh may come from inside one of the content's handlers.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
    nameTile_ = nullptr;
    emailTile_ = nullptr;
    delete_ = nullptr;
}

void AccountSettingsSection::refresh() {
    const auto state = watcher_->watch(userStateProvider);
    clear();
    content_ = new QWidget;
    layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const UserValue* user = state.valueOrNull();
    if (state.isLoading() && !user) {
        auto* avatar = new app::shared_views::SkeletonBar(100, 100, 50);
        avatar->setObjectName(QStringLiteral("settings-account-avatar-skeleton"));
        column->addWidget(avatar, 0, Qt::AlignHCenter);
        const qreal widths[] = {64, 160};
        for (int i = 0; i < 2; ++i) {
            auto* bar = new app::shared_views::SkeletonBar(widths[i], 14, 4);
            bar->setObjectName(QStringLiteral("settings-account-field-skeleton-%1").arg(i));
            column->addWidget(bar);
        }
        return;
    }
    if (state.hasError() && !user) {
        column->addWidget(new app::shared_views::AsyncErrorView(state.error(), state.stackTrace()));
        return;
    }
    if (!user || !*user || !(*user)->userProfile()) return;
    const auto& profile = *(*user)->userProfile();

    column->addWidget(new app::shared_views::UserAvatar(profile.imageUrl(), 100), 0, Qt::AlignHCenter);
    auto* soon = plain(QStringLiteral("头像更换功能即将上线"), TextRole::small, ColorRole::mutedForeground);
    soon->setPixelSize(11);
    column->addWidget(soon, 0, Qt::AlignHCenter);

    column->addWidget(plain(QStringLiteral("用户信息"), TextRole::label, ColorRole::mutedForeground));
    auto* group = new platform::ui::TileGroup;
    const QString name = profile.userName().value_or(QString());
    nameTile_ = new platform::ui::ListTile(QStringLiteral("用户名："));
    nameTile_->setSubtitleWidget(plain(name));
    auto* arrow = new platform::ui::IconView(platform::ui::icons::chevronRight);
    nameTile_->setTrailing(arrow);
    nameTile_->setClickable(true);
    connect(nameTile_, &platform::ui::ListTile::clicked, this, [this, name] {
        platform::async::startDetached(showRenameDialog(this, container_, name), QStringLiteral("showRenameDialog"));
    });
    group->addCustomTile(nameTile_);
    emailTile_ = new platform::ui::ListTile(QStringLiteral("邮箱："));
    emailTile_->setSubtitleWidget(plain(profile.email().value_or(QStringLiteral("未绑定邮箱"))));
    emailTile_->setTrailing(plain(QStringLiteral("暂不支持修改"), TextRole::small, ColorRole::mutedForeground));
    group->addCustomTile(emailTile_);
    column->addWidget(group);

    delete_ = new platform::ui::Button(QStringLiteral("销毁账户"), platform::ui::ButtonVariant::destructive);
    delete_->setLeadingIcon(QStringLiteral("delete_forever"));
    connect(delete_, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(showDeleteAccountDialog(this, container_), QStringLiteral("showDeleteAccountDialog"));
    });
    column->addWidget(delete_, 0, Qt::AlignLeft);
}

}  // namespace account::pages
