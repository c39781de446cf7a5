/*
 * Draws the list of crash issues and opens or reports the one that is pressed. The first show
 * starts the load, and each state change of the controller rebuilds the body as a skeleton, an
 * error, a notice or the list. Tiles send signals and the page acts on them, so a tile knows
 * neither the router nor the controller. Opening an issue notes the router's depth, and the list
 * is loaded again once the router is back at it.
 */
#include "admin/crash/admin_crash_ops_page.h"

#include "admin/crash/crash_issue_views.h"
#include "admin/crash/crash_ops_controller.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using platform::ui::Button;
using platform::ui::ButtonVariant;
using platform::ui::Label;

// The spare height is shared 1 to 2, so the view sits above the middle: of 300 px left over, 100
// go above it and 200 below.
QWidget* centredEmpty(const QString& key, const QString& title) {
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new app::shared_views::EmptyStateView({.title = title}), 0, Qt::AlignHCenter);
    column->addStretch(2);
    return box;
}

}  // namespace

// The pointer is moved into issue_, so the body must read issue_, as the parameter may be empty by
// then. The issue itself must not be null, which the page ensures by skipping null entries.
AdminCrashIssueTile::AdminCrashIssueTile(protocol::models::Ptr<protocol::models::CrashIssue> issue, bool reporting,
                                         QWidget* parent)
    : Card(parent), issue_(std::move(issue)) {
    setObjectName(QStringLiteral("admin-crash-issue-tile"));
    setPadding(QMargins(4, 4, 12, 4));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* tile = new platform::ui::ListTile;
    auto* title = new Label(issue_->sampleErrorMessage(), platform::ui::TextRole::bodyLarge);
    title->setObjectName(QStringLiteral("admin-crash-issue-title"));
    title->setWeight(600);
    title->setMaxLines(2);
    title->setWordWrap(true);
    tile->setTitleWidget(title);
    tile->setSubtitleWidget(crashIssueBadges(*issue_, QString(), true));
    if (issue_->linkedFeedbackCaseId()) {
        auto* mark = new platform::ui::IconView(QStringLiteral("check_circle"), 22);
        mark->setObjectName(QStringLiteral("admin-crash-issue-linked-mark"));
        mark->setColor(QColor(0x16, 0xA3, 0x4A));
        tile->setLeading(mark);
    }
    tile->setClickable(true);
    connect(tile, &platform::ui::ListTile::clicked, this, &AdminCrashIssueTile::opened);
    layout->addWidget(tile, 1);
    // The button sits beside the clickable row, not in it, so pressing it asks for a report
    // without opening the issue. For a linked issue report_ stays null, and users of
    // reportButton() must expect that. The reporting flag is the same for the whole list, so one
    // running report disables the button on all tiles.
    if (!issue_->linkedFeedbackCaseId()) {
        report_ = new Button(QStringLiteral("上报"), ButtonVariant::outline);
        report_->setObjectName(QStringLiteral("admin-crash-issue-report"));
        report_->setEnabled(!reporting);
        connect(report_, &QAbstractButton::clicked, this, &AdminCrashIssueTile::reportRequested);
        layout->addWidget(report_, 0, Qt::AlignVCenter);
    }
    setContent(row);
}

AdminCrashOpsPage::AdminCrashOpsPage(platform::state::Container& container, QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("admin-crash-ops-page"));
    controller_ = new AdminCrashOpsController(container, this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(controller_, &AdminCrashOpsController::stateChanged, this, [this] { render(); });
    render();
}

void AdminCrashOpsPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    // The console's gate keeps the page hidden until the server says
    // operator: the first call goes out only then.
    if (started_) return;
    // Set before the load starts, so that later shows neither load again nor connect to the router
    // a second time.
    started_ = true;
    platform::async::startDetached(controller_->load(), QStringLiteral("AdminCrashOpsPage.load"));
    if (auto* router = platform::router::PageHost::routerOf(this)) {
        // Notices the return from a detail by the page count. Opened at depth 2, the push makes 3
        // pages, which is above 2 and ignored; the pop makes 2 again and reloads. Depth 0 means
        // that no detail was opened from here, and resetting it first gives one reload per return.
        connect(router, &platform::router::Router::pagesChanged, this, [this, router] {
            if (openedAtDepth_ == 0 || router->pages().size() > openedAtDepth_) return;
            openedAtDepth_ = 0;
            platform::async::startDetached(controller_->load(), QStringLiteral("AdminCrashOpsPage.reload"));
        });
    }
}

