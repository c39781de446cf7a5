/*
 * Fetches a help topic's public configuration from the server, one provider per key, with an empty
 * result for a blank key or a missing topic.
 */
#include "account/pages/enabled_help_topic.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"

namespace account::pages {

const platform::state::Family<QString, platform::state::FutureProvider<HelpTopic>> enabledHelpTopicProvider =
    platform::state::family<QString>(
        QStringLiteral("enabledHelpTopicProvider"),
        [](platform::state::Ref& ref, const QString& topicKey) -> QCoro::Task<HelpTopic> {
            auto* client = ref.watch(app::state::clientProvider);
            // The family is keyed by the text as passed: " a" and "a" are two entries that send
            // the same request.
            const QString key = topicKey.trimmed();
            if (key.isEmpty()) co_return std::nullopt;
            const auto topic = co_await client->helpTopicVideo().getEnabledHelpTopic(key);
            // A null topic becomes nullopt, so a result that holds a value holds a usable pointer.
            if (!topic) co_return std::nullopt;
            co_return HelpTopic(topic);
        });

}  // namespace account::pages
