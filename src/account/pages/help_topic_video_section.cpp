/*
 * Builds one fixed view of a topic result, choosing the first case that applies: loading, error,
 * nothing, channel list, or play button with link. All of it happens in the constructor, and the
 * section does not follow the topic afterwards; a changed result needs a new section. play_ stays
 * null in every case but the last, so a caller of playButton() has to test it.
 */
#include "account/pages/help_topic_video_section.h"

#include "account/help_video_links.h"
#include "account/pages/open_help_video.h"
#include "app/shared_views/help_links.h"
#include "app/shared_views/help_topic_body.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace account::pages {

HelpTopicVideoSection::HelpTopicVideoSection(const app::shared_views::HelpTopicResult& topic,
                                             platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A reload that still has an earlier value skips the spinner and goes on to show that value.
    if (topic.isLoading() && !topic.hasValue()) {
        auto* row = new QHBoxLayout;
        auto* spinner = new platform::ui::ProgressSpinner;
        spinner->setFixedSize(16, 16);
        row->addWidget(spinner);
        row->addSpacing(8);
        row->addWidget(new platform::ui::Label(QStringLiteral("正在加载…"), platform::ui::TextRole::small,
                                               platform::ui::ColorRole::mutedForeground));
        row->addStretch();
        column->addLayout(row);
        return;
    }
    // Tested before the value, so an error hides an earlier value that the result may still hold.
    if (topic.hasError()) {
        column->addWidget(new platform::ui::Label(QStringLiteral("视频暂时不可用，请稍后再试。"),
                                                  platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground));
        return;
    }
    const auto* value = topic.valueOrNull();
    // Three layers can each be empty: the pointer to the value, the optional in it, and the model
    // pointer in that. Only past all three may the config be read.
    if (!value || !*value || !**value) return;
    const auto config = **value;
    const auto link = firstPlayableBrowserLink(*config);
    const auto url = playableHelpVideoUrl(*config);
    // The button needs the address and the chip needs the link. With just one of them the channel
    // list is shown instead.
    if (!link || !url) {
        column->addWidget(new app::shared_views::HelpVideoChannelSheet(topic));
        return;
    }
    const QString description = config->description().value_or(QString()).trimmed();
    // A missing description and one of spaces only both end up empty here; neither leaves a label
    // or the gap of 12.
    if (!description.isEmpty()) {
        auto* text = new platform::ui::Label(description, platform::ui::TextRole::bodySmall);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addSpacing(12);
    }
    play_ = new platform::ui::Button(QStringLiteral("播放说明视频"), platform::ui::ButtonVariant::outline);
    column->addWidget(play_, 0, Qt::AlignLeft);
    const QString title = config->title().trimmed();
    // A blank title is passed on as none, so that the receiver does not have to treat an empty
    // string as a special case.
    const std::optional<QString> videoTitle = title.isEmpty() ? std::nullopt : std::optional(title);
    // Title and address are copied into the handler, so it does not depend on the config. The
    // container is held by reference and has to outlive the section.
    connect(play_, &QAbstractButton::clicked, this, [this, &container, videoTitle, address = *url] {
        platform::async::startDetached(openHelpVideo(this, container, videoTitle, address),
                                       QStringLiteral("openHelpVideo"));
    });
    column->addSpacing(8);
    column->addWidget(new app::shared_views::HelpLinkChip(config, link), 0, Qt::AlignLeft);
}

}  // namespace account::pages
