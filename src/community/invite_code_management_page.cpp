/*
 * Builds the invite rebate page from a fixed header and a scroll area whose content is made anew
 * on each change. The controller holds the page state; its changed signal calls rebuild(), which
 * reads that state and picks skeletons, cards or error placeholders. Buttons in those views start
 * controller tasks, whose changes come back through the same signal. As a rebuild replaces the
 * views, the scroll position and the open panel have to be carried over by hand.
 */
#include "community/invite_code_management_page.h"

#include "app/dialogs/page_context.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "commerce/invites/invite_code_page_state.h"
#include "community/invite_views.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/dialog.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <QVBoxLayout>

namespace community {

namespace {

using commerce::invites::InviteCodePageController;

// Gives true only if the reader confirms. The QPointer is taken by value, so the coroutine owns
// its copy while the dialog is open; a page already gone gives false without a dialog.
QCoro::Task<bool> confirmDeleteInviteCode(QPointer<QWidget> over) {
    if (!over) co_return false;
    const QVariant closed = co_await platform::ui::showDialog(over, [] {
        auto* dialog = new platform::ui::Dialog(
            QStringLiteral("删除邀请码"),
            QStringLiteral("确定要删除此邀请码吗？\n（已通过此码绑定的好友不受影响，你依然能获得返利）"));
        dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
        dialog->addCloseAction(QStringLiteral("确定"), platform::ui::ButtonVariant::primary, true);
        return dialog;
    });
    // An empty QVariant, the result of neither button, also converts to false and so counts as a
    // refusal.
    co_return closed.toBool();
}

app::shared_views::HelpTopicCard* rulesHelp() {
    return new app::shared_views::HelpTopicCard(
        {.key = QStringLiteral("invite-code-help"),
         .title = QStringLiteral("邀请返利规则"),
         .body = QStringLiteral("生成专属邀请码分享给新用户，对方注册时填写即可绑定邀请关系。\n\n"
                                "你：好友每次充值，你获得 30% 额度返利。\n\n"
                                "「已返利好友」指已产生充值返利的好友数；「邀请动态」会展示所有已绑定的好友。"),
         .topicKey = QStringLiteral("social.invite_code"),
         .label = QStringLiteral("查看说明")});
}

}  // namespace

InviteCodeManagementPage::InviteCodeManagementPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    setObjectName(QStringLiteral("invite-code-management-page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("邀请返利"));
    header->addLeading(new app::shared_views::AppBackButton);
    header->addTrailing(rulesHelp());
    column->addWidget(header);
    scroll_ = new platform::ui::ScrollArea;
    column->addWidget(scroll_, 1);
    // A rebuild keeps the place the reader had scrolled to: it is put back
    // once the new views are tall enough for it, unless the reader scrolls.
    auto* bar = scroll_->verticalScrollBar();
    // The new content may reach its height in steps. With 400 kept, a maximum of 250 scrolls to
    // 250 and goes on waiting; a later maximum of 600 scrolls to 400 and clears the kept value.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (keptScroll_ < 0) return;
        bar->setValue(std::min(keptScroll_, maximum));
        if (maximum >= keptScroll_) keptScroll_ = -1;
    });
    // Qt emits actionTriggered for the reader's own scrolling but not for setValue(), so the
    // restoring above does not cancel itself.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { keptScroll_ = -1; });

    auto* client = container.read(app::state::clientProvider);
    // Without a client the page stays a header over an empty scroll area: controller() is null,
    // and rebuild(), which dereferences it, is neither connected nor called.
    if (!client) return;
    controller_ = new InviteCodePageController(
        *client, page_, [self = QPointer<QWidget>(this)] { return confirmDeleteInviteCode(self); }, this);
    connect(controller_, &InviteCodePageController::changed, this, &InviteCodeManagementPage::rebuild);
    rebuild();
    // Started after the signal is connected, so no change made by the loading is missed.
    platform::async::startDetached(controller_->refreshAll(), QStringLiteral("InviteCodeManagementPage.refreshAll"));
}

