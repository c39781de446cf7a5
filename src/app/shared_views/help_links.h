#pragma once

#include "platform/state/provider.h"
#include "platform/ui/themed.h"
#include "protocol/models/help_guides.h"

#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace app::shared_views {

using protocol::models::HelpLinkChannel;
using protocol::models::HelpTopicPublicConfig;
using protocol::models::HelpTopicPublicLink;
using protocol::models::Ptr;

enum class LinkLaunchMode { platformDefault, externalApplication };

// Hands an address to the platform's URL launcher; replaced in tests.
class ExternalLinkOpener {
public:
    virtual ~ExternalLinkOpener() = default;
    [[nodiscard]] virtual QCoro::Task<bool> launch(QUrl url, LinkLaunchMode mode);
};

// One opener for the root container, calling the launcher directly.
inline const platform::state::Provider<std::shared_ptr<ExternalLinkOpener>> externalLinkOpenerProvider{
    QStringLiteral("externalLinkOpenerProvider"),
    [](platform::state::Ref&) { return std::make_shared<ExternalLinkOpener>(); }};

// Not empty after trimming, parses, http or https, and a host that is not
// blank.
[[nodiscard]] std::optional<QUrl> usableWebAddress(const QString& text);

// The link's own url, in the external application.
[[nodiscard]] QCoro::Task<bool> openWebLink(std::shared_ptr<ExternalLinkOpener> opener, Ptr<HelpTopicPublicLink> link);

// The addresses a chip tries, in order, each once: the link's url and
// fallback, then, off the browser channel, the topic's first browser link's.
[[nodiscard]] std::vector<QUrl> helpLinkCandidates(const HelpTopicPublicConfig& topic,
                                                   const HelpTopicPublicLink& link);
[[nodiscard]] QCoro::Task<bool> openHelpLinkWithFallbacks(std::shared_ptr<ExternalLinkOpener> opener,
                                                          Ptr<HelpTopicPublicConfig> topic,
                                                          Ptr<HelpTopicPublicLink> link);

inline constexpr auto kOpenLinkFailedText = "无法打开链接，请稍后重试";

// The Material Icons glyph of a link's channel.
[[nodiscard]] QString helpLinkChannelIcon(HelpLinkChannel channel);

// "浏览器打开" under a help topic's in-program video.
class BrowserOpenButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit BrowserOpenButton(Ptr<HelpTopicPublicLink> link, QWidget* parent = nullptr);
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] platform::ui::Label* failureText() const { return failure_; }

private:
    QCoro::Task<> press();
    Ptr<HelpTopicPublicLink> link_;
    bool failed_ = false;
    platform::ui::Button* button_;
    platform::ui::Label* failure_;
};

// One chip of the link chooser: opens the link's app or page, with the
// topic's other addresses as fallbacks.
class HelpLinkChip : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpLinkChip(Ptr<HelpTopicPublicConfig> topic, Ptr<HelpTopicPublicLink> link, QWidget* parent = nullptr);
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] platform::ui::Button* chip() const { return chip_; }
    [[nodiscard]] platform::ui::Label* failureText() const { return failure_; }

private:
    QCoro::Task<> press();
    Ptr<HelpTopicPublicConfig> topic_;
    Ptr<HelpTopicPublicLink> link_;
    bool failed_ = false;
    platform::ui::Button* chip_;
    platform::ui::Label* failure_;
};

}  // namespace app::shared_views
