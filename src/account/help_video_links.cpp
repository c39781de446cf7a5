#include "account/help_video_links.h"

#include <QUrl>

#include <array>

namespace account {

namespace {

// Full-length versions that are published on the video sites only.
constexpr std::array kFullVersionMarkers{u"full_v20260807", u"full_v20260713"};

}  // namespace

bool isPlayableHelpVideoUrl(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty()) return false;
    const QString lower = trimmed.toLower();
    for (const auto marker : kFullVersionMarkers) {
        if (lower.contains(QStringView(marker))) return false;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return false;
    if (url.host().trimmed().isEmpty()) return false;
    const QString path = url.path().toLower();
    return path.endsWith(u".mp4") || path.endsWith(u".m4v");
}

protocol::models::Ptr<protocol::models::HelpTopicPublicLink> firstPlayableBrowserLink(
    const protocol::models::HelpTopicPublicConfig& topic) {
    for (const auto& link : topic.links()) {
        if (link && link->channel() == protocol::models::HelpLinkChannel::browser && isPlayableHelpVideoUrl(link->url()))
            return link;
    }
    return nullptr;
}

std::optional<QString> playableHelpVideoUrl(const protocol::models::HelpTopicPublicConfig& topic) {
    const auto link = firstPlayableBrowserLink(topic);
    if (!link) return std::nullopt;
    QString url = link->url().trimmed();
    if (url.isEmpty()) return std::nullopt;
    return url;
}

}  // namespace account
