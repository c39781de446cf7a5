/*
 * Builds the widgets the topic page is made of: the header with its filter and buttons, the load
 * error banner, and a card per topic. They call no notifier and change no record; presses leave as
 * signals, and new values come in through setters or, for a card, through its constructor.
 * Switches follow the same rule: a click is undone on the spot and only reported, so a switch
 * shows the last known state until its owner supplies another.
 */
#include "admin/help_topics/help_topic_admin_views.h"

#include "admin/help_topics/help_link_drafts.h"
#include "app/shared_views/help_topic_body.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/switch.h"
#include "platform/ui/theme.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace admin {

namespace {

// Looks at the link alone, not at whether its topic is enabled or deleted. The chip's icon and the
// card's count both use it, so they agree.
bool displayable(const protocol::models::HelpTopicLink& link) { return link.enabled() && !link.deletedAt(); }

// A link's chip: the channel and label after an icon that says whether
// users see it; its address shows on hover.
QWidget* linkChip(const protocol::models::HelpTopicLink& link) {
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("admin-help-topic-link-chip"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    // A disabled link and a deleted one get the same broken-link icon.
    row->addWidget(new platform::ui::IconView(displayable(link) ? QStringLiteral("link") : QStringLiteral("link_off"), 14));
    row->addWidget(new platform::ui::Label(channelDisplayName(link.channel()) + QStringLiteral(" · ") + link.label(),
                                           platform::ui::TextRole::small));
    new platform::ui::Tooltip(chip, link.url());
    return chip;
}

}  // namespace

// Shown in the machine's time zone, in 24-hour form without seconds: 16:30 UTC reads as 00:30 of
// the next day at UTC+8. In the format, "MM" is the month and "mm" the minutes.
QString formatUpdatedAt(const protocol::Timestamp& time) {
    return time.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

HelpTopicAdminHeader::HelpTopicAdminHeader(QWidget* parent) : QWidget(parent) {
    auto* row = new app::shared_views::WrapRow(12);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(row);
    auto* intro = new QWidget;
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new platform::ui::Label(QStringLiteral("帮助视频/图文链接配置"), platform::ui::TextRole::titleLarge));
    auto* description = new platform::ui::Label(
        QStringLiteral("按帮助主题维护 B 站、抖音、小红书和浏览器兜底入口，保存后用户端可读取最新配置。"),
        platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    column->addWidget(description);
    // Caps the wrapped text's width, so that in a wide window the controls can share the row with
    // it.
    intro->setMaximumWidth(520);
    row->addWidget(intro);

    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    includeDeleted_ = new platform::ui::Switch;
    includeDeleted_->setObjectName(QStringLiteral("admin.helpTopicVideo.includeDeletedSwitch"));
    line->addWidget(includeDeleted_);
    line->addWidget(new platform::ui::Label(QStringLiteral("显示已删除"), platform::ui::TextRole::label));
    refresh_ = new platform::ui::Button(QStringLiteral("刷新"), platform::ui::ButtonVariant::outline);
    refresh_->setObjectName(QStringLiteral("admin.helpTopicVideo.refreshButton"));
    refresh_->setLeadingIcon(QStringLiteral("refresh"));
    line->addWidget(refresh_);
    add_ = new platform::ui::Button(QStringLiteral("新增帮助主题"));
    add_->setObjectName(QStringLiteral("admin.helpTopicVideo.addButton"));
    add_->setLeadingIcon(QStringLiteral("add"));
    line->addWidget(add_);
    row->addWidget(controls);
    // clicked comes from a press and not from setChecked(), so neither the undo below nor
    // setState() sends the signal again. From off, a press reports true, the switch goes back to
    // off, and it turns on when setState(true, ...) arrives.
    connect(includeDeleted_, &QAbstractButton::clicked, this, [this](bool on) {
        // The switch shows the state, not the click: the page sets it.
        includeDeleted_->setChecked(!on);
        emit includeDeletedChanged(on);
    });
    connect(refresh_, &QAbstractButton::clicked, this, &HelpTopicAdminHeader::refreshRequested);
    // The button's checked argument is dropped, as the target signal takes none.
    connect(add_, &QAbstractButton::clicked, this, &HelpTopicAdminHeader::addRequested);
}

// The one place where the filter switch takes a lasting value. The page calls it for each state it
// handles, with busy true while loading or saving.
void HelpTopicAdminHeader::setState(bool includeDeleted, bool busy) {
    includeDeleted_->setChecked(includeDeleted);
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // three different pointer types.
    for (QWidget* control : {static_cast<QWidget*>(includeDeleted_), static_cast<QWidget*>(refresh_),
                             static_cast<QWidget*>(add_)})
        control->setEnabled(!busy);
}

HelpTopicLoadErrorBanner::HelpTopicLoadErrorBanner(QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("admin-help-topic-error-banner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new platform::ui::IconView(platform::ui::icons::errorOutline, 18));
    // Starts blank; the page fills it through setText() and shows the banner only while the state
    // holds an error.
    text_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::destructive);
    text_->setObjectName(QStringLiteral("admin-help-topic-error-text"));
    text_->setWordWrap(true);
    // The stretch gives the text all spare width, which keeps the retry button at the far end.
    row->addWidget(text_, 1);
    auto* retry = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::outline);
    retry->setObjectName(QStringLiteral("admin.helpTopicVideo.retryButton"));
    connect(retry, &QAbstractButton::clicked, this, &HelpTopicLoadErrorBanner::retryRequested);
    row->addWidget(retry);
}

void HelpTopicLoadErrorBanner::setText(const QString& text) { text_->setText(text); }
QString HelpTopicLoadErrorBanner::text() const { return text_->text(); }

void HelpTopicLoadErrorBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours are read from the theme at each paint, so a repaint is enough to pick up a changed
    // theme. The fill is the border's colour at a much lower opacity.
    painter.setPen(QPen(platform::ui::withOpacity(theme().colors.destructive, 0.5), 1));
    painter.setBrush(platform::ui::withOpacity(theme().colors.destructive, 0.08));
    // The half-pixel inset keeps a 1-wide pen inside the widget: for a width of 200 the outline
    // runs from 0.5 to 199.5 and the pen covers 0 to 200. Without it half the line would be cut
    // off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The topic must not be null, as it is read throughout. It is moved into topic_, so the body has
// to use the member and not the emptied parameter. The busy flag is applied once, here, to the
// controls being built.
HelpTopicAdminCard::HelpTopicAdminCard(HelpTopicPtr topic, bool busy, QWidget* parent)
    : Themed(parent), topic_(std::move(topic)) {
    // The key in the name tells the cards apart; the controls inside have the same names on every
    // card.
    setObjectName(QStringLiteral("admin-help-topic-card-") + topic_->topicKey());
    const bool deleted = topic_->deletedAt().has_value();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    auto* identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto* title = new platform::ui::Label(topic_->title(), platform::ui::TextRole::titleMedium);
    title->setWordWrap(true);
    identity->addWidget(title);
    auto* key = new platform::ui::Label(topic_->topicKey(), platform::ui::TextRole::bodySmall,
                                        platform::ui::ColorRole::mutedForeground);
    key->setObjectName(QStringLiteral("admin-help-topic-key"));
    // Lets the user select the key with the mouse to copy it.
    key->setTextInteractionFlags(Qt::TextSelectableByMouse);
    identity->addWidget(key);
    const QString description = topic_->description().value_or(QString());
    // A description of spaces only adds no line; any other is shown as stored, untrimmed.
    if (!description.trimmed().isEmpty()) {
        auto* text = new platform::ui::Label(description, platform::ui::TextRole::bodySmall);
        text->setWordWrap(true);
        identity->addWidget(text);
    }
    top->addLayout(identity, 1);
    auto* status = new QVBoxLayout;
    status->setSpacing(4);
    auto* toggle = new platform::ui::Switch;
    toggle->setObjectName(QStringLiteral("admin-help-topic-status-switch"));
    // Deletion outranks the enabled flag: a deleted topic that is still marked enabled shows an
    // off switch, locked, with the deleted text beside it.
    toggle->setChecked(topic_->enabled() && !deleted);
    toggle->setEnabled(!deleted && !busy);
    // The switch is put back before the signal goes out, so whatever the handler triggers already
    // sees the old position. The captured toggle is a child of this card and lives as long as it
    // does.
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle](bool on) {
        // The switch moves only when the reload brings the changed record.
        toggle->setChecked(!on);
        emit enabledChanged(on);
    });
    status->addWidget(toggle, 0, Qt::AlignRight);
    auto* statusText = new platform::ui::Label(deleted           ? QStringLiteral("已删除")
                                               : topic_->enabled() ? QStringLiteral("已启用")
                                                                   : QStringLiteral("已停用"),
                                               platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    statusText->setObjectName(QStringLiteral("admin-help-topic-status-text"));
    status->addWidget(statusText, 0, Qt::AlignRight);
    top->addLayout(status);
    column->addLayout(top);

    const auto& links = topic_->links();
    // Counts the links only, so a disabled topic can still report displayable ones.
    const auto shown = std::count_if(links.begin(), links.end(), [](const auto& link) { return displayable(*link); });
    auto* badges = new app::shared_views::WrapRow(6);
    // The channel badge counts each link the record holds, including disabled and deleted ones:
    // with 4 links, one disabled and one deleted, the badges say 4 channels and 2 displayable.
    const QString badgeTexts[] = {QStringLiteral("排序 ") + QString::number(topic_->sortOrder()),
                                  QStringLiteral("渠道 %1 个").arg(links.size()),
                                  QStringLiteral("可展示 %1 个").arg(shown),
                                  QStringLiteral("更新 ") + formatUpdatedAt(topic_->updatedAt())};
    for (const auto& text : badgeTexts) badges->addWidget(new platform::ui::Badge(text, platform::ui::BadgeVariant::secondary));
    column->addWidget(badges);
    // Without links the row is left out, so the column's spacing leaves no gap for it. Otherwise
    // the chips include links that users don't see.
    if (!links.empty()) {
        auto* chips = new app::shared_views::WrapRow(6);
        for (const auto& link : links) chips->addWidget(linkChip(*link));
        column->addWidget(chips);
    }

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // Only a deleted topic gets this button. Its edit and delete buttons below stay in place but
    // disabled, so restoring is the one action left on the card.
    if (deleted) {
        auto* restore = new platform::ui::Button(QStringLiteral("恢复"), platform::ui::ButtonVariant::outline);
        restore->setObjectName(QStringLiteral("admin.helpTopicVideo.restoreButton"));
        restore->setLeadingIcon(QStringLiteral("restore"));
        restore->setEnabled(!busy);
        connect(restore, &QAbstractButton::clicked, this, &HelpTopicAdminCard::restoreRequested);
        actions->addWidget(restore);
    }
    auto* edit = new platform::ui::Button(QStringLiteral("编辑"), platform::ui::ButtonVariant::outline);
    edit->setObjectName(QStringLiteral("admin-help-topic-edit"));
    edit->setLeadingIcon(QStringLiteral("edit"));
    edit->setEnabled(!deleted && !busy);
    // The signal carries no topic; the page's handler knows which record this card shows.
    connect(edit, &QAbstractButton::clicked, this, &HelpTopicAdminCard::editRequested);
    actions->addWidget(edit);
    auto* remove = new platform::ui::Button(QStringLiteral("删除"), platform::ui::ButtonVariant::outline);
    remove->setObjectName(QStringLiteral("admin-help-topic-delete"));
    remove->setLeadingIcon(QStringLiteral("delete"));
    remove->setDestructiveText(true);
    remove->setEnabled(!deleted && !busy);
    connect(remove, &QAbstractButton::clicked, this, &HelpTopicAdminCard::deleteRequested);
    actions->addWidget(remove);
    column->addLayout(actions);
}

void HelpTopicAdminCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Same half-pixel inset as the banner, with the theme's card and border colours and a slightly
    // larger corner radius.
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(theme().colors.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace admin
