/*
 * Builds the modal form in which an operator creates or edits one help topic and the link channels
 * under it. The dialog and its channel cards share each draft through a shared_ptr: a card writes
 * edits straight into its draft, and save() reads the drafts without asking the cards. Adding or
 * removing a channel changes drafts_ first and then calls rebuildCards(), which brings the cards,
 * the empty note and the add menu back in line with it. save() either shows the check's error and
 * stays open, or closes the modal with the checked request, which openHelpTopicEditor() hands to
 * its awaiting caller.
 */
#include "admin/help_topics/help_topic_editor_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::HelpTopicUpsertRequest;

// The editor's width where the window has room for it.
constexpr int kPreferredWidth = 520;

// The box is made without a parent and owns the label and the field through its layout, so the
// caller has to put it into a layout of its own.
QWidget* fieldWithLabel(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new platform::ui::Label(label, platform::ui::TextRole::label));
    column->addWidget(field);
    return box;
}

// An empty key leaves the object name unset. Cards after the first rely on this, so that a
// "firstChannel" key finds one field and not one per card.
platform::ui::TextField* textField(const QString& text, const QString& key = {}) {
    auto* field = new platform::ui::TextField;
    field->setText(text);
    if (!key.isEmpty()) field->setObjectName(key);
    return field;
}

}  // namespace

// The fields are filled from the draft before textChanged is connected on the last lines.
// Connected earlier, the first setText would run writeFields() while the later field pointers are
// still unset.
HelpLinkChannelCard::HelpLinkChannelCard(std::shared_ptr<HelpLinkDraft> draft, bool first, QWidget* parent)
    : Themed(parent), draft_(std::move(draft)) {
    setObjectName(QStringLiteral("help-link-") + protocol::enumName(draft_->channel));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* name = new platform::ui::Label(channelDisplayName(draft_->channel), platform::ui::TextRole::label);
    name->setWeight(600);
    header->addWidget(name);
    header->addStretch(1);
    auto* enabled = new platform::ui::Switch;
    enabled->setObjectName(QStringLiteral("help-link-enabled"));
    enabled->setChecked(draft_->enabled);
    // The switch writes its own value; writeFields() covers just the text fields.
    connect(enabled, &QAbstractButton::toggled, this, [this](bool on) { draft_->enabled = on; });
    header->addWidget(enabled);
    auto* remove = platform::ui::Button::iconButton(QStringLiteral("close"));
    remove->setObjectName(QStringLiteral("help-link-remove"));
    new platform::ui::Tooltip(remove, QStringLiteral("移除渠道"));
    // The card doesn't remove itself. It names its channel, and the dialog drops the draft and
    // then the card.
    connect(remove, &QAbstractButton::clicked, this, [this] { emit removeRequested(draft_->channel); });
    header->addWidget(remove);
    column->addLayout(header);
    label_ = textField(draft_->label, first ? QStringLiteral("admin.helpTopicVideo.firstChannelLabelField") : QString());
    url_ = textField(draft_->url, first ? QStringLiteral("admin.helpTopicVideo.firstChannelUrlField") : QString());
    fallback_ = textField(draft_->fallbackUrl.value_or(QString()));
    order_ = textField(draft_->sortOrderText,
                       first ? QStringLiteral("admin.helpTopicVideo.firstChannelSortOrderField") : QString());
    // This is a hint to input methods and doesn't filter what is typed, so the draft keeps the
    // order as text, which may be no number until the save check sees it.
    order_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(fieldWithLabel(QStringLiteral("按钮文案"), label_));
    column->addWidget(fieldWithLabel(QStringLiteral("渠道链接"), url_));
    column->addWidget(fieldWithLabel(QStringLiteral("兜底链接（可选）"), fallback_));
    column->addWidget(fieldWithLabel(QStringLiteral("渠道排序"), order_));
    for (auto* field : {label_, url_, fallback_, order_})
        connect(field, &platform::ui::TextField::textChanged, this, [this] { writeFields(); });
}

