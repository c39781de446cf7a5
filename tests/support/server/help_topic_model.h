#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class AdminModel;
class TestServer;

// The help topics of the stand-in server: `helpTopicVideo.getEnabledHelpTopic`
// answers a signed-in caller with the enabled topic of the trimmed key and its
// enabled links in order, or null for a key it does not know, a disabled or a
// deleted topic.
//
// Given the operators (setOperators), it also answers the six
// `adminHelpTopicVideo` calls behind the operator guard, over the same
// topics: deleted topics and links stay (with their deletion time), an
// update replaces the topic's whole set of links (a channel left out is
// deleted, a channel named again comes back), a restore brings back the
// links deleted with the topic, and a key another topic holds is refused
// with "帮助主题标识已存在". Every change calls the change listener, which a
// data folder uses to keep the topics (storedJson / restoreStored).
class HelpTopicModel {
public:
    struct Link {
        QString channel;  // "bilibili", "douyin", "xiaohongshu" or "browser"
        QString label;
        QString url;
        std::optional<QString> fallbackUrl;
        bool enabled = true;
        // -1: its place in the list.
        std::int64_t sortOrder = -1;
        std::optional<std::int64_t> deletedAtMs;
        std::int64_t id = 0;
        std::int64_t createdAtMs = 0;
        std::int64_t updatedAtMs = 0;
    };
    struct Topic {
        QString title;
        std::optional<QString> description;
        std::vector<Link> links;
        bool enabled = true;
        std::int64_t sortOrder = 0;
        std::optional<std::int64_t> deletedAtMs;
        // Given when added: a fresh UUID when empty.
        QString id;
        std::int64_t createdAtMs = 0;
        std::int64_t updatedAtMs = 0;
        // Auth user ids; the seed's own when empty.
        QString createdBy;
        QString updatedBy;
    };

    // Callers are checked against `accounts`, which must outlive this.
    explicit HelpTopicModel(AccountModel& accounts) : accounts_(accounts) {}

    Topic& addTopic(const QString& topicKey, Topic topic);
    // Opens the operators' calls to `admins`' operators.
    void setOperators(const AdminModel& admins) { admins_ = &admins; }
    // Milliseconds since the epoch; the wall clock unless set.
    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }
    void onChange(std::function<void()> listener) { changed_ = std::move(listener); }

    void install(TestServer& server);

    // Every topic with its links as kept; restoring replaces all topics.
    // Addresses that begin with `localBase` (this server's own address,
    // which changes from run to run) are kept relative to it.
    [[nodiscard]] Json storedJson(const QString& localBase = {}) const;
    void restoreStored(const Json& stored, const QString& localBase = {});

    // The wire JSON of a topic as users get it.
    [[nodiscard]] static Json publicConfigJson(const QString& topicKey, const Topic& topic);

private:
    struct Entry {
        QString key;
        Topic topic;
    };

    [[nodiscard]] Entry* find(const QString& id);
    [[nodiscard]] Json adminDetailJson(const Entry& entry) const;
    [[nodiscard]] std::int64_t nowMs() const;
    void changed();

    AccountModel& accounts_;
    const AdminModel* admins_ = nullptr;
    std::function<std::int64_t()> now_;
    std::function<void()> changed_;
    std::vector<Entry> topics_;
    std::int64_t nextLinkId_ = 1;
};

}  // namespace testing_support
