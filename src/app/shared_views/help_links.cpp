/*
 * Opens help links outside the program and reports a failure on the button or chip that was
 * pressed. A press takes the opener from the widget's container, tries one address or a list of
 * candidates, and then shows or hides the failure text. If nothing opened but a usable address
 * exists, a dialog offers that address as well. Link texts pass through usableWebAddress before
 * they are launched, and an exception from the opener counts as not opened.
 */
#include "app/shared_views/help_links.h"

#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/unawaited.h"
#include "platform/native/url_launcher.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

#include <QPointer>
#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

QCoro::Task<bool> ExternalLinkOpener::launch(QUrl url, LinkLaunchMode) {
    // The platform's launcher always opens outside the client.
    co_return platform::native::launchUrl(url);
}

// Strict parsing rejects malformed text instead of repairing it. QUrl stores the scheme in lower
// case, so an upper-case one still passes, while text without a scheme yields an empty one and is
// refused.
std::optional<QUrl> usableWebAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme();
    if (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")) {
        return std::nullopt;
    }
    // A QUrl can be valid without a host, so this needs a test of its own.
    if (url.host().trimmed().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

// A null link or opener, an unusable address and an exception all end as false, which leaves the
// caller a single failure case.
QCoro::Task<bool> openWebLink(std::shared_ptr<ExternalLinkOpener> opener, Ptr<HelpTopicPublicLink> link) {
    const auto url = link ? usableWebAddress(link->url()) : std::nullopt;
    if (!url || !opener) {
        co_return false;
    }
    try {
        co_return co_await opener->launch(*url, LinkLaunchMode::externalApplication);
    } catch (...) {
        co_return false;
    }
}

// For a link with address A and no fallback, off the browser channel, and a topic whose first
// browser link has address B and fallback A, the result is A, B. A missing fallback becomes an
// empty text, which usableWebAddress drops.
std::vector<QUrl> helpLinkCandidates(const HelpTopicPublicConfig& topic, const HelpTopicPublicLink& link) {
    std::vector<QString> texts = {link.url(), link.fallbackUrl().value_or(QString())};
    if (link.channel() != HelpLinkChannel::browser) {
        for (const auto& other : topic.links()) {
            if (other && other->channel() == HelpLinkChannel::browser) {
                texts.push_back(other->url());
                texts.push_back(other->fallbackUrl().value_or(QString()));
                // Later browser links are not considered, even if this one's addresses prove
                // unusable.
                break;
            }
        }
    }
    std::vector<QUrl> candidates;
    for (const auto& text : texts) {
        const auto url = usableWebAddress(text);
        if (!url) {
            continue;
        }
        // Compared after parsing, so texts that differ only in surrounding spaces count as one
        // address. The first occurrence keeps its place.
        const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                      [&](const QUrl& earlier) { return earlier.toString() == url->toString(); });
        if (!seen) {
            candidates.push_back(*url);
        }
    }
    return candidates;
}

// The pointers are taken by value, so the coroutine frame holds its own copies across each
// co_await.
QCoro::Task<bool> openHelpLinkWithFallbacks(std::shared_ptr<ExternalLinkOpener> opener,
                                            Ptr<HelpTopicPublicConfig> topic, Ptr<HelpTopicPublicLink> link) {
    if (!opener || !topic || !link) {
        co_return false;
    }
    for (const auto& candidate : helpLinkCandidates(*topic, *link)) {
        try {
            // Candidates are tried one after another and the first success ends the loop; a false
            // result moves on just as an exception does.
            if (co_await opener->launch(candidate, LinkLaunchMode::externalApplication)) {
                co_return true;
            }
        } catch (...) {
            // The next candidate may still open.
        }
    }
    co_return false;
}

QString helpLinkChannelIcon(HelpLinkChannel channel) {
    switch (channel) {
    case HelpLinkChannel::bilibili:
        return QStringLiteral("live_tv");
    case HelpLinkChannel::douyin:
        return QStringLiteral("music_video");
    case HelpLinkChannel::xiaohongshu:
        return QStringLiteral("auto_stories");
    case HelpLinkChannel::browser:
        return QStringLiteral("open_in_browser");
    }
    // Reached only by a value that matches none of the cases above.
    return QStringLiteral("link");
}

