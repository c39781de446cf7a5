/*
 * Connects the guide controller with the help cards through a request counter per kind.
 * checkFirstEnterGuide() raises the counter, a card set up by followFirstEnterGuide() takes it as
 * its replay request, and the card's callbacks then clear the request and record the guide as
 * completed.
 */
#include "node_editor/guides/first_enter_guide.h"

#include "app/shared_views/first_use_manifesto.h"
#include "node_editor/guides/user_guide_controller.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/ignoring_disposed_container.h"

namespace node_editor {

std::pair<const char*, const platform::state::NotifierProvider<GuideRequestCounter>*> firstEnterGuideOf(
    FirstEnterGuideKind kind) {
    switch (kind) {
        case FirstEnterGuideKind::problemEditor: return {kProblemEditorFirstEnterGuide, &problemEditorGuideRequestProvider};
        case FirstEnterGuideKind::sectionEditor: return {kSectionEditorFirstEnterGuide, &sectionEditorGuideRequestProvider};
        case FirstEnterGuideKind::solutionFlowEditor: break;
    }
    // Shared by the flow editor's case and the end of the switch, so every path returns a value.
    return {kSolutionFlowFirstEnterGuide, &flowEditorGuideRequestProvider};
}

void followFirstEnterGuide(app::shared_views::HelpTopicCard::Options& options, platform::state::Container& container,
                           FirstEnterGuideKind kind) {
    const auto guide = firstEnterGuideOf(kind);
    const QString guideKey = QString::fromLatin1(guide.first);
    const auto* counter = guide.second;
    // Reads the counter's value once, without watching it; the options must be filled again for a
    // later request to reach the card.
    options.replayRequest = container.read(*counter);
    // A replay runs on after its card went, so its screen's container may
    // have gone too: then it marks nothing.
    const auto weak = container.weak();
    // Takes the request back once the card has acted on it, so that the same value does not open
    // it again.
    options.onReplayTaken = [weak, counter] {
        platform::state::ignoringDisposedContainer(
            [&] { weak.read(counter->notifier())->negateCounterState(); });
    };
    options.onReplayShown = [weak, guideKey] {
        platform::state::ignoringDisposedContainer([&] {
            platform::async::startDetached(weak.read(userGuideControllerProvider.notifier())->markGuideCompleted(guideKey),
                                           QStringLiteral("HelpTopicCard.markGuideCompleted"));
        });
    };
}

QCoro::Task<> checkFirstEnterGuide(platform::state::Container& container, FirstEnterGuideKind kind,
                                   QPointer<QWidget> page, std::function<bool()> stillHere,
                                   std::shared_ptr<bool> cancelled) {
    // The captures refer to the coroutine's own parameters, which live until it ends. `cancelled`
    // and `stillHere` must both be set, as they are used unchecked; `page` becomes null when the
    // widget is destroyed.
    const auto here = [&] { return !*cancelled && page && stillHere(); };
    if (!here()) co_return;
    if (app::shared_views::firstUseManifestoVisible()) co_await app::shared_views::waitForFirstUseManifestoClosed();
    // The container is held by reference, so it is touched only after this check has passed again.
    if (!here()) co_return;
    const auto [key, counter] = firstEnterGuideOf(kind);
    auto controller = container.read(userGuideControllerProvider.notifier());
    const bool completed = co_await controller->resolveGuideCompleted(QString::fromLatin1(key));
    // A failed query also counts as completed, so the card does not open by itself when the server
    // can't be asked.
    if (!here() || completed) co_return;
    container.read(counter->notifier())->bumpCounterState();
}

}  // namespace node_editor
