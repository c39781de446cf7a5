/*
 * Opens a spectrum in the editor once its lock check has passed, with one attempt per spectrum at
 * a time. navigateToMindmapEditGuarded() looks in a program-wide map, joins the attempt it finds
 * there or starts openAttempt() and enters it. openAttempt() finds the router, awaits the checker
 * with a delayed progress dialog, then routes or tells the user why not. Page, router and overlay
 * host can vanish during the wait, so they are held by QPointer and tested again afterwards. The
 * map has no lock of its own and belongs to the GUI thread.
 */
#include "library/publish/open_spectrum_for_edit.h"

#include "app/dialogs/page_context.h"
#include "app/router/route_extras.h"
#include "app/router/route_paths.h"
#include "library/publish/lock_dialogs.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "platform/async/clock.h"
#include "platform/async/timer.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_host.h"

#include <QPointer>

#include <map>

namespace library::publish {

namespace {

// The serial tells an attempt from a later one for the same spectrum; the outcome can be awaited
// by several callers.
struct RunningAttempt {
    int serial = 0;
    SharedOutcome<bool> outcome;
};
using Attempts = std::map<std::int64_t, RunningAttempt>;

// The opens in flight, for the whole program.
Attempts& opens() {
    static Attempts running;
    return running;
}

// The outermost overlay host around `widget`: the window's, where the
// program's own dialogs go.
platform::ui::OverlayHost* rootOverlayOf(QWidget* widget) {
    // Null when no host surrounds the widget. The search goes on from the host's parent, so it
    // moves outward until no further host is found.
    auto* host = platform::ui::OverlayHost::of(widget);
    while (host != nullptr) {
        auto* outer = platform::ui::OverlayHost::of(host->parentWidget());
        if (outer == nullptr) break;
        host = outer;
    }
    return host;
}

// The progress dialog of a slow check: shown once, after the delay, and
// removed (not closed with a fade) as soon as the check is over, so that
// nothing of it is left under the editor or the lock dialog.
class ProgressDialogSlot {
public:
    ProgressDialogSlot(QPointer<QWidget> context, QPointer<platform::ui::OverlayHost> root)
        : context_(std::move(context)), root_(std::move(root)) {}
    // Covers the ways out that do not call remove() themselves.
    ~ProgressDialogSlot() { remove(); }

    void startAfter(std::chrono::milliseconds delay) {
        timer_.start(delay, [this] {
            // The page or the host may have gone during the delay; then nothing is shown.
            if (!context_ || !root_ || route_) return;
            route_ = showLockProgressDialog(root_);
        });
    }
    void remove() {
        timer_.cancel();
        // Null if the dialog was never shown or has already been destroyed, so a second remove()
        // does nothing.
        if (auto* route = route_.data()) {
            route_ = nullptr;
            delete route;
        }
    }

private:
    QPointer<QWidget> context_;
    QPointer<platform::ui::OverlayHost> root_;
    QPointer<platform::ui::ModalRoute> route_;
    platform::async::OneShotTimer timer_{&platform::async::clock()};
};

// Parameters are taken by value because the coroutine outlives the call that starts it. The result
// is true only after routing.
QCoro::Task<bool> openAttempt(QPointer<QWidget> context, std::shared_ptr<MindmapOpenLockChecker> checker,
                              std::int64_t spectrumId, MindmapEditOpenOptions options) {
    // 1-2.
    if (options.onGrantedBeforeRoute && options.router == nullptr)
        throw platform::StateError(QStringLiteral(
            "navigateToMindmapEditGuarded requires explicit router when onGrantedBeforeRoute is used."));
    QPointer<platform::router::Router> router =
        options.router != nullptr ? options.router : platform::router::PageHost::routerOf(context);
    // Thrown outside the try below, so it ends the attempt as a failure instead of a toast.
    if (!router) throw platform::StateError(QStringLiteral("navigateToMindmapEditGuarded found no router."));
    // With a router given by the caller, routing goes ahead even if the page is gone by then.
    const bool explicitRouter = options.router != nullptr;
    // 3-4. The timer starts before the check is awaited.
    ProgressDialogSlot progress(context, context ? rootOverlayOf(context) : nullptr);
    // A check of 300 ms shows no dialog; one of 800 ms shows it for about 300 ms.
    progress.startAfter(std::chrono::milliseconds(500));
    try {
        // 5-6.
        const auto result = co_await checker->check(spectrumId).wait();
        progress.remove();
        // 7.
        switch (result.status) {
        case MindmapOpenLockStatus::granted: {
            if (!explicitRouter && !context) co_return false;
            if (!router) co_return false;
            // Comes after both checks, so it does not run for an attempt that stops at one of
            // them.
            if (options.onGrantedBeforeRoute) options.onGrantedBeforeRoute();
            app::router::MindmapEditRouteExtra extra;
            extra.editorSessionId = result.editorSessionId;
            extra.mode = app::router::MindmapEditorMode::editable;
            const QString path = app::router::mindmapRoutePath(spectrumId);
            if (options.goInsteadOfPush) {
                router->go(path, extra);
            } else {
                router->push(path, extra);
            }
            if (options.onRouted) options.onRouted();
            co_return true;
        }
        case MindmapOpenLockStatus::conflict:
            if (context) showLockConflictDialog(context);
            break;
        case MindmapOpenLockStatus::networkError:
            if (context) app::dialogs::WidgetPageContext(context).toast(QStringLiteral("网络异常，无法检查编辑锁状态"));
            break;
        case MindmapOpenLockStatus::unknownError:
            if (context) app::dialogs::WidgetPageContext(context).toast(QStringLiteral("无法检查编辑锁状态"));
            break;
        }
    } catch (...) {
        // 8.
        progress.remove();
        // The try also spans the callbacks and the routing, so an exception from those ends in
        // this toast too.
        if (context) app::dialogs::WidgetPageContext(context).toast(QStringLiteral("检查编辑锁失败"));
    }
    co_return false;
}

}  // namespace

QCoro::Task<> navigateToMindmapEditGuarded(QWidget* context, std::shared_ptr<MindmapOpenLockChecker> checker,
                                           std::int64_t spectrumId, MindmapEditOpenOptions options) {
    auto& running = opens();
    if (const auto found = running.find(spectrumId); found != running.end()) {
        // Copied before waiting: the entry is erased when the attempt ends, which would leave
        // `found` dangling.
        const auto attempt = found->second.outcome;
        static_cast<void>(co_await attempt.wait());
        co_return;
    }
    static int serials = 0;
    const int serial = ++serials;
    // The entry goes when the attempt ends, but only if it is still this
    // attempt's, whoever awaits it.
    auto attempt = SharedOutcome<bool>::start(
        openAttempt(QPointer<QWidget>(context), std::move(checker), spectrumId, std::move(options)),
        [spectrumId, serial] {
            auto& map = opens();
            // If serial 4 ends while the map holds serial 5 for this spectrum, the entry stays.
            if (const auto found = map.find(spectrumId); found != map.end() && found->second.serial == serial)
                map.erase(found);
        });
    // An attempt can end without ever suspending. Its clean-up has then already run, and an entry
    // added now would stay for good and keep later opens of this spectrum from starting.
    if (!attempt.isDone()) running.emplace(spectrumId, RunningAttempt{serial, attempt});
    static_cast<void>(co_await attempt.wait());
}

int opensInFlight() { return int(opens().size()); }

}  // namespace library::publish