// Label, link and order are kept as typed. The fallback is trimmed, and a blank one becomes
// nullopt: " abc " is stored as "abc", "  " as no value. The field itself goes on showing the
// spaces.
void HelpLinkChannelCard::writeFields() {
    draft_->label = label_->text();
    draft_->url = url_->text();
    const QString fallback = fallback_->text().trimmed();
    draft_->fallbackUrl = fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback);
    draft_->sortOrderText = order_->text();
}

void HelpLinkChannelCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the whole stroke
    // inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke from 0 to
    // 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// expandedTo takes the larger value per dimension, so the height of 0 leaves the base height
// alone. A base width of 400 becomes 520, while 540 stays 540.
QSize HelpTopicEditorDialog::sizeHint() const { return Dialog::sizeHint().expandedTo(QSize(kPreferredWidth, 0)); }

// A null `topic` means a new topic. The base class is initialised first, so the heading still
// reads `topic` before topic_ moves from it; the body has to use topic_.
HelpTopicEditorDialog::HelpTopicEditorDialog(HelpTopicPtr topic, HelpTopicRequestPtr refill, QWidget* parent)
    : Dialog(topic ? QStringLiteral("编辑帮助主题") : QStringLiteral("新增帮助主题"), {}, parent), topic_(std::move(topic)) {
    setObjectName(QStringLiteral("admin-help-topic-editor"));
    setMaxWidth(560);
    auto* area = new platform::ui::ScrollArea;
    area->setObjectName(QStringLiteral("admin-help-topic-editor-scroll"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);
    error_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::destructive);
    error_->setObjectName(QStringLiteral("admin.helpTopicVideo.editorError"));
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);

    // A plain pointer is enough here, because topic_ keeps the topic alive as long as the dialog.
    const auto* held = topic_.get();
    // Each field starts from the refill, else from the held topic, else from a default. The refill
    // wins as a whole: if it has no description, the field is blank even when the held topic has
    // one.
    key_ = textField(refill ? refill->topicKey() : held ? held->topicKey() : QString(),
                     QStringLiteral("admin.helpTopicVideo.topicKeyField"));
    key_->setPlaceholderText(QStringLiteral("例如：node_editor.toolbar"));
    column->addWidget(fieldWithLabel(QStringLiteral("帮助主题标识 topicKey"), key_));
    title_ = textField(refill ? refill->title() : held ? held->title() : QString(),
                       QStringLiteral("admin.helpTopicVideo.titleField"));
    column->addWidget(fieldWithLabel(QStringLiteral("主题名称"), title_));
    description_ = new platform::ui::TextArea(2, 4);
    description_->setObjectName(QStringLiteral("admin.helpTopicVideo.descriptionField"));
    description_->setText(refill ? refill->description().value_or(QString())
                                 : held ? held->description().value_or(QString()) : QString());
    column->addWidget(fieldWithLabel(QStringLiteral("主题说明（可选）"), description_));
    // A new topic starts with order 0 and, below, switched on.
    order_ = textField(refill ? QString::number(refill->sortOrder())
                              : held ? QString::number(held->sortOrder()) : QStringLiteral("0"),
                       QStringLiteral("admin.helpTopicVideo.sortOrderField"));
    order_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(fieldWithLabel(QStringLiteral("展示排序"), order_));
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(new platform::ui::Label(QStringLiteral("主题启用"), platform::ui::TextRole::label));
    switchRow->addStretch(1);
    enabled_ = new platform::ui::Switch;
    enabled_->setObjectName(QStringLiteral("admin.helpTopicVideo.enabledSwitch"));
    enabled_->setChecked(refill ? refill->enabled() : held ? held->enabled() : true);
    switchRow->addWidget(enabled_);
    column->addLayout(switchRow);
    column->addWidget(new platform::ui::Divider);

    auto* channelsRow = new QHBoxLayout;
    auto* heading = new platform::ui::Label(QStringLiteral("渠道链接"), platform::ui::TextRole::titleMedium);
    channelsRow->addWidget(heading);
    channelsRow->addStretch(1);
    addButton_ = new platform::ui::Button(QStringLiteral("添加渠道"), platform::ui::ButtonVariant::outline);
    addButton_->setObjectName(QStringLiteral("admin.helpTopicVideo.addChannelButton"));
    addButton_->setLeadingIcon(QStringLiteral("add"));
    addButton_->setSize(platform::ui::ButtonSize::small);
    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        // The menu is looked up at the click and not captured, since rebuildAddMenu() replaces it
        // after every change and leaves it null when no channel is left to add.
        if (addMenu_) addMenu_->controller()->toggle();
    });
    channelsRow->addWidget(addButton_);
    column->addLayout(channelsRow);
    // The held topic decides here, not the refill: a retried new topic has no saved channels that
    // a save could delete.
    if (topic_) {
        auto* note = new platform::ui::Label(QStringLiteral("编辑既有主题时，移除渠道会在保存后删除该渠道。"),
                                             platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    emptyNote_ = new platform::ui::Label(
        QStringLiteral("至少建议配置一个渠道；未配置渠道的主题不会在用户端展示视频入口。"), platform::ui::TextRole::bodySmall,
        platform::ui::ColorRole::mutedForeground);
    emptyNote_->setObjectName(QStringLiteral("admin.helpTopicVideo.noChannelNote"));
    emptyNote_->setWordWrap(true);
    column->addWidget(emptyNote_);
    // The cards get a layout of their own, so that a card's index in it equals its draft's index
    // in drafts_, whatever else the column holds.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    column->addLayout(cards_);
    column->addStretch(1);
    area->setWidget(body);
    area->setMinimumHeight(420);
    setBody(area);

    // Each draft moves into its own shared_ptr, whose address then stands for it: rebuildCards()
    // matches cards to drafts by pointer, not by channel or content.
    for (auto& draft : refill ? draftsForRequest(*refill, held) : draftsForTopic(held))
        drafts_.push_back(std::make_shared<HelpLinkDraft>(std::move(draft)));
    // This has to come after cards_, emptyNote_ and addButton_ are made, as it touches all three.
    rebuildCards();

    addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
    auto* save = new platform::ui::Button(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("admin.helpTopicVideo.saveButton"));
    // The local button `save` hides the method of the same name, hence the explicit this->.
    connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });
    addAction(save);
}

