#include "community/invite_views.h"

#include "app/shared_views/skeletons.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/turning_chevron.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QPainter>
#include <QResizeEvent>

namespace community {

using app::shared_views::SkeletonBar;
using platform::ui::Label;
using platform::ui::TextRole;

namespace {

// Measured on the card's own width: 480 pixels and above give a row, 479 gives a stack.
constexpr int kRowFrom = 480;
constexpr auto kPanelDuration = std::chrono::milliseconds(280);

// Wrapping is on, so a long text grows in height instead of forcing the page wider.
Label* mutedLabel(const QString& text, TextRole role = TextRole::bodyMedium) {
    auto* label = new Label(text, role);
    label->setColorRole(platform::ui::ColorRole::mutedForeground);
    label->setWordWrap(true);
    return label;
}

// Returned without a parent: the caller must add it to a layout, which gives it one.
QWidget* benefitCard(const QString& icon, const QString& title, const QString& body) {
    auto* card = new platform::ui::Card;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* square = new platform::ui::IconView(icon, 18);
    square->setFixedSize(36, 36);
    square->setObjectName(QStringLiteral("invite-benefit-icon"));
    column->addWidget(square);
    column->addSpacing(10);
    auto* heading = new Label(title, TextRole::bodyLarge);
    heading->setWeight(700);
    column->addWidget(heading);
    column->addSpacing(4);
    column->addWidget(mutedLabel(body));
    card->setContent(content);
    return card;
}

}  // namespace

// Shows the moment in the reader's time zone: 16:30 UTC on 1 March reads as 00:30 on 2 March at
// UTC+8.
QString formatInviteDateTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Takes one of two forms: with a code, its text and two copy buttons; without one, a hint and the
// create button. The callbacks are called unchecked on a click, so those of the chosen form must
// not be empty. busy disables the create button alone.
MyInviteCodeCard::MyInviteCodeCard(std::optional<QString> code, std::function<void()> copyCode,
                                   std::function<void()> copyPitch, std::function<void()> create, bool busy,
                                   QWidget* parent)
    : Themed(parent) {
    setObjectName(QStringLiteral("my-invite-code-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    auto* label = new Label(QStringLiteral("我的邀请码"), TextRole::bodyMedium);
    label->setWeight(600);
    label->setColorRole(platform::ui::ColorRole::mutedForeground);
    column->addWidget(label);
    // An empty string counts as no code, the same as no value at all.
    const bool hasCode = code && !code->isEmpty();
    if (hasCode) {
        auto* text = new Label(*code, TextRole::headlineSmall);
        text->setObjectName(QStringLiteral("invite-code-text"));
        text->setColorRole(platform::ui::ColorRole::primary);
        text->setWeight(700);
        // The system's fixed-width font replaces the label's own, so size and weight are set on it
        // here as well.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(28);
        mono.setWeight(QFont::Bold);
        mono.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        text->setFont(mono);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    } else {
        column->addWidget(mutedLabel(QStringLiteral("生成专属邀请码，分享给同行好友")));
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (hasCode) {
        auto* copy = new platform::ui::Button(QStringLiteral("复制码"));
        copy->setLeadingIcon(QStringLiteral("content_copy"));
        // Each callback is moved into its one connection, so the parameter must not be called
        // after this.
        connect(copy, &QAbstractButton::clicked, this, [copyCode = std::move(copyCode)] { copyCode(); });
        auto* pitch = new platform::ui::Button(QStringLiteral("复制邀请话术"), platform::ui::ButtonVariant::outline);
        pitch->setObjectName(QStringLiteral("invite_copy_pitch_button"));
        pitch->setLeadingIcon(QStringLiteral("share"));
        connect(pitch, &QAbstractButton::clicked, this, [copyPitch = std::move(copyPitch)] { copyPitch(); });
        buttons->addWidget(copy);
        buttons->addWidget(pitch);
    } else {
        auto* make = new platform::ui::Button(QStringLiteral("生成邀请码"));
        make->setObjectName(QStringLiteral("invite_create_button"));
        make->setLeadingIcon(QStringLiteral("add"));
        make->setEnabled(!busy);
        connect(make, &QAbstractButton::clicked, this, [create = std::move(create)] { create(); });
        buttons->addWidget(make);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void MyInviteCodeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, so a repaint after a theme change uses the new colours.
    const auto& colors = theme().colors;
    // Both ends start from the card colour and lean towards the primary: by 0.14 at the top left,
    // fading to 0.04 at the bottom right.
    QLinearGradient tint(rect().topLeft(), rect().bottomRight());
    tint.setColorAt(0, platform::ui::lerpColor(colors.card, colors.primary, 0.14));
    tint.setColorAt(1, platform::ui::lerpColor(colors.card, colors.primary, 0.04));
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(tint);
    // A 1-pixel pen is centred on its path. Inset by half a pixel, the path of a card 300 wide
    // runs from 0.5 to 299.5, so the border fills the outermost pixels and is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// Starts as a row; the first resize event then sets the direction that fits the width.
InviteRulesCard::InviteRulesCard(QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("invite-rules-card"));
    cards_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(8);
    cards_->addWidget(benefitCard(QStringLiteral("savings"), QStringLiteral("你得 30% 充值返利"),
                                  QStringLiteral("好友每次充值，你得 30% 额度返利")),
                      1);
}

// Asks the layout itself, so there is no separate flag to keep in step.
bool InviteRulesCard::isRow() const { return cards_->direction() == QBoxLayout::LeftToRight; }

// Only the direction changes; the cards stay in the layout, so nothing is rebuilt while a window
// is being dragged.
void InviteRulesCard::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    cards_->setDirection(event->size().width() >= kRowFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

InviteStatsCard::InviteStatsCard(const models::InviteStatsResult& stats, QWidget* parent) : Themed(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new platform::ui::Card;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Captures row by reference, so it must not outlive the constructor. The equal stretch gives
    // each figure the same share of the width.
    const auto item = [&](const QString& label, const QString& value) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(mutedLabel(label, TextRole::small));
        auto* text = new Label(value, TextRole::titleMedium);
        text->setWeight(700);
        column->addWidget(text);
        row->addWidget(box, 1);
    };
    item(QStringLiteral("已返利好友"), QString::number(stats.activeInvitedCount()) + QStringLiteral(" 人"));
    item(QStringLiteral("累计返利"), QString::number(stats.totalRebateEarned()) + QStringLiteral(" 积分"));
    card->setContent(content);
    outer->addWidget(card);
}

// The heading and the card show either way; without records the card holds a single row that
// suggests sharing the code.
InviteRecordList::InviteRecordList(const std::vector<models::Ptr<models::InviteRecordItem>>& records, QWidget* parent)
    : Themed(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new Label(QStringLiteral("邀请动态"), TextRole::bodyLarge);
    heading->setWeight(700);
    column->addWidget(heading);
    auto* card = new platform::ui::Card;
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    if (records.empty()) {
        auto* row = new QHBoxLayout;
        auto* people = new platform::ui::IconView(QStringLiteral("people"), 20);
        row->addWidget(people, 0, Qt::AlignTop);
        row->addWidget(mutedLabel(QStringLiteral("还没有好友通过你的邀请码注册，分享上方邀请码或话术开始拉新吧")), 1);
        rows->addLayout(row);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Dividers stand between records and not before the first: three records give two.
        if (i > 0) rows->addWidget(new platform::ui::Divider);
        const auto& record = records[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* dot = new QWidget;
        dot->setFixedSize(8, 8);
        dot->setObjectName(QStringLiteral("invite-record-dot"));
        // A plain QWidget draws nothing of its own. Auto-fill paints it in the palette's Window
        // colour, which is why the highlight colour is put into that role.
        dot->setAutoFillBackground(true);
        QPalette palette = dot->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        dot->setPalette(palette);
        row->addWidget(dot, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* first = new QHBoxLayout;
        auto* name = new Label(record->inviteeDisplayName(), TextRole::bodyMedium);
        name->setWeight(600);
        first->addWidget(name, 1);
        first->addWidget(mutedLabel(formatInviteDateTime(record->boundAt().toDateTime()), TextRole::small));
        texts->addLayout(first);
        texts->addWidget(mutedLabel(record->rewardSummary(), TextRole::small));
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    card->setContent(content);
    column->addWidget(card);
}

// The codes are read during construction only: the click callbacks copy a code's text or id, so
// the vector need not outlive the call. create may be empty; copy and remove are called unchecked
// on a click, and formatDate and isExpired are called right here for the codes, so these must be
// set.
MoreInviteCodesPanel::MoreInviteCodesPanel(const std::vector<models::Ptr<models::AuthorInviteCode>>& codes, bool busy,
                                           Actions actions, QWidget* parent)
    : Themed(parent) {
    setObjectName(QStringLiteral("more-invite-codes-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new platform::ui::ListTile(QStringLiteral("更多邀请码"),
                                              QStringLiteral("共 %1 个 · 生成/删除/查看过期").arg(codes.size()));
    header->setObjectName(QStringLiteral("more-invite-codes-header"));
    auto* arrow = new platform::ui::TurningChevron(24);
    // Kept so that apply() can turn it together with the panel's height.
    arrow_ = arrow;
    header->setTrailing(arrow);
    header->setClickable(true);
    connect(header, &platform::ui::ListTile::clicked, this, &MoreInviteCodesPanel::toggle);
    column->addWidget(header);

    // The clip is the part whose height the animation changes; the body inside it supplies the
    // full height to measure against.
    clip_ = new QWidget;
    clip_->setObjectName(QStringLiteral("more-invite-codes-clip"));
    auto* clipColumn = new QVBoxLayout(clip_);
    clipColumn->setContentsMargins(0, 0, 0, 0);
    clipColumn->setAlignment(Qt::AlignTop);
    body_ = new QWidget;
    clipColumn->addWidget(body_);
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(8);
    auto* make = new platform::ui::Button(QStringLiteral("生成新码"));
    make->setObjectName(QStringLiteral("invite_create_more_button"));
    make->setLeadingIcon(QStringLiteral("add"));
    make->setIconPixelSize(14);
    make->setEnabled(!busy);
    connect(make, &QAbstractButton::clicked, this, [create = actions.create] {
        if (create) create();
    });
    body->addWidget(make, 0, Qt::AlignRight);
    auto* group = new platform::ui::TileGroup;
    for (const auto& code : codes) {
        QStringList lines{QStringLiteral("创建：") + actions.formatDate(code->createdAt().toDateTime()),
                          QStringLiteral("使用次数：") + QString::number(code->usedCount())};
        // A code without an expiry date gets two lines instead of three.
        if (code->expiredAt()) lines << QStringLiteral("过期：") + actions.formatDate(code->expiredAt()->toDateTime());
        auto* tile = new platform::ui::ListTile(code->code(), lines.join(u'\n'));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        tile->titleLabel()->setFont(mono);
        auto* end = new QWidget;
        auto* row = new QHBoxLayout(end);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* copy = platform::ui::Button::iconButton(QStringLiteral("content_copy"));
        copy->setIconPixelSize(16);
        connect(copy, &QAbstractButton::clicked, this, [copyCode = actions.copy, text = code->code()] { copyCode(text); });
        row->addWidget(copy);
        // Decided once per build: a code that expires while the panel stands keeps its label until
        // the next rebuild. It changes the label alone; an expired code can still be copied or
        // removed.
        const bool expired = actions.isExpired(*code);
        auto* status = new Label(expired ? QStringLiteral("已过期") : QStringLiteral("有效"), TextRole::small);
        status->setPixelSize(12);
        if (expired) {
            status->setColorRole(platform::ui::ColorRole::mutedForeground);
        } else {
            status->setColorRole(platform::ui::ColorRole::primary);
            status->setWeight(600);
        }
        row->addWidget(status);
        auto* remove = platform::ui::Button::iconButton(QStringLiteral("delete_outline"));
        remove->setIconPixelSize(16);
        remove->setObjectName(QStringLiteral("invite-code-delete"));
        const auto id = code->id().value_or(0);
        connect(remove, &QAbstractButton::clicked, this, [removeCode = actions.remove, id] { removeCode(id); });
        row->addWidget(remove);
        tile->setTrailing(end);
        group->addCustomTile(tile);
    }
    body->addWidget(group);
    column->addWidget(clip_);
    // Made after the widgets, as its callback runs apply(), which needs arrow_, clip_ and body_.
    animation_ = std::make_unique<platform::ui::Animation>([this](double share) { apply(share); });
    // Puts the panel into its closed state at once, without a movement.
    apply(0);
}

MoreInviteCodesPanel::~MoreInviteCodesPanel() = default;

// expanded_ records the goal and flips at once, so a click in mid-movement turns the panel back;
// share_ holds how far it has come.
void MoreInviteCodesPanel::toggle() {
    expanded_ = !expanded_;
    animation_->animateTo(expanded_ ? 1.0 : 0.0, kPanelDuration, platform::ui::Curve::easeInOut);
}

// Used for a panel that replaces an open one. The flag is set along with the jump, so the next
// toggle() closes the panel.
void MoreInviteCodesPanel::showExpanded() {
    expanded_ = true;
    animation_->jumpTo(1.0);
}

// Turns the share, from 0 for closed to 1 for open, into everything that is seen. The animation
// and resizeEvent() both come through here, so arrow, height and visibility stay in step.
void MoreInviteCodesPanel::apply(double share) {
    share_ = share;
    // The constructor stores a TurningChevron in arrow_, which is what makes this cast valid.
    static_cast<platform::ui::TurningChevron*>(arrow_)->setTurn(share);
    // Open, nothing is clipped; on the way, the visible part of the body.
    const int full = body_->sizeHint().height();
    // On the way, equal maximum and minimum fix the height: a body of 301 at share 0.5 gives
    // int(150.5 + 0.5) = 151. Once open, the maximum is lifted and the full height becomes the
    // minimum, so the body can still grow.
    clip_->setMaximumHeight(share >= 1.0 ? QWIDGETSIZE_MAX : int(full * share + 0.5));
    clip_->setMinimumHeight(share >= 1.0 ? full : int(full * share + 0.5));
    // With a height of 0 alone, the buttons could still be reached by the Tab key; hiding the body
    // takes them out of the focus order.
    body_->setVisible(share > 0);
}

// Measures the body again at the present share, so the clip's limits follow a height hint that has
// changed since.
void MoreInviteCodesPanel::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    apply(share_);
}

// retry may be empty: the button is then shown but disabled, which the page uses while a new
// attempt is running.
LoadErrorPlaceholder::LoadErrorPlaceholder(const QString& key, const QString& message, std::function<void()> retry,
                                           QWidget* parent)
    : Themed(parent) {
    setObjectName(key);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new platform::ui::Card;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new platform::ui::IconView(platform::ui::icons::warning, 18));
    row->addWidget(mutedLabel(message), 1);
    auto* again = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::outline);
    // Must come before the next line, which moves retry away and leaves nothing dependable to
    // test.
    again->setEnabled(static_cast<bool>(retry));
    if (retry) connect(again, &QAbstractButton::clicked, this, [retry = std::move(retry)] { retry(); });
    row->addWidget(again);
    card->setContent(content);
    outer->addWidget(card);
}

InviteCodeHeroSkeleton::InviteCodeHeroSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("invite-code-hero-skeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonBar(std::nullopt, 120, 12));
    column->addSpacing(12);
    // AlignLeft keeps this bar and the one below from being given the full width of the column.
    column->addWidget(new SkeletonBar(200, 14, 4), 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(new SkeletonBar(140, 12, 4), 0, Qt::AlignLeft);
}

InviteStatsSkeleton::InviteStatsSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("invite-code-stats-skeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonBar(100, 14, 4), 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The equal stretch lets the three bars share the row evenly.
    for (int i = 0; i < 3; ++i) row->addWidget(new SkeletonBar(std::nullopt, 60, 8), 1);
    column->addLayout(row);
}

}  // namespace community
