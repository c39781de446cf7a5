/*
 * Chooses what the console's frame displays from the admin status. The watcher calls update(),
 * which sends each state either to show(), with a newly built placeholder, or to showConsole(),
 * with the routed page. Both replace the previous header and body, which header_ and body_ track,
 * while view_ records the kind of view. The routed page is kept and only hidden or shown;
 * placeholders are thrown away.
 */
#include "admin/shell/admin_shell.h"

#include "admin/shell/admin_status.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/page_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin {

namespace {

const QString kConsoleTitle = QStringLiteral("管理员工作台");

// A centred notice: icon, title, text and one action.
QWidget* notice(const QString& key, const QString& icon, const QString& title, const QString& text,
                QWidget* action) {
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* view = new app::shared_views::EmptyStateView({.icon = new platform::ui::IconView(icon, 40),
                                                        .title = title,
                                                        .description = text,
                                                        .action = action});
    view->setMaximumWidth(420);
    // Centred between stretches, not by alignment: an aligned item gets the
    // height its text needs at the column's full width, which clips the
    // wrapped description of the narrower view.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(view);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(2);
    return box;
}

QWidget* skeleton() {
    return new app::shared_views::SkeletonRows(QStringLiteral("admin-shell-skeleton"),
                                               QStringLiteral("admin-shell-skeleton-row"), 6, 12, QMargins(16, 16, 16, 16));
}

}  // namespace

AdminShell::AdminShell(platform::state::Container& container, QWidget* page, bool showHeader, QWidget* parent)
    : Themed(parent), container_(container), page_(page), showHeader_(showHeader) {
    setObjectName(QStringLiteral("admin-shell"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The page becomes a hidden child before the first status check, and it enters the layout only
    // in showConsole(). Nothing of it can appear while the answer is still open.
    if (page_) {
        page_->setParent(this);
        page_->hide();
    }
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // update() reads through watcher_, so the first refresh has to come after the assignment
    // above.
    watcher_->refresh();
}

void AdminShell::setShowHeader(bool showHeader) {
    if (showHeader_ == showHeader) return;
    showHeader_ = showHeader;
    // In any other view the flag is only stored; the next showConsole() applies it.
    if (view_ == View::console) showConsole();
}

void AdminShell::update() {
    const auto status = watcher_->watch(adminStatusProvider);
    // A question on its way (the first, or again after "重试") shows the
    // skeleton, whatever the last answer was.
    if (status.isLoading() || (!status.hasValue() && !status.hasError())) {
        show(View::loading, skeleton());
        return;
    }
    // Errors are tested before values, so a status that carries both an error and an older value
    // shows the failure, not the console.
    if (status.hasError()) {
        const auto error = app::errors::toAppError(status.error());
        if (error->code() == app::errors::AppErrorCode::unauthorized) {
            // A signed-out visitor sees the skeleton, not an error, until the move to the sign-in
            // page happens on a later frame.
            show(View::loading, skeleton());
            goAfterFrame(QStringLiteral("/phone-auth"));
            return;
        }
        auto* retry = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::secondary);
        retry->setObjectName(QStringLiteral("admin-status-retry"));
        connect(retry, &QAbstractButton::clicked, this, [this] { container_.invalidate(adminStatusProvider); });
        show(View::failed, notice(QStringLiteral("admin-status-error"), platform::ui::icons::errorOutline,
                                  QStringLiteral("权限状态加载失败"), error->userMessage(), retry));
        return;
    }
    const auto& value = status.value();
    // A null answer counts as no permission, the same as an answer that says the user is not an
    // operator.
    if (!value || !value->isAdmin()) {
        auto* home = new platform::ui::Button(QStringLiteral("返回首页"), platform::ui::ButtonVariant::primary);
        home->setObjectName(QStringLiteral("admin-no-permission-home"));
        connect(home, &QAbstractButton::clicked, this, [this] {
            if (auto* router = platform::router::PageHost::routerOf(this)) router->go(QStringLiteral("/"));
        });
        show(View::noPermission,
             notice(QStringLiteral("admin-no-permission"), QStringLiteral("lock"), QStringLiteral("无管理员权限"),
                    QStringLiteral("当前账号不能访问管理工作台。如需使用，请联系管理员开通权限。"), home));
        return;
    }
    showConsole();
}

// Every view but the console brings the header whatever showHeader says.
void AdminShell::show(View view, QWidget* body) {
    view_ = view;
    // Has to run before header_ and body_ are reassigned below, since it finds the old widgets
    // through them.
    dropCurrentView();
    if (page_) page_->hide();
    auto* header = new platform::ui::PageHeader(kConsoleTitle);
    header->setObjectName(QStringLiteral("admin-shell-header"));
    header_ = header;
    body_ = body;
    layout_->addWidget(header);
    layout_->addWidget(body, 1);
    header->show();
    body->show();
}

void AdminShell::dropCurrentView() {
    // The routed page is left out because it is reused. The others are hidden at once, so the
    // layout skips them, and deleted later, so that a button in the old view can finish its own
    // click handler first.
    for (QWidget* old : {header_.data(), body_ == page_ ? nullptr : body_.data()}) {
        if (!old) continue;
        old->hide();
        old->deleteLater();
    }
}

void AdminShell::showConsole() {
    view_ = View::console;
    dropCurrentView();
    // The pointer would clear itself only once the deferred deletion runs; until then it would
    // still name the dropped header.
    header_ = nullptr;
    if (showHeader_) {
        auto* header = new platform::ui::PageHeader(kConsoleTitle);
        header->setObjectName(QStringLiteral("admin-shell-header"));
        // This program has no address bar: the header's back leads to the
        // console's home from a tool page, and out of the console from there.
        header->addLeading(new app::shared_views::AppBackButton([this]() -> QCoro::Task<> {
            if (auto* router = platform::router::PageHost::routerOf(this)) {
                // The query is cut off before comparing: "/admin?x=1" counts as the home and leads
                // to "/", while "/admin/crash" leads to "/admin".
                const bool atHome = router->currentLocation().section(u'?', 0, 0) == u"/admin";
                router->go(atHome ? QStringLiteral("/") : QStringLiteral("/admin"));
            }
            co_return;
        }));
        header_ = header;
        // Inserted at the top because the page may already be in the layout from an earlier
        // showing.
        layout_->insertWidget(0, header);
        header->show();
    }
    body_ = page_;
    if (page_) {
        // showConsole() runs again when the header is switched or the status is refreshed, so the
        // page is added only if the layout lacks it.
        if (layout_->indexOf(page_) < 0) layout_->addWidget(page_, 1);
        page_->show();
    }
}

void AdminShell::goAfterFrame(QString location) {
    const QPointer<AdminShell> self(this);
    // The shell and the location are passed as parameters, not captured: a coroutine keeps its
    // parameters across the wait, but captures would die with the temporary lambda. The QPointer
    // then tells whether the shell still exists when the frame comes.
    platform::async::startDetached(
        [](QPointer<AdminShell> self, QString location) -> QCoro::Task<> {
            co_await platform::async::nextFrame();
            if (!self) co_return;
            if (auto* router = platform::router::PageHost::routerOf(self)) router->go(location);
        }(self, std::move(location)),
        QStringLiteral("AdminShell.goAfterFrame"));
}

}  // namespace admin
