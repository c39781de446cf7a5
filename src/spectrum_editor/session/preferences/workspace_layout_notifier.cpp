/*
 * Holds the workspace's pane layout and split ratios as state and mirrors them to two keys of the
 * preference store. The build gives the default state and schedules a read, which later lays the
 * stored values over whatever the state is by then. Setters change the state and write their own
 * key, leaving the other key alone.
 */
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"

#include "app/preferences/app_preferences.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"

namespace editor {

const platform::state::NotifierProvider<WorkspaceLayoutNotifier> workspaceLayoutProvider{
    QStringLiteral("workspaceLayoutProvider")};

WorkspaceLayoutState WorkspaceLayoutNotifier::build() {
    // After the build: the read may end at once, and a build cannot be set.
    platform::async::scheduleMicrotask([weak = weak_from_this()] {
        // The task holds only a weak reference, so a notifier gone before the microtask runs is
        // skipped instead of being kept alive for the read.
        if (const auto self = weak.lock())
            platform::async::startDetached(static_cast<WorkspaceLayoutNotifier&>(*self).readPrefs(),
                                           QStringLiteral("WorkspaceLayoutNotifier.readPrefs"));
    });
    return {};
}

QCoro::Task<> WorkspaceLayoutNotifier::readPrefs() {
    auto self = selfGuard();
    auto* preferences = co_await app::preferences::appPreferences();
    if (!isMounted()) co_return;
    setState(applyStoredLayout(state(), preferences->getString(QString::fromLatin1(kWorkspaceLayoutKey)),
                               preferences->getString(QString::fromLatin1(kWorkspaceSplitRatiosKey))));
}

QCoro::Task<> WorkspaceLayoutNotifier::setDual() {
    auto self = selfGuard();
    // Set before the first await, so the view changes at once and does not wait for the preference
    // store.
    setState(state().copyWith(WorkspaceLayout::dual, std::nullopt));
    auto* preferences = co_await app::preferences::appPreferences();
    co_await preferences->setString(QString::fromLatin1(kWorkspaceLayoutKey), QStringLiteral("dual"));
}

QCoro::Task<WorkspaceLayout> WorkspaceLayoutNotifier::toggleLayout() {
    auto self = selfGuard();
    auto* preferences = co_await app::preferences::appPreferences();
    const auto stored = parseWorkspaceLayout(preferences->getString(QString::fromLatin1(kWorkspaceLayoutKey)));
    // The stored layout comes first because readPrefs may not have ended: with dual stored and
    // single still in the state, the toggle gives single, not dual.
    const auto from = stored.value_or(state().layout);
    const auto next = from == WorkspaceLayout::dual ? WorkspaceLayout::single : WorkspaceLayout::dual;
    // Only the state change depends on being mounted; the new layout is stored and returned either
    // way.
    if (isMounted()) setState(state().copyWith(next, std::nullopt));
    co_await preferences->setString(QString::fromLatin1(kWorkspaceLayoutKey),
                                    next == WorkspaceLayout::single ? QStringLiteral("single") : QStringLiteral("dual"));
    co_return next;
}

QCoro::Task<> WorkspaceLayoutNotifier::setSplitRatios(std::vector<double> ratios) {
    auto self = selfGuard();
    // The given ratios go to the state and the store alike, with no check of their number or sum
    // here.
    setState(state().copyWith(std::nullopt, ratios));
    auto* preferences = co_await app::preferences::appPreferences();
    co_await preferences->setString(QString::fromLatin1(kWorkspaceSplitRatiosKey), encodeSplitRatios(ratios));
}

}  // namespace editor
