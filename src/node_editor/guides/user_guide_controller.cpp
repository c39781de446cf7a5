/*
 * Keeps which guides the signed-in user has completed and passes completions to the server. Two
 * stores answer together: the states the server reported, and the keys treated as completed
 * locally, which win. Queries fill the first, failed queries and marks fill the second, and a
 * change of identity empties both. Failures are logged and not passed on to callers, so a guide
 * can never break the page that asks for it.
 */
#include "node_editor/guides/user_guide_controller.h"

#include "app/server/server_client.h"
#include "app/state/auth_identity_watcher.h"
#include "protocol/models/help_guides.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/rpc/auth_session_manager.h"

#include <QDebug>

namespace node_editor {

namespace {

void logFailure(const char* what, const std::exception_ptr& error) {
    qDebug().noquote() << QStringLiteral("[UserGuideController] %1 failed: %2")
                              .arg(QString::fromLatin1(what), platform::describeException(error));
    qDebug().noquote() << platform::stackTraceOf(error).toString();
}

}  // namespace

const QStringList& knownGuideKeys() {
    static const QStringList keys{QString::fromLatin1(kPasteBoardFirstOpenGuide),
                                  QString::fromLatin1(kSectionEditorFirstEnterGuide),
                                  QString::fromLatin1(kProblemEditorFirstEnterGuide),
                                  QString::fromLatin1(kSolutionFlowFirstEnterGuide),
                                  QString::fromLatin1(kSolutionFlowInsertNextGuide)};
    return keys;
}

// Trims, drops blank and unknown keys, and keeps the first of any duplicates in the order given.
QStringList normalizeGuideKeys(const QStringList& keys) {
    QStringList normalized;
    for (const auto& key : keys) {
        const auto trimmed = key.trimmed();
        if (trimmed.isEmpty() || !knownGuideKeys().contains(trimmed) || normalized.contains(trimmed)) continue;
        normalized.push_back(trimmed);
    }
    return normalized;
}

UserGuideController::UserGuideController() = default;
// Defined here, where the watcher's type is complete, as its unique_ptr needs that to delete it.
UserGuideController::~UserGuideController() = default;

int UserGuideController::build() {
    auto& client = (*ref().read(app::state::clientProvider));
    watcher_ = std::make_unique<app::state::AuthIdentityWatcher>(client.authSessionManager(),
                                                                 [this] { resetOnIdentityChange(); });
    // The starting point that resetOnIdentityChange() compares against. The guide data itself
    // lives in members, not in the int returned below.
    identityKey_ = app::state::AuthIdentityWatcher::identityKey(client.authSessionManager());
    return 0;
}

bool UserGuideController::signedIn() const {
    return (*ref().read(app::state::clientProvider)).authSessionManager().isSignedIn();
}

bool UserGuideController::isGuideCompleted(const QString& key) const {
    const auto trimmed = key.trimmed();
    // The local set is asked first, so a guide marked here stays completed even if the server
    // later reports false. A blank key counts as completed, which keeps its guide from showing.
    if (trimmed.isEmpty() || locallyCompletedKeys_.contains(trimmed)) return true;
    return guideStates_.value(trimmed, false);
}

QCoro::Task<bool> UserGuideController::resolveGuideCompleted(QString key) {
    auto self = selfGuard();
    const auto trimmed = key.trimmed();
    // Here true means "do not show": unknown keys and signed-out users get it without a request.
    // isGuideCompleted() differs, as it answers false for an unknown key.
    if (trimmed.isEmpty() || !knownGuideKeys().contains(trimmed) || !signedIn()) co_return true;
    // Asks the server only while neither store knows the key, so repeated entries cost one query.
    if (!guideStates_.contains(trimmed) && !locallyCompletedKeys_.contains(trimmed))
        (void)co_await queryGuideStates({trimmed});
    co_return isGuideCompleted(trimmed);
}

// Does not throw when the request fails: the keys then come back as completed. The answer can lack
// a key if the server's response does; such a key stays unknown and the next resolve asks again.
QCoro::Task<QMap<QString, bool>> UserGuideController::queryGuideStates(QStringList keys) {
    auto self = selfGuard();
    const auto normalized = normalizeGuideKeys(keys);
    QMap<QString, bool> answer;
    if (normalized.isEmpty()) co_return answer;
    if (!signedIn()) {
        // Nothing is stored here, so the real states are still fetched after signing in.
        for (const auto& key : normalized) answer.insert(key, false);
        co_return answer;
    }
    std::exception_ptr failure;
    try {
        const std::vector<QString> asked(normalized.begin(), normalized.end());
        const auto response = co_await (*ref().read(app::state::clientProvider)).userGuide().queryGuideStates(asked);
        if (response)
            for (const auto& [key, completed] : response->states()) {
                guideStates_.insert(key, completed);
                answer.insert(key, completed);
            }
        bump();
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    logFailure("queryGuideStates", failure);
    for (const auto& key : normalized) {
        // Hides the guides after a failure instead of showing them to someone who may have
        // completed them. The keys go to the local set and not to `guideStates_`, and stay there
        // until the identity changes.
        locallyCompletedKeys_.insert(key);
        answer.insert(key, true);
    }
    bump();
    co_return answer;
}

QCoro::Task<> UserGuideController::markGuideCompleted(QString key) {
    auto self = selfGuard();
    const auto trimmed = key.trimmed();
    if (trimmed.isEmpty() || !knownGuideKeys().contains(trimmed)) co_return;
    // Recorded before the request goes out, so the guide counts as completed at once, also when
    // signed out or when the server can't be reached.
    guideStates_.insert(trimmed, true);
    locallyCompletedKeys_.insert(trimmed);
    bump();
    // A second mark of the same key during the first request changes only the local state and
    // sends nothing.
    if (!signedIn() || marksInFlight_.contains(trimmed)) co_return;
    marksInFlight_.insert(trimmed);
    std::exception_ptr failure;
    try {
        co_await (*ref().read(app::state::clientProvider)).userGuide().markGuideCompleted(trimmed);
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed on success and on failure alike; otherwise a later mark of this key would never be
    // sent.
    marksInFlight_.remove(trimmed);
    if (failure) {
        logFailure("markGuideCompleted", failure);
        // Runs detached, so the caller does not wait for the delay and the second attempt.
        platform::async::startDetached(retryMarkGuideCompleted(trimmed), QStringLiteral("UserGuideController.retry"));
    }
}

// One more attempt after two seconds. If it fails too, that is only logged and the guide stays
// completed locally.
QCoro::Task<> UserGuideController::retryMarkGuideCompleted(QString key) {
    auto self = selfGuard();
    co_await platform::async::sleepFor(std::chrono::seconds(2));
    // The provider may have been disposed or the user signed out during the sleep, so both are
    // checked before the client is read.
    if (!ref().isMounted() || !signedIn()) co_return;
    try {
        co_await (*ref().read(app::state::clientProvider)).userGuide().markGuideCompleted(key);
    } catch (...) {
        logFailure("mark retry", std::current_exception());
    }
}

void UserGuideController::resetOnIdentityChange() {
    const auto current = app::state::AuthIdentityWatcher::identityKey((*ref().read(app::state::clientProvider)).authSessionManager());
    // The watcher may report without a real change of user; the stores are kept then.
    if (current == identityKey_) return;
    const bool hadIdentity = identityKey_.has_value();
    identityKey_ = current;
    guideStates_.clear();
    locallyCompletedKeys_.clear();
    marksInFlight_.clear();
    // Going from no identity to a first one clears the stores without a bump; switching from one
    // user to another, or signing out, does bump.
    if (hadIdentity) bump();
}

const platform::state::NotifierProvider<UserGuideController> userGuideControllerProvider{
    QStringLiteral("userGuideControllerProvider"), app::state::catalogueOptions("userGuideControllerProvider")};
// Each kind has its own counter, so a request from one editor does not open another editor's card.
const platform::state::NotifierProvider<GuideRequestCounter> problemEditorGuideRequestProvider{
    QStringLiteral("problemEditorGuideRequestProvider"), platform::state::ProviderOptions{}};
const platform::state::NotifierProvider<GuideRequestCounter> sectionEditorGuideRequestProvider{
    QStringLiteral("sectionEditorGuideRequestProvider"), platform::state::ProviderOptions{}};
const platform::state::NotifierProvider<GuideRequestCounter> flowEditorGuideRequestProvider{
    QStringLiteral("flowEditorGuideRequestProvider"), platform::state::ProviderOptions{}};

}  // namespace node_editor
