/*
 * Holds the state of the help-topic administration and talks to the server for it. The first build
 * schedules a load; enabling, restoring, deleting and saving all pass through runTopicAction(),
 * which allows one action at a time and reloads the list after a success. State changes go through
 * change(), which replaces the state with an altered copy. After an await the code checks
 * isMounted() before it touches the state again.
 */
#include "admin/help_topics/admin_help_topic_video_notifier.h"

#include "admin/help_topics/help_topic_error_text.h"
#include "admin/page_failure_text.h"
#include "admin/shell/admin_status.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"

namespace admin {

const platform::state::NotifierProvider<AdminHelpTopicVideoNotifier> adminHelpTopicVideoProvider{
    QStringLiteral("adminHelpTopicVideoProvider"), {.lifetime = platform::state::Lifetime::keepAlive}};

// An empty optional means "leave as it is", so it cannot express "no error"; that is what the
// clear flags are for. {.loading = false} alone keeps the error, message and topics.
AdminHelpTopicVideoState AdminHelpTopicVideoState::copyWith(Change change) const {
    AdminHelpTopicVideoState next = *this;
    if (change.loading) next.loading = *change.loading;
    if (change.saving) next.saving = *change.saving;
    if (change.includeDeleted) next.includeDeleted = *change.includeDeleted;
    if (change.error) next.error = change.error;
    if (change.clearError) next.error.reset();
    if (change.message) next.message = change.message;
    if (change.clearMessage) next.message.reset();
    if (change.topics) next.topics = std::move(*change.topics);
    return next;
}

AdminHelpTopicVideoState AdminHelpTopicVideoNotifier::build() {
    // A rebuild finds started_ set and schedules no second load.
    if (!started_) {
        started_ = true;
        // After this build, so the page first draws the loading state.
        auto self = selfGuard();
        platform::async::scheduleMicrotask([self, this] {
            platform::async::startDetached(reloadHelpTopics(), QStringLiteral("AdminHelpTopicVideoNotifier.reload"));
        });
    }
    return {};
}

QCoro::Task<> AdminHelpTopicVideoNotifier::reloadHelpTopics() {
    auto self = selfGuard();
    if (!isMounted()) co_return;
    // Numbers this load so that a later one can overtake it. If load 1 is waiting when load 2
    // starts, answer 1 finds loadGeneration_ at 2 and is dropped, and loading stays true until
    // load 2 ends.
    const int generation = ++loadGeneration_;
    const bool includeDeleted = state().includeDeleted;
    change({.loading = true, .clearError = true, .clearMessage = true});
    try {
        auto topics = co_await ref().read(app::state::clientProvider)->adminHelpTopicVideo().listHelpTopics(includeDeleted, 200, 0);
        if (!isMounted() || generation != loadGeneration_) co_return;
        change({.loading = false, .topics = std::move(topics)});
    } catch (...) {
        if (!isMounted()) co_return;
        // Comes before the generation check: a lost right matters even when the refused load has
        // been overtaken.
        noteRefusal(std::current_exception());
        if (generation != loadGeneration_) co_return;
        change({.loading = false,
                .error = errorTextOf(std::current_exception(), QStringLiteral("加载帮助链接配置失败，请稍后重试"))});
    }
}

void AdminHelpTopicVideoNotifier::noteRefusal(const std::exception_ptr& error) {
    // The shell asks the admin status again and closes the console when the
    // right is gone.
    if (isConsoleRefusal(error)) ref().invalidate(adminStatusProvider);
}

// The flag goes into the state first because reloadHelpTopics() reads it from there. An unchanged
// value causes no request.
QCoro::Task<> AdminHelpTopicVideoNotifier::setIncludeDeleted(bool includeDeleted) {
    auto self = selfGuard();
    if (!isMounted() || includeDeleted == state().includeDeleted) co_return;
    change({.includeDeleted = includeDeleted});
    co_await reloadHelpTopics();
}

// Takes call by value: the lambdas' captures live in the function object, which must outlast the
// coroutine it starts. saving acts as the lock and is set before the first await; a refused action
// returns false like a failed one.
QCoro::Task<bool> AdminHelpTopicVideoNotifier::runTopicAction(std::function<QCoro::Task<>()> call, QString failureText,
                                                              QString successText) {
    auto self = selfGuard();
    if (!isMounted() || state().saving) co_return false;
    change({.saving = true, .clearError = true, .clearMessage = true});
    bool succeeded = false;
    try {
        co_await call();
        succeeded = true;
    } catch (...) {
        if (isMounted()) {
            noteRefusal(std::current_exception());
            change({.error = errorTextOf(std::current_exception(), failureText)});
        }
    }
    // A failed reload reports its own error and does not alter succeeded. saving stays true until
    // the reload ends, so the next action has to wait for it.
    if (succeeded && isMounted()) {
        change({.message = successText});
        co_await reloadHelpTopics();
    }
    if (isMounted()) change({.saving = false});
    co_return succeeded;
}

// Needs a topic, as restoring and deleting do: its id is read inside the call. Only saveTopic()
// accepts none.
QCoro::Task<> AdminHelpTopicVideoNotifier::setTopicEnabled(HelpTopicPtr topic, bool enabled) {
    auto self = selfGuard();
    auto* client = ref().read(app::state::clientProvider);
    co_await runTopicAction(
        [client, topic, enabled]() -> QCoro::Task<> {
            co_await client->adminHelpTopicVideo().setHelpTopicEnabled(topic->id(), enabled);
        },
        QStringLiteral("启停帮助主题失败，请稍后重试"),
        enabled ? QStringLiteral("帮助主题已启用") : QStringLiteral("帮助主题已停用"));
}

QCoro::Task<> AdminHelpTopicVideoNotifier::restoreTopic(HelpTopicPtr topic) {
    auto self = selfGuard();
    auto* client = ref().read(app::state::clientProvider);
    co_await runTopicAction(
        [client, topic]() -> QCoro::Task<> { co_await client->adminHelpTopicVideo().restoreHelpTopic(topic->id()); },
        QStringLiteral("恢复帮助主题失败，请稍后重试"), QStringLiteral("帮助主题已恢复"));
}

QCoro::Task<> AdminHelpTopicVideoNotifier::deleteTopic(HelpTopicPtr topic) {
    auto self = selfGuard();
    auto* client = ref().read(app::state::clientProvider);
    co_await runTopicAction(
        [client, topic]() -> QCoro::Task<> { co_await client->adminHelpTopicVideo().deleteHelpTopic(topic->id()); },
        QStringLiteral("删除帮助主题失败，请稍后重试"), QStringLiteral("帮助主题已删除"));
}

QCoro::Task<> AdminHelpTopicVideoNotifier::saveTopic(HelpTopicPtr topic, HelpTopicRequestPtr request) {
    auto self = selfGuard();
    // Repeats the check of runTopicAction() for a reason: a save refused there would return false,
    // and its request would then be kept as failed although it was never sent.
    if (!isMounted() || state().saving) co_return;
    auto* client = ref().read(app::state::clientProvider);
    const bool saved = co_await runTopicAction(
        [client, topic, request]() -> QCoro::Task<> {
            if (topic)
                co_await client->adminHelpTopicVideo().updateHelpTopic(topic->id(), request);
            else
                co_await client->adminHelpTopicVideo().createHelpTopic(request);
        },
        QStringLiteral("保存帮助链接配置失败，请稍后重试"),
        topic ? QStringLiteral("帮助主题已保存") : QStringLiteral("帮助主题已创建"));
    // There is one slot: a success empties it and a later failure overwrites it, whichever topic
    // it belonged to. An empty id marks a failed create.
    if (saved)
        kept_.reset();
    else
        kept_ = KeptRequest{topic ? std::optional<QString>(topic->id().toString()) : std::nullopt, request};
}

// Two empty ids compare equal, so a failed create is returned for a new topic only. A request kept
// for one topic gives null for another topic or a new one.
HelpTopicRequestPtr AdminHelpTopicVideoNotifier::keptRequestFor(const HelpTopicPtr& topic) const {
    if (!kept_) return nullptr;
    const std::optional<QString> id = topic ? std::optional<QString>(topic->id().toString()) : std::nullopt;
    return kept_->topicId == id ? kept_->request : nullptr;
}

}  // namespace admin
