#pragma once

#include "platform/state/notifier.h"
#include "protocol/models/help_guides.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace admin {

using HelpTopicPtr = protocol::models::Ptr<protocol::models::HelpTopicAdminDetail>;
using HelpTopicRequestPtr = protocol::models::Ptr<protocol::models::HelpTopicUpsertRequest>;

struct AdminHelpTopicVideoState {
    bool loading = true;
    bool saving = false;
    bool includeDeleted = false;
    std::optional<QString> error;
    std::optional<QString> message;
    std::vector<HelpTopicPtr> topics;

    // Each given field replaces its own; a clear flag wins over a value.
    struct Change {
        std::optional<bool> loading;
        std::optional<bool> saving;
        std::optional<bool> includeDeleted;
        std::optional<QString> error;
        bool clearError = false;
        std::optional<QString> message;
        bool clearMessage = false;
        std::optional<std::vector<HelpTopicPtr>> topics;
    };
    [[nodiscard]] AdminHelpTopicVideoState copyWith(Change change) const;

    bool operator==(const AdminHelpTopicVideoState&) const = default;
};

// The help-topic administration: the list (newest load wins), one action at
// a time under `saving` (a second is dropped), a reload after each success.
// A create or update that failed is kept, so the editor opens with it again
// for a new topic or for that topic; a successful save drops it.
class AdminHelpTopicVideoNotifier : public platform::state::Notifier<AdminHelpTopicVideoState> {
public:
    AdminHelpTopicVideoState build() override;

    QCoro::Task<> reloadHelpTopics();
    QCoro::Task<> setIncludeDeleted(bool includeDeleted);
    QCoro::Task<> setTopicEnabled(HelpTopicPtr topic, bool enabled);
    QCoro::Task<> restoreTopic(HelpTopicPtr topic);
    QCoro::Task<> deleteTopic(HelpTopicPtr topic);
    // `topic` none: a new topic.
    QCoro::Task<> saveTopic(HelpTopicPtr topic, HelpTopicRequestPtr request);

    // The failed request to open the editor with, for that topic (none: a
    // new one), or null.
    [[nodiscard]] HelpTopicRequestPtr keptRequestFor(const HelpTopicPtr& topic) const;

    [[nodiscard]] AdminHelpTopicVideoState current() const { return state(); }

private:
    // True when the call succeeded.
    QCoro::Task<bool> runTopicAction(std::function<QCoro::Task<>()> call, QString failureText, QString successText);
    void noteRefusal(const std::exception_ptr& error);
    void change(AdminHelpTopicVideoState::Change change) { setState(state().copyWith(std::move(change))); }

    bool started_ = false;
    int loadGeneration_ = 0;
    struct KeptRequest {
        std::optional<QString> topicId;
        HelpTopicRequestPtr request;
    };
    std::optional<KeptRequest> kept_;
};

// Kept alive: leaving the page and coming back shows the last state.
extern const platform::state::NotifierProvider<AdminHelpTopicVideoNotifier> adminHelpTopicVideoProvider;

}  // namespace admin