// Gives copies by value, so changing the result doesn't reach the cards or the dialog.
std::vector<HelpLinkDraft> HelpTopicEditorDialog::drafts() const {
    std::vector<HelpLinkDraft> copies;
    for (const auto& draft : drafts_) copies.push_back(*draft);
    return copies;
}

// isHidden() reports an explicit hide, so the answer is right even before the dialog is on screen,
// where isVisible() would be false. The check is needed because save() hides the line without
// clearing its old text.
QString HelpTopicEditorDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// addChannelDraft works on copies, and an unchanged size means it added nothing. Only the new last
// entry is wrapped and stored; putting all the copies back would give every draft a new address
// and so rebuild every card.
void HelpTopicEditorDialog::addChannel(HelpLinkChannel channel) {
    std::vector<HelpLinkDraft> plain = drafts();
    const auto before = plain.size();
    addChannelDraft(plain, channel);
    if (plain.size() == before) return;
    drafts_.push_back(std::make_shared<HelpLinkDraft>(plain.back()));
    rebuildCards();
}

// The removed card holds its own reference to the draft, so the draft stays valid until the card
// is deleted later.
void HelpTopicEditorDialog::removeChannel(HelpLinkChannel channel) {
    std::erase_if(drafts_, [channel](const auto& draft) { return draft->channel == channel; });
    rebuildCards();
}

