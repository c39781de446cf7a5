/*
 * Keeps the widgets on screen in step with the router's stack of pages. sync runs at construction
 * and on each pagesChanged: it discards widgets whose page or shell left the stack, then builds
 * the top page if needed and brings it to the front, inside its shell's frame if it has one. The
 * maps hold QPointers, so a widget deleted elsewhere reads as null and is built again when needed.
 * A builder that throws or returns null leads to a failure page instead. The static lookups work
 * the other way, climbing from a widget to its host and page.
 */
#include "platform/router/page_host.h"

#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <QLabel>
#include <QStackedLayout>
#include <QStackedWidget>

#include <set>

namespace platform::router {

PageHost::PageHost(Router* router, QWidget* parent) : QWidget(parent), router_(router) {
    layout_ = new QStackedLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    connect(router, &Router::pagesChanged, this, &PageHost::sync);
    sync();
}

PageHost::~PageHost() = default;

Router* PageHost::routerOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* host = qobject_cast<const PageHost*>(w)) return host->router();
    }
    return nullptr;
}

// The search starts at the parent, so a host nested in a page is found in the outer host's page,
// not in itself. A widget in a shell's frame but outside its pages gives nullopt.
std::optional<PageHost::HostedPage> PageHost::hostedPageOf(const QWidget* widget) {
    const PageHost* host = nullptr;
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w && !host; w = w->parentWidget()) {
        host = qobject_cast<const PageHost*>(w);
    }
    if (!host || !host->router_) return std::nullopt;
    for (const QWidget* w = widget; w && w != host; w = w->parentWidget()) {
        for (const auto& [key, page] : host->pages_) {
            if (page.data() == w) return HostedPage{host->router_.data(), key};
        }
    }
    return std::nullopt;
}

QWidget* PageHost::pageWidgetOf(QWidget* widget) {
    const PageHost* host = nullptr;
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w && !host; w = w->parentWidget()) {
        host = qobject_cast<const PageHost*>(w);
    }
    if (!host) return nullptr;
    for (QWidget* w = widget; w && w != host; w = w->parentWidget()) {
        for (const auto& [key, page] : host->pages_) {
            if (page.data() == w) return w;
        }
    }
    return nullptr;
}

bool PageHost::isInCurrentPage(const QWidget* widget) {
    const auto page = hostedPageOf(widget);
    // The test for an empty stack must come before top().
    return !page || page->router->pages().empty() || page->router->top().key == page->key;
}

QWidget* PageHost::pageWidget(std::uint64_t key) const {
    const auto it = pages_.find(key);
    return it == pages_.end() ? nullptr : it->second.data();
}

QWidget* PageHost::currentPage() const {
    if (!router_ || router_->pages().empty()) return nullptr;
    return pageWidget(router_->top().key);
}

// A page under a shell sits in that shell's QStackedWidget, others directly in the layout, so it
// is taken out of both. deleteLater lets a handler still running in the widget finish.
void PageHost::discard(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget())) stack->removeWidget(widget);
    layout_->removeWidget(widget);
    widget->deleteLater();
}

QWidget* PageHost::buildFailurePage(const PageEntry& entry, const QString& reason) {
    const auto& builder = router_->config().errorBuilder;
    // An error page has already been through errorBuilder in buildPage, so it isn't tried a second
    // time and goes straight to the label.
    if (builder && !entry.isError()) {
        RouteState state = entry.state;
        state.error = RoutingError{RoutingError::Kind::redirectFailed, reason};
        try {
            if (QWidget* page = builder(state)) return page;
        } catch (...) {
            async::reportUnhandledError(std::current_exception(), QStringLiteral("PageHost.errorBuilder"));
        }
    }
    // The last resort never fails: a bare text of what went wrong.
    auto* label = new QLabel(reason);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Never returns null: a missing builder, a null result and an exception each end in a failure
// page.
QWidget* PageHost::buildPage(const PageEntry& entry) {
    const PageBuilder& builder = entry.isError() ? router_->config().errorBuilder : entry.route->builder;
    const QString context = QStringLiteral("PageHost.build %1").arg(entry.location);
    if (!builder) return buildFailurePage(entry, entry.state.error ? entry.state.error->message : context);
    try {
        if (QWidget* page = builder(entry.state)) return page;
        return buildFailurePage(entry, QStringLiteral("The page of %1 built nothing").arg(entry.location));
    } catch (...) {
        const auto error = std::current_exception();
        async::reportUnhandledError(error, context);
        return buildFailurePage(entry, describeException(error));
    }
}

void PageHost::sync() {
    if (!router_) return;
    const auto& entries = router_->pages();

    std::set<std::uint64_t> live;
    std::set<const Route*> liveShells;
    // A shell counts as live while any page in the stack uses it, not only the top one.
    for (const PageEntry& entry : entries) {
        live.insert(entry.key);
        if (entry.shell) liveShells.insert(entry.shell);
    }
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        discard(it->second);
        it = pages_.erase(it);
    }
    for (auto it = shells_.begin(); it != shells_.end();) {
        // A frame deleted elsewhere also drops its entry, so that the shell is built anew below.
        if (liveShells.count(it->first) && it->second.frame) {
            ++it;
            continue;
        }
        discard(it->second.frame);
        it = shells_.erase(it);
    }
    if (entries.empty()) return;

    const PageEntry& top = entries.back();
    QPointer<QWidget>& page = pages_[top.key];
    const bool built = !page.isNull();
    // Only the top page is built. If two pages arrive at once, the lower one gets its widget when
    // it first comes to the top.
    if (!built) page = buildPage(top);

    if (!top.shell) {
        if (!built) layout_->addWidget(page);
        layout_->setCurrentWidget(page);
        return;
    }

    ShellFrame& shell = shells_[top.shell];
    if (!shell.frame) {
        // Made before the shell's builder runs, because the builder receives it to place in its
        // frame.
        shell.stack = new QStackedWidget;
        try {
            shell.frame = top.shell->shellBuilder(top.state, shell.stack);
        } catch (...) {
            async::reportUnhandledError(std::current_exception(), QStringLiteral("PageHost.shellBuilder"));
        }
        // If the builder threw or returned null, the bare stack serves as the frame and the page
        // still shows, without its shell.
        if (!shell.frame) shell.frame = shell.stack;
        layout_->addWidget(shell.frame);
    } else if (top.shell->shellUpdater) {
        top.shell->shellUpdater(shell.frame, top.state);
    }
    // A page already in this stack is not added again on later syncs.
    if (page->parentWidget() != shell.stack) shell.stack->addWidget(page);
    shell.stack->setCurrentWidget(page);
    // Both levels must be switched: the page within its shell, then the shell within the host.
    layout_->setCurrentWidget(shell.frame);
}

}  // namespace platform::router