namespace {

// Null when the view is in no provider scope; both open functions answer a null opener with false.
std::shared_ptr<ExternalLinkOpener> openerFor(const QWidget* view) {
    auto* container = app::dialogs::ProviderScope::containerOf(view);
    if (container == nullptr) {
        return nullptr;
    }
    return container->read(externalLinkOpenerProvider);
}

// No application took the address: it is shown with a way to copy it, so
// the user can open it elsewhere; the failure text stays under the view.
void offerAddress(QWidget* view, const QUrl& address) {
    // The dialog needs both a scope and an overlay host above the view. Without them the failure
    // text is the only report.
    if (!app::dialogs::ProviderScope::of(view) || !ui::OverlayHost::of(view)) return;
    // The address is captured by value as text, because the detached task can outlive the caller's
    // QUrl.
    platform::async::startDetached(
        app::dialogs::showAppDialog(
            [text = address.toString()] {
                return ui::unopenedLinkDialog(QString::fromUtf8(kOpenLinkFailedText), text);
            },
            view),
        QStringLiteral("offerUnopenedLink"));
}

ui::Label* failureLabel() {
    auto* label = new ui::Label(QString::fromUtf8(kOpenLinkFailedText), ui::TextRole::bodySmall, ui::ColorRole::destructive);
    label->setPixelSize(12);
    label->setObjectName(QStringLiteral("help-link-failure"));
    // Hidden explicitly, so that showing the parent does not reveal it; press decides when it
    // appears.
    label->hide();
    return label;
}

}  // namespace

BrowserOpenButton::BrowserOpenButton(Ptr<HelpTopicPublicLink> link, QWidget* parent)
    : Themed<QWidget>(parent),
      link_(std::move(link)),
      button_(new ui::Button(QStringLiteral("浏览器打开"), ui::ButtonVariant::ghost)),
      failure_(failureLabel()) {
    setObjectName(QStringLiteral("help-browser-open"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button_->setLeadingIcon(QStringLiteral("open_in_browser"));
    button_->setIconPixelSize(16);
    column->addWidget(button_, 0, Qt::AlignLeft);
    column->addWidget(failure_, 0, Qt::AlignLeft);
    connect(button_, &QAbstractButton::clicked, this,
            [this]() { platform::async::startDetached(press(), QStringLiteral("BrowserOpenButton.press")); });
}

QCoro::Task<> BrowserOpenButton::press() {
    // The view may be destroyed while the launch is awaited. The guard is then null, and no member
    // may be touched after the wait until it has been tested.
    const QPointer<BrowserOpenButton> guard(this);
    const bool opened = co_await openWebLink(openerFor(this), link_);
    if (!guard) {
        co_return;
    }
    // Set on success too, so a press that works clears the failure left by an earlier one.
    failed_ = !opened;
    failure_->setVisible(failed_);
    if (const auto address = link_ ? usableWebAddress(link_->url()) : std::nullopt; failed_ && address)
        offerAddress(this, *address);
}

// chip_ reads the member link_, since the parameter has been moved from by then. This relies on
// link_ being declared before chip_ in the class.
HelpLinkChip::HelpLinkChip(Ptr<HelpTopicPublicConfig> topic, Ptr<HelpTopicPublicLink> link, QWidget* parent)
    : Themed<QWidget>(parent),
      topic_(std::move(topic)),
      link_(std::move(link)),
      chip_(new ui::Button(link_ ? link_->label() : QString(), ui::ButtonVariant::outline)),
      failure_(failureLabel()) {
    setObjectName(QStringLiteral("help-link-chip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chip_->setSize(ui::ButtonSize::small);
    // A null link leaves a chip without text or icon, and pressing it ends as a failure.
    if (link_) {
        chip_->setLeadingIcon(helpLinkChannelIcon(link_->channel()));
    }
    chip_->setIconPixelSize(18);
    column->addWidget(chip_, 0, Qt::AlignLeft);
    column->addWidget(failure_, 0, Qt::AlignLeft);
    connect(chip_, &QAbstractButton::clicked, this,
            [this]() { platform::async::startDetached(press(), QStringLiteral("HelpLinkChip.press")); });
}

QCoro::Task<> HelpLinkChip::press() {
    const QPointer<HelpLinkChip> guard(this);
    const bool opened = co_await openHelpLinkWithFallbacks(openerFor(this), topic_, link_);
    if (!guard) {
        co_return;
    }
    failed_ = !opened;
    failure_->setVisible(failed_);
    if (!failed_ || !topic_ || !link_) co_return;
    // Offers the address that was tried first: the link's own url if usable, otherwise the next
    // candidate in line.
    if (const auto candidates = helpLinkCandidates(*topic_, *link_); !candidates.empty())
        offerAddress(this, candidates.front());
}

}  // namespace app::shared_views
