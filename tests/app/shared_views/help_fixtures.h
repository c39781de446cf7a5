/*
 * Builds help links and topics with defaults for the fields a test does not care about, and
 * provides an opener that records launches instead of performing them. A test usually puts links
 * into a topic, hands both to the code under test and compares the recorded addresses.
 */
#pragma once

#include "app/shared_views/help_links.h"
#include "protocol/timestamp.h"

#include <QUrl>

#include <functional>
#include <vector>

namespace shared_views_testing {

using protocol::models::HelpLinkChannel;
using protocol::models::HelpTopicPublicConfig;
using protocol::models::HelpTopicPublicLink;
using protocol::models::Ptr;

// Without a fallback argument the field is absent, not an empty string. Each link gets sort order
// 0.
inline Ptr<HelpTopicPublicLink> link(HelpLinkChannel channel, QString url, std::optional<QString> fallback = {},
                                     QString label = QStringLiteral("打开")) {
    return HelpTopicPublicLink::create(
        {.channel = channel, .label = std::move(label), .url = std::move(url), .fallbackUrl = std::move(fallback), .sortOrder = 0});
}

// The fixed key and the epoch timestamp keep a topic independent of the clock.
inline Ptr<HelpTopicPublicConfig> topic(std::vector<Ptr<HelpTopicPublicLink>> links,
                                        std::optional<QString> description = {},
                                        QString title = QStringLiteral("说明")) {
    return HelpTopicPublicConfig::create({.topicKey = QStringLiteral("topic"),
                                          .title = std::move(title),
                                          .description = std::move(description),
                                          .sortOrder = 0,
                                          .updatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(0),
                                          .links = std::move(links)});
}

// Records every address handed to it; answers by `answer` (true when unset).
class RecordingOpener : public app::shared_views::ExternalLinkOpener {
public:
    QCoro::Task<bool> launch(QUrl url, app::shared_views::LinkLaunchMode mode) override {
        // Recorded before the answer is worked out, so launches that are refused or throw are
        // listed too. Entry i here belongs to entry i in modes.
        launched.push_back(url.toString());
        modes.push_back(mode);
        // Calling an empty std::function would throw, hence the test first. An exception from the
        // answer reaches whoever awaits the launch.
        if (answer) co_return answer(url);
        co_return true;
    }
    std::vector<QString> launched;
    std::vector<app::shared_views::LinkLaunchMode> modes;
    std::function<bool(const QUrl&)> answer;
};

}  // namespace shared_views_testing
