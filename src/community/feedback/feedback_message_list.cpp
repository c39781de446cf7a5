/*
 * Turns a conversation into a column of message rows and keeps that column in step with later
 * versions of the same conversation. sortedMessages() drops null entries and orders the rest; its
 * result is fit to pass to setMessages(), which dereferences each pointer. setMessages() gives
 * each message a key made of its contents, reuses the rows whose keys are still there and builds
 * the others. A row fixes its text and layout in its constructor, so a changed message gets a new
 * row instead of an update.
 */
#include "community/feedback/feedback_message_list.h"

#include "community/feedback/feedback_text.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace community::feedback {

namespace {

// Chooses both the colours of a bubble and its sharp corner; a system bubble has none, as it has
// no speaker beside it.
enum class BubbleKind { system, own, staff };

// A rounded box whose one sharp corner points at the speaker.
class Bubble : public platform::ui::Themed<QWidget> {
public:
    Bubble(BubbleKind kind, QWidget* parent = nullptr) : Themed(parent), kind_(kind) {}

protected:
    // The theme is read on each paint and no colour is stored, so a repaint is enough to pick up
    // new colours.
    void paintEvent(QPaintEvent*) override {
        const auto& colors = theme().colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side because a pen 1 wide is centred on the path; without
        // the inset the outer half of the border would be clipped by the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal round = 12;
        // The corner at the speaker's avatar gets radius 2 instead of 12: bottom left for staff,
        // bottom right for the user's own messages.
        const qreal bottomLeft = kind_ == BubbleKind::staff ? 2 : round;
        const qreal bottomRight = kind_ == BubbleKind::own ? 2 : round;
        QPainterPath path;
        // The outline runs clockwise from the top edge. arcTo() counts angles counter-clockwise
        // from three o'clock, hence the sweep of -90 at each corner, and it draws the straight
        // edge to the start of each arc itself. An arc's rectangle is the full circle, twice the
        // radius wide: 24 for a round corner, 4 for the sharp one.
        path.moveTo(box.left() + round, box.top());
        path.arcTo(QRectF(box.right() - 2 * round, box.top(), 2 * round, 2 * round), 90, -90);
        path.arcTo(QRectF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight),
                   0, -90);
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
        path.arcTo(QRectF(box.left(), box.top(), 2 * round, 2 * round), 180, -90);
        path.closeSubpath();
        switch (kind_) {
        case BubbleKind::system:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.muted);
            break;
        case BubbleKind::own:
            painter.setPen(QPen(colors.primary, 1));
            painter.setBrush(platform::ui::withOpacity(colors.primary, 0.08));
            break;
        case BubbleKind::staff:
            painter.setPen(QPen(colors.border, 1));
            painter.setBrush(colors.secondary);
            break;
        }
        painter.drawPath(path);
    }

private:
    BubbleKind kind_;
};

// A round mark with one character.
class LetterAvatar : public platform::ui::Themed<QWidget> {
public:
    LetterAvatar(QString letter, bool own, QWidget* parent = nullptr)
        : Themed(parent), letter_(std::move(letter)), own_(own) {
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& colors = theme().colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(own_ ? platform::ui::withOpacity(colors.primary, 0.12) : colors.muted);
        painter.drawEllipse(QRectF(rect()));
        // A copy, so the bold weight set here does not reach the shared theme.
        auto style = theme().text.bodySmall;
        style.weight = 700;
        painter.setFont(theme().font(style));
        painter.setPen(own_ ? colors.primary : colors.foreground);
        painter.drawText(rect(), Qt::AlignCenter, letter_);
    }

private:
    QString letter_;
    bool own_;
};

// The key has to hold everything a row shows, since setMessages() keeps a row whose key is
// unchanged. With the id alone, an edited text under the same id would go on showing the old row.
// Messages without an id all use -1 and are told apart by time, role, kind and text.
QString rowKey(const models::FeedbackMessage& message) {
    return QString::number(message.id().value_or(-1)) + u'|' + message.createdAt().toIsoString() + u'|' +
           QString::number(int(message.authorRole())) + (message.isSystem() ? u'S' : u'M') + message.contentPlain();
}

}  // namespace

std::vector<models::Ptr<models::FeedbackMessage>> sortedMessages(
    const std::optional<std::vector<models::Ptr<models::FeedbackMessage>>>& messages) {
    std::vector<models::Ptr<models::FeedbackMessage>> sorted;
    if (!messages) return sorted;
    // Null entries have to go before the sort, because the comparison dereferences both sides.
    for (const auto& message : *messages)
        if (message) sorted.push_back(message);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->createdAt() < b->createdAt(); });
    return sorted;
}