// Example: with cards A, B and C, removing A drops its card. B is now first but was built without
// the first card's keys, so it is made again from its draft, and C stays as it is. Typed text
// survives in B because every change has already been written to the draft.
void HelpTopicEditorDialog::rebuildCards() {
    // Cards of drafts still listed are kept with what they hold; only the
    // first card's keys move.
    std::vector<HelpLinkChannelCard*> kept;
    for (auto* card : cardViews_) {
        const bool listed = std::any_of(drafts_.begin(), drafts_.end(), [card](const auto& d) { return d == card->draft(); });
        if (listed) {
            kept.push_back(card);
        } else {
            // The card leaves the layout and the screen at once but is freed later, from the event
            // loop. Removal starts in a click on the card's own button, so a direct delete would
            // destroy the sender while its signal is still running.
            cards_->removeWidget(card);
            card->hide();
            card->deleteLater();
        }
    }
    cardViews_.clear();
    for (std::size_t i = 0; i < drafts_.size(); ++i) {
        HelpLinkChannelCard* card = nullptr;
        // Stays null for a draft just added, which gets a new card below.
        for (auto* candidate : kept)
            if (candidate->draft() == drafts_[i]) card = candidate;
        const bool first = i == 0;
        // The link field stands for all the first-card keys, as they are set together. The
        // opposite case, a keyed card moving down, doesn't arise: drafts are appended at the end
        // or erased, never put in front.
        if (card && first && !card->findChild<QWidget*>(QStringLiteral("admin.helpTopicVideo.firstChannelUrlField"))) {
            // The first card carries the keys: made again, from its draft.
            cards_->removeWidget(card);
            card->hide();
            card->deleteLater();
            card = nullptr;
        }
        if (!card) {
            card = new HelpLinkChannelCard(drafts_[i], first);
            connect(card, &HelpLinkChannelCard::removeRequested, this, [this](HelpLinkChannel c) { removeChannel(c); });
        }
        // Inserting at i keeps the layout in the order of drafts_ and gives a new card its parent.
        cards_->insertWidget(int(i), card);
        card->show();
        cardViews_.push_back(card);
    }
    emptyNote_->setVisible(drafts_.empty());
    rebuildAddMenu();
}

// Offers the channels that have no draft yet, which keeps the menu from adding one twice. Once all
// are held the button is disabled and addMenu_ is null.
void HelpTopicEditorDialog::rebuildAddMenu() {
    // Choosing an item leads here through addChannel() and rebuildCards(), so the old menu may
    // still be running that item's callback and can't be deleted on the spot.
    if (addMenu_) addMenu_->deleteLater();
    std::vector<platform::ui::PopoverMenuItem> items;
    for (const auto channel : kHelpLinkChannels) {
        const bool held = std::any_of(drafts_.begin(), drafts_.end(), [channel](const auto& d) { return d->channel == channel; });
        if (!held)
            items.push_back({channelDisplayName(channel), QString(), [this, channel] { addChannel(channel); }});
    }
    addButton_->setEnabled(!items.empty());
    addMenu_ = items.empty() ? nullptr : new platform::ui::PopoverMenu(addButton_, std::move(items));
}

// Both sort orders go into the check as text.
void HelpTopicEditorDialog::save() {
    HelpTopicForm form{.topicKey = key_->text(),
                       .title = title_->text(),
                       .description = description_->text(),
                       .sortOrder = order_->text(),
                       .enabled = enabled_->isChecked(),
                       .drafts = drafts()};
    auto checked = checkHelpTopicForm(form);
    // The check returns either an error text or the request. On an error the dialog stays open
    // with the input untouched.
    if (auto* error = std::get_if<QString>(&checked)) {
        error_->setText(*error);
        error_->show();
        return;
    }
    // Clears away the error of an earlier attempt.
    error_->hide();
    // The type put into the QVariant has to match the one openHelpTopicEditor() asks for; with a
    // mismatch a save would read as a cancel.
    platform::ui::closeModalOf(this, QVariant::fromValue(std::get<HelpTopicRequestPtr>(checked)));
}

// The pointers are taken by value, so the coroutine keeps them alive across the co_await.
QCoro::Task<HelpTopicRequestPtr> openHelpTopicEditor(QWidget* context, HelpTopicPtr topic, HelpTopicRequestPtr refill) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [topic, refill] { return new HelpTopicEditorDialog(topic, refill); }, context);
    // A cancelled dialog, or an answer of another type, gives a null request.
    if (!answer.isValid() || !answer.canConvert<HelpTopicRequestPtr>()) co_return HelpTopicRequestPtr();
    co_return answer.value<HelpTopicRequestPtr>();
}

}  // namespace admin