void AdminCrashOpsPage::render() {
    const auto& state = controller_->state();
    // Deferred, as a press on a button in the old body can lead here, and that button must outlive
    // its own signal.
    if (body_) body_->deleteLater();
    QWidget* body = nullptr;
    if (state.isLoading) {
        body = new app::shared_views::SkeletonRows(QStringLiteral("admin-crash-ops-skeleton"),
                                                   QStringLiteral("admin-crash-ops-skeleton-tile-"), 6, 12,
                                                   QMargins(16, 16, 16, 16));
    } else if (state.error) {
        body = loadFailureView(QStringLiteral("admin-crash-ops-error"), *state.error, [this] {
            platform::async::startDetached(controller_->load(), QStringLiteral("AdminCrashOpsPage.retry"));
        });
        // Access counts against the operator just when it is known: without an access answer the
        // state falls through to the empty notice or the list.
        body->setContentsMargins(16, 16, 16, 16);
    } else if (state.access && !state.access->showOpsEntry()) {
        body = centredEmpty(QStringLiteral("admin-crash-ops-no-access"), QStringLiteral("当前账号没有崩溃工作台权限"));
    } else if (state.issues.empty()) {
        body = centredEmpty(QStringLiteral("admin-crash-ops-empty"), QStringLiteral("暂无崩溃问题记录"));
    } else {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("admin-crash-ops-list"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        for (const auto& issue : state.issues) {
            if (!issue) continue;
            auto* tile = new AdminCrashIssueTile(issue, state.isReporting);
            // The closures hold their own copy of the issue pointer, since a reload can replace
            // the list in the state while a tile is still there.
            connect(tile, &AdminCrashIssueTile::opened, this, [this, issue] { open(issue); });
            connect(tile, &AdminCrashIssueTile::reportRequested, this, [this, issue] {
                platform::async::startDetached(report(issue), QStringLiteral("AdminCrashOpsPage.report"));
            });
            column->addWidget(tile);
        }
        column->addStretch(1);
        auto* area = new platform::ui::ScrollArea;
        area->setWidget(list);
        body = new platform::ui::PullToRefresh(area, [this]() -> QCoro::Task<> { return controller_->load(); });
    }
    body_ = body;
    layout_->addWidget(body, 1);
}

void AdminCrashOpsPage::open(const protocol::models::Ptr<protocol::models::CrashIssue>& issue) {
    if (!issue || !issue->id()) return;
    auto* router = platform::router::PageHost::routerOf(this);
    if (!router) return;
    // The depth must be taken before the push. Taken after it, the detail would count as part of
    // the base depth, and a page change with the detail still on top would pass for its return.
    openedAtDepth_ = router->pages().size();
    router->push(QStringLiteral("/admin/crash/") + issue->id()->toString());
}

// The issue comes by value because the coroutine goes on after the tile and its closure may be
// gone; a reference would dangle after the first wait.
QCoro::Task<> AdminCrashOpsPage::report(protocol::models::Ptr<protocol::models::CrashIssue> issue) {
    if (triageOpen_ || controller_->state().isReporting) co_return;
    QPointer<AdminCrashOpsPage> self(this);
    triageOpen_ = true;
    const auto triage = co_await askCrashTriage(this);
    if (!self) co_return;
    // The flag covers just the dialog. From here on the controller's isReporting, tested at the
    // top, has to hold off another report.
    triageOpen_ = false;
    if (!triage) co_return;
    const auto message = co_await controller_->reportToDeveloper(issue, *triage);
    if (self && message) toastOver(this, *message);
}

}  // namespace admin
