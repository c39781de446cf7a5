/*
 * Supplies small widgets for the library's lists and dialogs: an empty state, a selectable merge
 * source, a layout option, a text link and a demo card. Each draws the inputs it gets in its
 * constructor and reports presses through a callback. None has a way to update its inputs later,
 * so the owner shows a new state by building a new widget.
 */
#include "spectrum_editor/views/library/list_state_views.h"

#include "app/shared_views/help_topic_body.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace spectrum_editor::views::library {

namespace ui = platform::ui;

PublishedSpectrumsEmptyState::PublishedSpectrumsEmptyState(QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("published-spectrums-empty"));
    auto* column = new QVBoxLayout(this);
    // Centres the group in whatever space the list leaves; the gaps are explicit spacers because
    // the column's own spacing is zero.
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);
    auto* icon = new ui::IconView(QStringLiteral("inbox"), 64);
    icon->setColor(ui::colorOf(theme(), ui::ColorRole::mutedForeground));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(new ui::Label(QStringLiteral("暂无已发布题谱"), ui::TextRole::bodyLarge), 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(new ui::Label(QStringLiteral("未发布题谱发布后会出现在这里"), ui::TextRole::bodyMedium,
                                    ui::ColorRole::mutedForeground),
                      0, Qt::AlignHCenter);
}

MergeSpectrumSourceTile::MergeSpectrumSourceTile(Inputs inputs, QWidget* parent) : Themed<QWidget>(parent) {
    // The entry's id wins over the carried one, and 0 stands for neither. With no entry id and a
    // carried id of 7, the tile shows and reports 7.
    id_ = inputs.entrySpectrumId.value_or(inputs.carriedSpectrumId.value_or(0));
    // A missing title and an empty one both get the placeholder, so the tile always has a text.
    const QString title =
        inputs.carriedTitle && !inputs.carriedTitle->isEmpty() ? *inputs.carriedTitle : QStringLiteral("未命名题谱");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tile_ = new ui::ListTile(title, QStringLiteral("ID: ") + QString::number(id_));
    tile_->setClickable(true);
    checkbox_ = new ui::Checkbox;
    checkbox_->setCheckable(true);
    checkbox_->setChecked(inputs.selected);
    tile_->setLeading(checkbox_);
    layout->addWidget(tile_);
    // Taken out as values because `inputs` ends with the constructor, while the click handlers
    // live as long as the tile.
    const auto toggle = inputs.onToggle;
    const bool selected = inputs.selected;
    const std::int64_t id = id_;
    // A click on the row asks for the opposite of the selection the tile was built with. The owner
    // has to rebuild the tile after a change, or the next row click repeats the same request.
    connect(tile_, &ui::ListTile::clicked, this, [toggle, id, selected] {
        if (toggle) toggle(id, !selected);
    });
    // The checkbox has already flipped itself when it is clicked, so its new state is passed on as
    // it is, not negated.
    connect(checkbox_, &QAbstractButton::clicked, this, [toggle, id](bool checked) {
        if (toggle) toggle(id, checked);
    });
}

// The selected option differs from the others only by its filled variant; pressing it runs the
// action like any other.
MergeLayoutOptionButton::MergeLayoutOptionButton(const QString& label, bool selected, std::function<void()> action,
                                                 QWidget* parent)
    : Button(label, selected ? ui::ButtonVariant::primary : ui::ButtonVariant::outline, parent) {
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// Draws a link-like button from a label and an arrow. The disabled state is a flag of its own, not
// Qt's enabled state, so the widget can still take focus and show its hand cursor while presses do
// nothing.
CreateFromDemoButton::CreateFromDemoButton(bool disabled, std::function<void()> action, QWidget* parent)
    : Themed<QWidget>(parent), disabled_(disabled), action_(std::move(action)) {
    setObjectName(QStringLiteral("create-from-demo"));
    setAccessibleName(QStringLiteral("从示范题谱创建草稿"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // As wide as its text and arrow; the dialog aligns it to the right.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto* text = new ui::Label(QStringLiteral("从示范题谱创建草稿"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    // Starts from the label's own font, so only the underline differs from the small body text.
    QFont font = text->font();
    font.setUnderline(true);
    text->setFont(font);
    row->addWidget(text);
    auto* arrow = new ui::IconView(QStringLiteral("arrow_forward"), 14);
    arrow->setColor(ui::colorOf(theme(), ui::ColorRole::mutedForeground));
    row->addWidget(arrow);
}

void CreateFromDemoButton::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release and only inside the widget, so a press can be cancelled by dragging off
    // before letting go.
    if (!disabled_ && action_ && rect().contains(event->position().toPoint())) action_();
}

void CreateFromDemoButton::keyPressEvent(QKeyEvent* event) {
    // Covers both the main Enter key and the one on the number pad. While disabled or without an
    // action, the key falls through to the base class like any other.
    if (!disabled_ && action_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        action_();
        // Returning here keeps the event accepted, so a surrounding dialog does not also react to
        // the same Enter.
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

DemoSpectrumFixtureCard::DemoSpectrumFixtureCard(Inputs inputs, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("demo-spectrum-card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ui::Card;
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    auto* title = new ui::Label(inputs.title);
    title->setWeight(600);
    title->setMaxLines(2);
    title->setWordWrap(true);
    // The title takes all the spare width, which pushes the badge to the right edge; the badge is
    // aligned to the top so that it stays beside the first line of a two-line title.
    head->addWidget(title, 1);
    if (inputs.recommended) {
        head->addSpacing(8);
        auto* badge = new ui::Badge(QStringLiteral("推荐"), ui::BadgeVariant::secondary);
        badge->setObjectName(QStringLiteral("demo-recommended"));
        head->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    column->addSpacing(8);
    auto* tags = new app::shared_views::WrapRow(6);
    for (const auto& tag : inputs.tags) tags->addWidget(new ui::Badge(tag, ui::BadgeVariant::secondary));
    column->addWidget(tags);
    column->addSpacing(8);
    auto* description = new ui::Label(inputs.description, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    description->setWordWrap(true);
    description->setMaxLines(4);
    column->addWidget(description);
    column->addSpacing(12);
    // While loading, the label is empty to make room for the spinner placed inside the button
    // below.
    button_ = new ui::Button(inputs.loading ? QString() : QStringLiteral("以此创建草稿"),
                             inputs.primary ? ui::ButtonVariant::primary : ui::ButtonVariant::outline);
    button_->setObjectName(QStringLiteral("demo-create"));
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (inputs.loading) {
        auto* spinner = new ui::ProgressSpinner(ui::SpinnerSize::small, button_);
        spinner->setFixedSize(14, 14);
        // A button has no layout of its own for child widgets, so one is added to keep the spinner
        // in the middle at any width.
        auto* centre = new QHBoxLayout(button_);
        centre->addWidget(spinner, 0, Qt::AlignCenter);
    }
    // No action while loading or disabled.
    button_->setEnabled(!inputs.loading && !inputs.disabled);
    // The handler needs its own copy, since `inputs` is gone once the constructor returns. An
    // empty action leaves the button enabled but without effect.
    const auto action = inputs.action;
    connect(button_, &QAbstractButton::clicked, this, [action] {
        if (action) action();
    });
    column->addWidget(button_);
    card->setContent(content);
}

}  // namespace spectrum_editor::views::library
