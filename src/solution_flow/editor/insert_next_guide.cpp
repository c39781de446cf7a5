/*
 * Answers whether the guide should show, letting calls that overlap share one check. The first
 * caller puts a `RunningCheck` in the static slot and does the work; later ones wait on `done` and
 * read `answer`, so `answer` must be set before `done` completes.
 */
#include "solution_flow/editor/insert_next_guide.h"

#include "app/shared_views/first_use_manifesto.h"
#include "node_editor/guides/user_guide_controller.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"

#include <memory>

namespace solution_flow::flow_editor {

namespace {

struct RunningCheck {
    platform::async::Completion done;
    bool answer = false;
};

// The one slot: the check in flight, if any.
std::shared_ptr<RunningCheck>& runningCheck() {
    static std::shared_ptr<RunningCheck> slot;
    return slot;
}

QCoro::Task<bool> checkInsertNextGuide(platform::state::Container& container, QPointer<QWidget> context) {
    if (app::shared_views::firstUseManifestoVisible()) co_await app::shared_views::waitForFirstUseManifestoClosed();
    if (!context) co_return false;
    auto controller = container.read(node_editor::userGuideControllerProvider.notifier());
    const bool completed =
        co_await controller->resolveGuideCompleted(QString::fromLatin1(node_editor::kSolutionFlowInsertNextGuide));
    // The widget may have gone during the lookup too, so `context` is tested again.
    co_return !completed && context;
}

}  // namespace

QCoro::Task<bool> checkInsertNextGuideOnce(platform::state::Container& container, QPointer<QWidget> context) {
    // A caller that joins gets the answer worked out for the first caller's `context`; its own is
    // not looked at.
    if (auto running = runningCheck()) {
        co_await running->done.wait();
        co_return running->answer;
    }
    auto check = std::make_shared<RunningCheck>();
    runningCheck() = check;
    try {
        check->answer = co_await checkInsertNextGuide(container, context);
    } catch (...) {
        // Catching here also lets the lines below run, without which waiters would never wake and
        // the slot would stay taken.
        check->answer = false;
    }
    // Freed before the waiters wake, so a call they make starts a new check.
    if (runningCheck() == check) runningCheck().reset();
    check->done.complete();
    co_return check->answer;
}

void markInsertNextGuideCompleted(platform::state::Container& container) {
    platform::async::startDetached(
        container.read(node_editor::userGuideControllerProvider.notifier())
            ->markGuideCompleted(QString::fromLatin1(node_editor::kSolutionFlowInsertNextGuide)),
        QStringLiteral("markInsertNextGuideCompleted"));
}

}  // namespace solution_flow::flow_editor
