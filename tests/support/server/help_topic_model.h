#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class TestServer;

// The help topics of the stand-in server: `helpTopicVideo.getEnabledHelpTopic`
// answers a signed-in caller with the enabled topic of the trimmed key and its
// links in order, or null for a key it does not know or a disabled topic.
class HelpTopicModel {
public:
    struct Link {
        QString channel;  // "bilibili", "douyin", "xiaohongshu" or "browser"
        QString label;
        QString url;
        std::optional<QString> fallbackUrl;
    };
    struct Topic {
        QString title;
        std::optional<QString> description;
        std::vector<Link> links;
        bool enabled = true;
    };

    // Callers are checked against `accounts`, which must outlive this.
    explicit HelpTopicModel(AccountModel& accounts) : accounts_(accounts) {}

    Topic& addTopic(const QString& topicKey, Topic topic);

    void install(TestServer& server);

    // The wire JSON of a topic as users get it.
    [[nodiscard]] static Json publicConfigJson(const QString& topicKey, const Topic& topic);

private:
    AccountModel& accounts_;
    std::map<QString, Topic> topics_;
};

}  // namespace testing_support
