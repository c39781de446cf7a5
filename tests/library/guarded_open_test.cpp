/*
 * Drives the guarded opening of spectrum 11 with a lock that the test answers by hand and a clock
 * that the test advances. An attempt runs from open() through the checker into ScriptedLock, which
 * records the touch and suspends until answer() releases it; the outcome then shows in the router,
 * the overlay and the toaster. A touch has to exist before it can be answered, and settle() has to
 * follow an answer before anything is read, since the waiting coroutines resume through microtasks
 * and events. The lock delay and the dialog animations move only with clock.advance(), which is
 * what makes limits such as 499 and 500 ms exact.
 */
#include "app/router/route_extras.h"
#include "library/publish/mindmap_open_lock_checker.h"
#include "library/publish/open_spectrum_for_edit.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/json/json.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "support/render_output.h"

#include "../account/render_theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace library::publish {
namespace {

using platform::router::Route;
using platform::router::RouteState;

// A lock on the test's hand: every touch waits until the test answers it.
struct ScriptedLock {
    // Both results sit behind shared pointers, so the copy in the list and the copy in the waiting
    // coroutine see the same answer.
    struct Touch {
        std::int64_t spectrumId;
        QString editorSessionId;
        std::shared_ptr<platform::async::Completion> answered = std::make_shared<platform::async::Completion>();
        // Holds a null exception until answer() sets one; null at the time of the answer means the
        // lock was granted.
        std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
    };
    // In the order of the calls. Entries are never removed, so an index stays valid for the whole
    // test.
    std::vector<Touch> touches;

    // The function captures this object's address, so the lock must stay in place and outlive
    // every call made through it.
    MindmapOpenLockChecker::LockFunction function() {
        return [this](std::int64_t spectrumId, QString editorSessionId) -> QCoro::Task<> {
            // The coroutine waits on its own copy, because a later touch can reallocate the list
            // while this one is suspended.
            Touch touch{spectrumId, editorSessionId};
            touches.push_back(touch);
            co_await touch.answered->wait();
            if (*touch.failure) std::rethrow_exception(*touch.failure);
        };
    }
    // The failure is written before the completion, since the waiting side reads it as soon as it
    // resumes. An index without a touch makes at() throw.
    void answer(std::size_t index, std::exception_ptr failure = {}) {
        *touches.at(index).failure = failure;
        touches.at(index).answered->complete();
    }
};

// Wraps a server exception the way a refused call delivers it, as an exception pointer ready for
// answer().
std::exception_ptr serverRefusal(protocol::models::ErrorType type, const QString& message) {
    return std::make_exception_ptr(
        protocol::ErrorRecordFailure(protocol::models::ServerException::create({.message = message, .errorType = type})));
}

class GuardedOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::router::RouterConfig config;
        // Each route shows a label with its path; the tests read the router, so the pages need no
        // content.
        const auto page = [](const RouteState& state) { return new QLabel(state.uri.path); };
        config.routes = {Route::page(QStringLiteral("library"), QStringLiteral("/"), page),
                         Route::page(QStringLiteral("mindmap"), QStringLiteral("/mindmap/:spectrumId"), page)};
        config.initialLocation = QStringLiteral("/");
        router = std::make_unique<platform::router::Router>(std::move(config));
        // The nesting is theme, toaster, overlay, page host. An attempt starts from a page widget,
        // so the layers for dialogs and toasts lie among its ancestors.
        theme.setChild(toaster = new platform::ui::Toaster);
        toaster->setChild(overlay = new platform::ui::OverlayHost);
        overlay->setChild(pages = new platform::router::PageHost(router.get()));
        theme.resize(480, 640);
        theme.show();
        // One checker for the whole test, so that repeated opens can meet in the same attempt.
        checker = std::make_shared<MindmapOpenLockChecker>(lock.function());
    }
    void TearDown() override {
        // Nothing of an attempt may outlive it.
        for (std::size_t i = 0; i < lock.touches.size(); ++i)
            if (!lock.touches[i].answered->isComplete()) lock.answer(i);
        // Lets the attempts just answered run to their end, so that the two counters below can
        // reach zero.
        settle();
        // This counter belongs to no fixture object, so an attempt left over would also be counted
        // in the next test.
        EXPECT_EQ(opensInFlight(), 0);
        EXPECT_EQ(checker->checksInFlight(), 0);
    }
    QWidget* page() const { return pages->currentPage(); }
    // Several rounds, because a microtask can post an event and an event can queue another
    // microtask. The virtual clock does not move here.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            platform::async::drainMicrotasks();
            QCoreApplication::processEvents();
        }
    }
    // Returns with the attempt normally still waiting for its lock answer; only the steps up to
    // the touch have run.
    void open(QWidget* context, MindmapEditOpenOptions options = {}) {
        platform::async::startDetached(navigateToMindmapEditGuarded(context, checker, 11, std::move(options)));
        settle();
    }
    int shownNamed(const QString& name) const {
        int count = 0;
        // A route that is fading out counts as gone, so a result of 0 does not mean the overlay is
        // empty; modalCount() tells that.
        for (auto* route : overlay->modalRoutes())
            if (route->content()->objectName() == name && !route->isClosing()) ++count;
        return count;
    }
    QStringList toastTitles() const {
        QStringList titles;
        for (auto* view : toaster->toasts()) titles << view->toast().title;
        return titles;
    }

    platform::async::VirtualClock clock;
    // Declared before the widgets, so the virtual clock is in force when they are built and stays
    // so until they are destroyed.
    platform::async::ClockOverride useClock{clock};
    platform::ui::ThemeScope theme{account_testing::renderTheme()};
    platform::ui::Toaster* toaster = nullptr;
    platform::ui::OverlayHost* overlay = nullptr;
    platform::router::PageHost* pages = nullptr;
    std::unique_ptr<platform::router::Router> router;
    // Declared before the checker and therefore destroyed after it, since the checker's function
    // points into the lock.
    ScriptedLock lock;
    std::shared_ptr<MindmapOpenLockChecker> checker;
};

