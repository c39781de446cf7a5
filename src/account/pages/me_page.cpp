/*
 * Builds the account menu as one column of tiles and builds it anew whenever the user state, the
 * author's balance or the invite status changes. The watcher's callback sets isAuthor_, which both
 * loads test before they start and rebuild() uses to choose the entries. The loads store their
 * results in members and call rebuild(), so the tiles themselves keep no state. Dialogs open over
 * the sheet, while navigation closes the sheet first and then goes through the opener's context.
 */
#include "account/pages/me_page.h"

#include "app/dialogs/page_context.h"
#include "account/pages/me_page_dialogs.h"
#include "account/pages/open_teacher_identity.h"
#include "account/user_state.h"
#include "app/shared_views/shared_view_factories.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/app_config_provider.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "protocol/models/auth_core_module.h"

#include "platform/ui/scroll_area.h"
#include <QVBoxLayout>

namespace account::pages {

namespace {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

Label* groupHeading(const QString& text) {
    return new Label(text, TextRole::label, ColorRole::mutedForeground);
}

// Runs a task that no one awaits; the label names it for startDetached().
void detach(QCoro::Task<> task, const char* label) {
    platform::async::startDetached(std::move(task), QString::fromLatin1(label));
}

}  // namespace

MePage::MePage(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> toastContext, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), toastContext_(std::move(toastContext)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The callback reads watcher_ through this, so it may run only after the assignment; refresh()
    // below is called once that is done.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] {
        const auto state = watcher_->watch(userStateProvider);
        const UserValue* user = state.valueOrNull();
        // A state without a value and a value without a user both count as not being an author.
        isAuthor_ = user && *user && (*user)->authorId().has_value();
        rebuild();
    });
    // This must come before the two loads: they return at once while isAuthor_ is false, and only
    // the watcher's callback sets it.
    watcher_->refresh();
    detach(loadBalance(), "MePage.authorBalance");
    detach(loadInviteStatus(), "MePage.inviteBindStatus");
}

// Reads the author's balance through the registered slot and rebuilds twice: once to show the
// placeholder bars, once to show the result. It also runs again after a payment.
QCoro::Task<> MePage::loadBalance() {
    const auto& load = mePageServices().authorBalance;
    if (!isAuthor_ || !load) co_return;
    // The sheet can close while the load is awaited, which destroys the page. Members may be
    // touched after the await only once this pointer has been tested.
    const QPointer<MePage> self(this);
    balanceLoading_ = true;
    rebuild();
    std::optional<AuthorBalanceView> balance;
    try {
        balance = co_await load(container_);
    } catch (...) {
        // A failed load shows no balance; the entry stays usable.
    }
    if (!self) co_return;
    balanceLoading_ = false;
    // After a failed load this is empty, so a balance from an earlier load disappears as well.
    balance_ = std::move(balance);
    rebuild();
}

// Asks whether an invite code can still be bound. A failure counts as no, which hides the entry;
// unlike the balance, nothing marks the time of waiting.
QCoro::Task<> MePage::loadInviteStatus() {
    const auto& canBind = mePageServices().canBindInvite;
    if (!isAuthor_ || !canBind) co_return;
    const QPointer<MePage> self(this);
    bool result = false;
    try {
        result = co_await canBind(container_);
    } catch (...) {
    }
    if (!self) co_return;
    canBindInvite_ = result;
    rebuild();
}

// The two steps use different contexts: the one made from this page closes the sheet, and the
// opener's context does the push because it does not depend on the sheet that has just been
// closed.
void MePage::closeSheetAndPush(const QString& path) {
    app::dialogs::WidgetPageContext sheet(this);
    sheet.pop();
    toastContext_->push(path);
}

platform::ui::ListTile* MePage::entry(const QString& title) const {
    if (!content_) return nullptr;
    // Only the current content is searched. After a rebuild the old tiles can still be children of
    // the page until they are deleted, and a search from the page itself could return one of them.
    for (auto* tile : content_->findChildren<platform::ui::ListTile*>()) {
        if (tile->titleLabel()->text() == title) return tile;
    }
    return nullptr;
}