InviteCodeManagementPage::~InviteCodeManagementPage() = default;

void InviteCodeManagementPage::rebuild() {
    const auto& state = controller_->state();
    // Read from the old views, so this must come before content_ is replaced below. A missing
    // panel counts as closed.
    const auto* open = content_ ? content_->findChild<MoreInviteCodesPanel*>() : nullptr;
    const bool panelWasOpen = open && open->isExpanded();
    // A position still waiting to be restored is not overwritten: between two quick rebuilds the
    // bar may stand at a clamped value, such as 250 on the way to 400.
    if (keptScroll_ < 0) keptScroll_ = scroll_->verticalScrollBar()->value();

    content_ = new QWidget;
    auto* body = new QVBoxLayout(content_);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    const auto run = [](QCoro::Task<> task, const char* label) {
        platform::async::startDetached(std::move(task), QString::fromLatin1(label));
    };
    // Skeletons are for a load with nothing to show yet; a reload with codes at hand keeps the
    // cards and passes loading on to them.
    if (state.loading && state.codes.empty() && !state.codesFailed) {
        // The first load.
        body->addWidget(new InviteCodeHeroSkeleton);
        body->addWidget(new InviteRulesCard);
        body->addWidget(new InviteStatsSkeleton);
    } else {
        auto* controller = controller_;
        // A failure replaces the card only if no codes are held from before. While a new attempt
        // runs, retry stays empty, which disables the placeholder's button.
        if (state.codesFailed && state.codes.empty()) {
            std::function<void()> retry;
            if (!state.loading) retry = [=] { run(controller->loadInviteCodes(), "InviteCodeManagementPage.loadInviteCodes"); };
            body->addWidget(new LoadErrorPlaceholder(QStringLiteral("invite_codes_error_placeholder"),
                                                     QStringLiteral("邀请码加载失败"), retry));
        } else {
            body->addWidget(new MyInviteCodeCard(
                controller->currentCode(),
                [=] { run(controller->copyCurrentCode(), "InviteCodeManagementPage.copyCurrentCode"); },
                [=] { run(controller->copySharePitch(), "InviteCodeManagementPage.copySharePitch"); },
                [=] { run(controller->createInviteCode(), "InviteCodeManagementPage.createInviteCode"); }, state.loading));
        }
        body->addWidget(new InviteRulesCard);
        // Judged apart from the codes, so either half can fail while the other still shows its
        // data.
        if (state.statsFailed && !state.stats) {
            std::function<void()> retry;
            if (!state.loading) retry = [=] { run(controller->loadStats(), "InviteCodeManagementPage.loadStats"); };
            body->addWidget(new LoadErrorPlaceholder(QStringLiteral("invite_stats_error_placeholder"),
                                                     QStringLiteral("邀请数据加载失败"), retry));
        } else {
            if (state.stats) body->addWidget(new InviteStatsCard(*state.stats));
            body->addWidget(new InviteRecordList(state.stats ? state.stats->recentInviteRecords()
                                                             : std::vector<protocol::models::Ptr<protocol::models::InviteRecordItem>>()));
        }
        if (!state.codes.empty()) {
            auto* panel = new MoreInviteCodesPanel(
                state.codes, state.loading,
                {.create = [=] { run(controller->createInviteCode(), "InviteCodeManagementPage.createInviteCode"); },
                 .remove = [=](std::int64_t id) { run(controller->deleteInviteCode(id), "InviteCodeManagementPage.deleteInviteCode"); },
                 .copy = [=](const QString& code) { run(controller->copyCode(code), "InviteCodeManagementPage.copyCode"); },
                 .formatDate = commerce::invites::formatInviteDate,
                 .isExpired = [controller](const protocol::models::AuthorInviteCode& code) { return controller->isExpired(code); }});
            // Opens the new panel without the animation, so a rebuild does not replay the opening.
            if (panelWasOpen) panel->showExpanded();
            body->addWidget(panel);
        }
    }
    body->addStretch(1);
    scroll_->setWidget(content_);
}

}  // namespace community