TEST_F(GuardedOpenTest, AQuickGrantRoutesOnceWithTheNewSessionInTheExtra) {
    open(page());
    open(page());  // the double click shares the attempt
    ASSERT_EQ(lock.touches.size(), 1u);
    // The session id is a UUID in text form: 36 characters, groups of 8, 4, 4, 4 and 12 with
    // dashes. Index 14 follows the dash at 13 and is the version digit, here 4 for a random one.
    EXPECT_EQ(lock.touches[0].editorSessionId.size(), 36);
    EXPECT_EQ(lock.touches[0].editorSessionId[14], QLatin1Char('4'));
    clock.advance(std::chrono::milliseconds(400));
    lock.answer(0);
    settle();
    // The clock is now at 900 ms in all, past the 500 ms at which the progress dialog would
    // appear, so a timer left running after the grant would show up here.
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-progress")), 0);
    // The library and one editor. Had each click routed by itself, there would be three pages.
    EXPECT_EQ(router->pages().size(), 2u);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/mindmap/11"));
    const auto* extra = router->top().state.extraAs<app::router::MindmapEditRouteExtra>();
    ASSERT_TRUE(extra);
    // Compared as encoded text, which pins the field names and the presence of the null fields as
    // well as the values.
    EXPECT_EQ(platform::json::encode(extra->toJson()),
              "{\"editorSessionId\":\"" + lock.touches[0].editorSessionId.toStdString() +
                  "\",\"mode\":\"editable\",\"spectrumProductId\":null,\"spectrumVersion\":null}");
}

TEST_F(GuardedOpenTest, ASlowCheckShowsTheProgressDialogOnceAndRemovesItBeforeRouting) {
    open(page());
    // One millisecond short of the limit; the next step completes 500 ms and the dialog appears.
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-progress")), 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-progress")), 1);
    // An open that joins while the dialog is already up must not bring a second one, neither now
    // nor after another 2000 ms.
    open(page());
    clock.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-progress")), 1);
    auto* dialog = overlay->topModal()->content();
    EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
    // Neither Escape nor the barrier closes it.
    EXPECT_FALSE(overlay->maybePop());
    // Real time, for painting only; the virtual clock stands still during it.
    QTest::qWait(20);
    testing_support::saveRender(theme, QStringLiteral("library_lock_progress"));

    lock.answer(0);
    settle();
    // Removed at once, not faded out, and the editor is open.
    EXPECT_EQ(overlay->modalCount(), 0);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/mindmap/11"));
}

TEST_F(GuardedOpenTest, AConflictShowsTheLockDialogWhoseOneButtonClosesIt) {
    open(page());
    // Past 500 ms, so the progress dialog is up when the refusal arrives and has to give way to
    // the conflict dialog.
    clock.advance(std::chrono::milliseconds(700));
    lock.answer(0, serverRefusal(protocol::models::ErrorType::InvalidOperationError,
                                 QStringLiteral("题谱正在另一个编辑会话中编辑")));
    settle();
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-progress")), 0);
    ASSERT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-conflict")), 1);
    // The cast relies on the assertion above, by which the conflict dialog is the one that is
    // shown.
    auto* dialog = static_cast<platform::ui::Dialog*>(overlay->topModal()->content());
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("无法编辑"));
    EXPECT_EQ(dialog->descriptionLabel()->text(), QStringLiteral("检测到题谱在打开后未被关闭，目前题库仍处于锁定状态。"));
    ASSERT_EQ(dialog->actions().size(), 1);
    // Its entrance runs on the clock.
    clock.advance(std::chrono::milliseconds(300));
    QTest::qWait(20);
    testing_support::saveRender(theme, QStringLiteral("library_lock_conflict"));
    static_cast<QAbstractButton*>(dialog->actions().front())->click();
    // Its fade-out runs on the clock too, and ends the dialog's wait.
    clock.advance(std::chrono::milliseconds(300));
    settle();
    EXPECT_EQ(shownNamed(QStringLiteral("mindmap-open-lock-conflict")), 0);
    EXPECT_EQ(router->pages().size(), 1u);
    // The next open touches again, under a new session.
    open(page());
    ASSERT_EQ(lock.touches.size(), 2u);
    // A finished attempt is not shared any more: the new open makes its own touch with an id of
    // its own.
    EXPECT_NE(lock.touches[1].editorSessionId, lock.touches[0].editorSessionId);
}