// Replaces the whole content from the user state, the configuration and the members. Pointers to
// tiles from before the call must not be kept, since those tiles are about to be deleted.
void MePage::rebuild() {
    // Deletion waits for the event loop, so a handler of an old tile that is still running keeps a
    // valid sender. Hiding the old content keeps it from showing beside the new one until then.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // A plain read is enough here: the watcher's callback holds the subscription, and this method
    // also runs from the loads, outside that callback.
    const auto state = container_.read(userStateProvider);
    const UserValue* held = state.valueOrNull();
    const UserValue user = held ? *held : UserValue();
    // A user with both ids counts as an author, so the offer to open a teacher identity goes only
    // to those with a viewer id alone.
    const bool isReaderOnly = user && user->viewerId() && !user->authorId();
    const auto config = container_.read(app::config::appConfigProvider);

    auto* scroll = new platform::ui::ScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    content_ = scroll;
    auto* inner = new QWidget;
    scroll->setWidget(inner);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    layout()->addWidget(scroll);

    // The header: the picture and the name.
    std::optional<QString> image;
    QString name;
    if (user && user->userProfile()) {
        image = user->userProfile()->imageUrl();
        name = user->userProfile()->userName().value_or(QString()).trimmed();
    }
    // A missing profile, a missing name and a name of blanks only all end here.
    if (name.isEmpty()) name = QStringLiteral("我的账户");
    auto* header = new platform::ui::ListTile(name, isAuthor_ ? QStringLiteral("作者") : QStringLiteral("读者"));
    // The name is the user's own text; as plain text, a name such as "<b>A</b>" shows its
    // characters and is not rendered as markup.
    header->titleLabel()->setTextFormat(Qt::PlainText);
    header->setLeading(new app::shared_views::UserAvatar(image, 48));
    column->addWidget(header);
    column->addWidget(new platform::ui::Divider);

    // An empty heading adds the group without a label above it, which is how the single entries
    // below stand apart.
    const auto addGroup = [&](const QString& heading) {
        if (!heading.isEmpty()) column->addWidget(groupHeading(heading));
        auto* group = new platform::ui::TileGroup;
        column->addWidget(group);
        return group;
    };
    // Adds one clickable tile to a group and returns it, so that the caller can still give it a
    // trailing widget. The page is the connection's context, so the handler cannot run after the
    // page is gone.
    const auto addEntry = [&](platform::ui::TileGroup* group, const QString& icon, const QString& title,
                              const QString& subtitle, std::function<void()> press) {
        auto* tile = new platform::ui::ListTile(title, subtitle);
        tile->subtitleLabel()->setColorRole(ColorRole::mutedForeground);
        tile->setLeading(new platform::ui::IconView(icon, 20));
        tile->setClickable(true);
        connect(tile, &platform::ui::ListTile::clicked, this, std::move(press));
        group->addCustomTile(tile);
        return tile;
    };
    const auto comesLater = [this] { toastContext_->toast(QString::fromUtf8(kComesLaterText)); };

    if (isReaderOnly) {
        addEntry(addGroup({}), QStringLiteral("school"), QStringLiteral("开通教师身份"), QStringLiteral("创建与发布题谱"),
                 [this] { detach(openTeacherIdentity(this, container_, toastContext_), "openTeacherIdentity"); });
    }
    if (isAuthor_) {
        auto* recharge = addEntry(addGroup({}), QStringLiteral("account_balance_wallet"), QStringLiteral("付费充值"),
                                  QStringLiteral("1 额度 = ¥0.1"), [this, comesLater] {
                                      // The slot is looked up on each press, so a dialog
                                      // registered after this tile was built is still found.
                                      const auto& show = mePageServices().showRechargeDialog;
                                      if (!show) return comesLater();
                                      const QPointer<MePage> self(this);
                                      // The lambda is a coroutine and takes what it needs as
                                      // parameters, not captures: parameters are copied into the
                                      // coroutine's frame, while captures would die with the
                                      // temporary lambda at the first suspension.
                                      detach([](QPointer<MePage> page, QCoro::Task<bool> shown) -> QCoro::Task<> {
                                          const bool paid = co_await std::move(shown);
                                          // The balance is read again only after a payment and
                                          // only if the page still exists; a cancelled dialog
                                          // changes nothing.
                                          if (paid && page) co_await page->loadBalance();
                                      }(self, show(this)),
                                             "showRechargeDialogForCurrentUser");
                                  });
        // Loading is tested first, so a reload shows the bars even while an older balance is held.
        // With neither, the tile has no trailing widget.
        if (balanceLoading_) {
            auto* bars = new QWidget;
            auto* barColumn = new QVBoxLayout(bars);
            barColumn->setContentsMargins(0, 0, 0, 0);
            barColumn->addWidget(new app::shared_views::SkeletonBar(72, 12, 4), 0, Qt::AlignRight);
            barColumn->addWidget(new app::shared_views::SkeletonBar(120, 10, 4), 0, Qt::AlignRight);
            recharge->setTrailing(bars);
        } else if (balance_) {
            auto* texts = new QWidget;
            auto* textColumn = new QVBoxLayout(texts);
            textColumn->setContentsMargins(0, 0, 0, 0);
            // A balance of "12" made of "10" and "2" shows "余额：12" above "额度 10 · 积分 2". The
            // values are texts and are shown as they come.
            auto* main = new Label(QStringLiteral("余额：") + balance_->balance, TextRole::small);
            main->setPixelSize(12);
            auto* detail = new Label(QStringLiteral("额度 ") + balance_->commercialBalance + QStringLiteral(" · 积分 ") +
                                         balance_->promotionalBalance,
                                     TextRole::small, ColorRole::mutedForeground);
            detail->setPixelSize(10);
            textColumn->addWidget(main, 0, Qt::AlignRight);
            textColumn->addWidget(detail, 0, Qt::AlignRight);
            recharge->setTrailing(texts);
        }

        auto* invite = addGroup(QStringLiteral("优惠与邀请"));
        // False until the first answer arrives, so the entry appears late and does not flash up
        // for an author who cannot use it.
        if (canBindInvite_) {
            addEntry(invite, QStringLiteral("card_giftcard"), QStringLiteral("填写邀请码"), QStringLiteral("可补填邀请关系"),
                     [this, comesLater] {
                         const auto& show = mePageServices().showInviteCodeBindDialog;
                         if (!show) return comesLater();
                         // After a binding the entry must go at once: the
                         // status is asked again when the dialog closes.
                         detach([](QPointer<MePage> page, QCoro::Task<> shown) -> QCoro::Task<> {
                             co_await std::move(shown);
                             if (page) co_await page->loadInviteStatus();
                         }(QPointer<MePage>(this), show(this)),
                                "showInviteCodeBindDialog");
                     });
        }
        addEntry(invite, QStringLiteral("redeem"), QStringLiteral("邀请返利"), QStringLiteral("邀请同行注册充值得返利"),
                 [this] { closeSheetAndPush(QStringLiteral("/invite-code-management")); });
    }

    auto* contact = addGroup(QStringLiteral("联系我们"));
    addEntry(contact, QStringLiteral("feedback"), QStringLiteral("反馈中心"), QStringLiteral("向我们提交您的建议或反馈问题"),
             [this] { closeSheetAndPush(QStringLiteral("/feedback")); });
    addEntry(contact, QStringLiteral("report"), QStringLiteral("举报中心"),
             QStringLiteral("发起举报、查看我的举报记录与举报渠道"), [this] { closeSheetAndPush(QStringLiteral("/report")); });
    auto* legal = addGroup(QStringLiteral("法律与合规"));
    addEntry(legal, QStringLiteral("gavel"), QStringLiteral("特别声明"), QStringLiteral("开发主体与备案信息"),
             [this] { detach(showLegalStatementDialog(this), "showLegalStatementDialog"); });
    // The configuration is captured by value as it was at this rebuild. The page's own context
    // goes along, so the message about a link that fails to open appears over the sheet and not
    // behind it.
    addEntry(legal, QStringLiteral("description"), QStringLiteral("用户协议与隐私政策"), QStringLiteral("服务条款与隐私说明"),
             [this, config] {
                 detach(showMeAgreementDialog(this, config, std::make_shared<app::dialogs::WidgetPageContext>(this)),
                        "showAgreementDialog");
             });
    addEntry(legal, QStringLiteral("child_care"), QStringLiteral("儿童个人信息保护专章"),
             QStringLiteral("不满 14 周岁儿童的专门处理规则"),
             [this, config] { detach(showChildrenPrivacySectionDialog(this, config), "showChildrenPrivacySectionDialog"); });
    addEntry(addGroup({}), QStringLiteral("info"), QStringLiteral("关于我们"), QStringLiteral("了解途衡与产品理念"),
             [this] { detach(showAboutUsDialog(this), "showAboutUsDialog"); });

    auto* last = addGroup({});
    if (isAuthor_) {
        addEntry(last, QStringLiteral("lightbulb"), QStringLiteral("使用思路"), QStringLiteral("了解题谱创建与学习流程"), [this] {
            const auto& open = app::shared_views::sharedViewFactories().showHelpTextWithVideoDialog;
            if (!open) return;
            detach(open(this, QStringLiteral("使用思路"),
                        QStringLiteral("题谱用节点搭建知识树，读者可沿树形结构逐级理解内容。\n"
                                       "如需快速了解从创建题谱、组织节点到读者端学习的完整流程，可通过下方链接观看约 7–8 分钟的完整教学片。"),
                        QStringLiteral("author.tutorial.linear_relation_full")),
                   "showHelpTopicDialog");
        });
    }
    addEntry(last, QStringLiteral("settings"), QStringLiteral("设置"), QStringLiteral("主题与偏好设置"),
             [this] { closeSheetAndPush(QStringLiteral("/settings")); });
    if (const auto& extra = mePageExtraEntry()) {
        // Unlike closeSheetAndPush(), this ends in go() and not push(), but it keeps the same
        // order: the sheet closes first, then the opener's context navigates.
        last->addCustomTile(extra(container_, [this](const QString& path) {
            app::dialogs::WidgetPageContext sheet(this);
            sheet.pop();
            toastContext_->go(path);
        }));
    }
    // The stretch takes the spare height, which keeps the sign-out group at the bottom when the
    // entries do not fill the sheet.
    column->addStretch();

    // Built by hand and not through addEntry(), because this tile has no subtitle and both its
    // title and its icon take the destructive colour.
    auto* signOutGroup = new platform::ui::TileGroup;
    auto* signOut = new platform::ui::ListTile(QStringLiteral("退出登录"));
    signOut->titleLabel()->setColorRole(ColorRole::destructive);
    auto* icon = new platform::ui::IconView(QStringLiteral("logout"), 20);
    icon->setColor(theme().colors.destructive);
    signOut->setLeading(icon);
    signOut->setClickable(true);
    connect(signOut, &platform::ui::ListTile::clicked, this,
            [this] { detach(showSignOutDialog(this, container_), "showSignOutDialog"); });
    signOutGroup->addCustomTile(signOut);
    column->addWidget(signOutGroup);
}

// The container is captured by reference and must outlive the sheet. The toast context is shared
// with the page, so a task that still holds it can use it after the sheet has closed.
QCoro::Task<> showMePage(QWidget* caller, platform::state::Container& container) {
    auto toastContext = std::make_shared<app::dialogs::WidgetPageContext>(caller);
    co_await platform::ui::showSheet(
        caller, platform::ui::SheetSide::left,
        [&container, toastContext] {
            // The sheet's panel: without it the page behind shows through.
            return new app::shared_views::SheetFrame(platform::ui::SheetSide::left, new MePage(container, toastContext));
        },
        360);
}

}  // namespace account::pages