// A system message is never counted as own, even when its author role is user, so isOwn() and
// isSystem() are not both true. The text is cleaned once here and shared by the label and
// shownText().
FeedbackMessageRow::FeedbackMessageRow(const models::FeedbackMessage& message, QWidget* parent)
    : Themed(parent),
      own_(!message.isSystem() && message.authorRole() == models::FeedbackRole::user),
      system_(message.isSystem()),
      text_(cleanFeedbackText(message.contentPlain())) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    // System rows end here, without header or avatar. The equal stretches on both sides keep the
    // bubble centred.
    if (system_) {
        setObjectName(QStringLiteral("feedback-message-system"));
        auto* bubble = new Bubble(BubbleKind::system);
        auto* inner = new QVBoxLayout(bubble);
        inner->setContentsMargins(12, 10, 12, 10);
        auto* label = new platform::ui::Label(text_, platform::ui::TextRole::bodySmall,
                                              platform::ui::ColorRole::mutedForeground);
        label->setPixelSize(13);
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        inner->addWidget(label);
        row->addStretch(1);
        row->addWidget(bubble, 0);
        row->addStretch(1);
        return;
    }
    setObjectName(own_ ? QStringLiteral("feedback-message-own") : QStringLiteral("feedback-message-staff"));
    const QString role = feedbackRoleLabel(message.authorRole());
    auto* bubble = new Bubble(own_ ? BubbleKind::own : BubbleKind::staff);
    bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* inner = new QVBoxLayout(bubble);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* roleLabel = new platform::ui::Label(role, platform::ui::TextRole::small);
    roleLabel->setWeight(600);
    header->addWidget(roleLabel);
    auto* time = new platform::ui::Label(formatMessageTime(message.createdAt().toDateTime()),
                                         platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    time->setPixelSize(10);
    header->addWidget(time);
    header->addStretch(1);
    inner->addLayout(header);
    auto* text = new platform::ui::Label(text_, platform::ui::TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("feedback-message-text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Cleaning can leave nothing, for example when a message holds only a mention of the bot. The
    // empty label is then hidden, and the bubble still shows role and time.
    text->setVisible(!text_.isEmpty());
    inner->addWidget(text);
    auto* avatar = new LetterAvatar(own_ ? QStringLiteral("我") : role.left(1), own_);
    // The order of insertion puts the avatar on the speaker's side. The stretches of 1 and 4 leave
    // a gap on the far side, so a long message does not fill the whole width.
    if (own_) {
        row->addStretch(1);
        row->addWidget(bubble, 4);
        row->addWidget(avatar, 0, Qt::AlignTop);
    } else {
        row->addWidget(avatar, 0, Qt::AlignTop);
        row->addWidget(bubble, 4);
        row->addStretch(1);
    }
}

FeedbackMessageList::FeedbackMessageList(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

// The pointers must not be null, and the rows appear in the order given; no sorting is done here.
void FeedbackMessageList::setMessages(const std::vector<models::Ptr<models::FeedbackMessage>>& sorted) {
    std::vector<QString> keys;
    keys.reserve(sorted.size());
    for (const auto& message : sorted) keys.push_back(rowKey(*message));
    // Reset before the early return, so that an unchanged conversation reports 0 rows built.
    built_ = 0;
    if (keys == keys_) return;
    // Rows still wanted are taken over by key; a key shown twice keeps both.
    std::unordered_multimap<QString, FeedbackMessageRow*> spare;
    // keys_ and rows_ run in parallel: keys_[i] is the key of rows_[i]. Both are replaced together
    // at the end. Going from keys A, B, C to B, C, D takes B and C out of the spare rows, builds
    // D, and leaves A to be removed.
    for (std::size_t i = 0; i < keys_.size(); ++i) spare.emplace(keys_[i], rows_[i]);
    std::vector<FeedbackMessageRow*> rows;
    rows.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto found = spare.find(keys[i]);
        if (found != spare.end()) {
            rows.push_back(found->second);
            // Erases just this one entry, so a second message with an equal key takes another row
            // or gets a new one; the same widget is never placed twice.
            spare.erase(found);
        } else {
            rows.push_back(new FeedbackMessageRow(*sorted[i]));
            ++built_;
        }
    }
    // What is left belongs to no current message. deleteLater() acts only once the event loop runs
    // again, so hide() takes the row off the page at once.
    for (auto& [key, row] : spare) {
        row->hide();
        row->deleteLater();
    }
    // All rows leave the layout before any is added back, since addWidget() appends: this is what
    // gives kept and new rows the new order. For a row just built the removal does nothing, and
    // addWidget() then gives it its parent.
    for (auto* row : rows) column_->removeWidget(row);
    for (auto* row : rows) {
        column_->addWidget(row);
        row->show();
    }
    keys_ = std::move(keys);
    rows_ = std::move(rows);
}

}  // namespace community::feedback
