#include "support/server/help_topic_model.h"

#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

namespace testing_support {

HelpTopicModel::Topic& HelpTopicModel::addTopic(const QString& topicKey, Topic topic) {
    return topics_[topicKey] = std::move(topic);
}

Json HelpTopicModel::publicConfigJson(const QString& topicKey, const Topic& topic) {
    Json links = Json::array();
    int order = 0;
    for (const auto& link : topic.links) {
        links.push_back({{"__className__", "HelpTopicPublicLink"},
                         {"channel", link.channel.toStdString()},
                         {"label", link.label.toStdString()},
                         {"url", link.url.toStdString()},
                         {"fallbackUrl", textOrNull(link.fallbackUrl)},
                         {"sortOrder", order++}});
    }
    Json config = Json::object();
    config["__className__"] = "HelpTopicPublicConfig";
    config["topicKey"] = topicKey.toStdString();
    config["title"] = topic.title.toStdString();
    config["description"] = textOrNull(topic.description);
    config["sortOrder"] = 0;
    config["updatedAt"] = "2026-01-01T00:00:00.000Z";
    config["links"] = std::move(links);
    return config;
}

void HelpTopicModel::install(TestServer& server) {
    server.endpoints().helpTopicVideo.getEnabledHelpTopic = [this](const RecordedRequest& request,
                                                                   const QString& topicKey) {
        if (!accounts_.callerOf(request.authorization())) return AccountModel::notSignedIn();
        const auto found = topics_.find(topicKey.trimmed());
        if (found == topics_.end() || !found->second.enabled) return Response::json(nullptr);
        return Response::json(publicConfigJson(found->first, found->second));
    };
}

}  // namespace testing_support