// A failed connection gets the network text, while a server refusal other than the conflict gets
// the general one. The server's own message is not what the toast shows.
TEST_F(GuardedOpenTest, FailuresShowTheirPlainToasts) {
    struct Case {
        std::exception_ptr failure;
        QString toast;
    };
    const Case cases[] = {
        {std::make_exception_ptr(platform::rpc::RpcException(-1, QStringLiteral("No answer within 20 s"))),
         QStringLiteral("网络异常，无法检查编辑锁状态")},
        {serverRefusal(protocol::models::ErrorType::NotFoundError, QStringLiteral("题谱不存在或无权访问")),
         QStringLiteral("无法检查编辑锁状态")},
    };
    // Runs on across the cases because the list of touches keeps growing: the first case answers
    // touch 0, the second touch 1.
    std::size_t touch = 0;
    for (const auto& c : cases) {
        open(page());
        lock.answer(touch++, c.failure);
        settle();
        // The search matches whole titles, so the first case's longer text, which ends with the
        // second's, cannot satisfy the second case.
        EXPECT_TRUE(toastTitles().contains(c.toast)) << c.toast.toStdString();
        EXPECT_EQ(router->pages().size(), 1u);
    }
}

TEST_F(GuardedOpenTest, APageClosedDuringTheCheckShowsNothingUnlessTheRouterWasGiven) {
    // A child of the page, so the caller can vanish while the page, the overlay and the router
    // live on.
    auto* caller = new QWidget(page());
    open(caller);
    clock.advance(std::chrono::milliseconds(300));
    delete caller;
    // 700 ms in all. The progress dialog was due at 500 ms, but with its caller deleted it must
    // not appear.
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(overlay->modalCount(), 0);
    // Even a granted lock leads nowhere now: with no router given, the way to one went with the
    // caller.
    lock.answer(0);
    settle();
    EXPECT_EQ(router->pages().size(), 1u);
    EXPECT_TRUE(toastTitles().isEmpty());

    // With its own router, the editor opens even so; the callbacks run around the routing.
    QStringList steps;
    caller = new QWidget(page());
    // This time the caller is deleted before the answer but the router was passed in, so the
    // attempt can still route. The two callbacks note the location on either side of it: "/"
    // first, then the editor's path.
    open(caller, {.goInsteadOfPush = true,
                  .onGrantedBeforeRoute = [&] { steps << router->currentLocation(); },
                  .onRouted = [&] { steps << router->currentLocation(); },
                  .router = router.get()});
    delete caller;
    lock.answer(1);
    settle();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("/"), QStringLiteral("/mindmap/11")}));
    // Gone instead of pushed: the library is no longer under the editor.
    EXPECT_EQ(router->pages().size(), 1u);
}

TEST_F(GuardedOpenTest, TheCallbackBeforeRoutingNeedsAnExplicitRouter) {
    bool failed = false;
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // kept in the coroutine's frame while captures stay in the closure object.
    auto attempt = [](QWidget* context, std::shared_ptr<MindmapOpenLockChecker> checker, bool& out) -> QCoro::Task<> {
        try {
            co_await navigateToMindmapEditGuarded(context, checker, 11, {.onGrantedBeforeRoute = [] {}});
        } catch (const platform::StateError& error) {
            out = error.message().contains(QStringLiteral("requires explicit router"));
        }
    };
    platform::async::startDetached(attempt(page(), checker, failed));
    settle();
    EXPECT_TRUE(failed);
    // The refusal comes before the lock is touched, so a wrong call leaves no lock behind.
    EXPECT_TRUE(lock.touches.empty());
}

TEST(MindmapOpenLockStatusText, NamesTheEnumAndTheValue) {
    EXPECT_EQ(toString(MindmapOpenLockStatus::networkError), QStringLiteral("MindmapOpenLockStatus.networkError"));
}

}  // namespace
}  // namespace library::publish
