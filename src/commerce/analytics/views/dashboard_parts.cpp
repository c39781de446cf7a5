/*
 * Supplies the small widgets and helpers that analytics pages are assembled from: figure tiles, a
 * row that folds into a column, spectrum cards, and factories for headings, frames, notes and
 * error bodies. Tiles take their text at construction and offer only a getter for the value, so a
 * changed figure means a new tile. The widget factories return objects without a parent; the
 * caller has to add them to a layout or a parent, which then owns them. Navigation goes through
 * pushRoute, which looks up the router from the widget that asks.
 */
#include "commerce/analytics/views/dashboard_parts.h"

#include "app/shared_views/small_shared_views.h"
#include "content/format/plain_text.h"
#include "learning/views/spectrum_card.h"
#include "learning/views/spectrum_cover_url.h"
#include "protocol/models/spectrum.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/card.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace commerce::analytics::views {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

StatTile::StatTile(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    auto* name = new Label(label, TextRole::small, ColorRole::mutedForeground);
    value_ = new Label(value, TextRole::titleMedium);
    value_->setWeight(700);
    value_->setObjectName(QStringLiteral("stat-tile-value"));
    // The braced list only deduces a type because both entries are Label pointers. The labels
    // start without a parent; the layout hands them to the tile.
    for (auto* text : {name, value_}) {
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
}

QString StatTile::valueText() const { return value_->text(); }

SummaryTile::SummaryTile(const QString& icon, const QString& label, const QString& value, QWidget* parent)
    : Themed(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // This box draws nothing itself. It reserves 36 by 36 pixels and centres the icon, while
    // paintEvent fills the rounded square behind it.
    iconBox_ = new QWidget;
    iconBox_->setFixedSize(36, 36);
    auto* iconLayout = new QHBoxLayout(iconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(new platform::ui::IconView(icon, 20), 0, Qt::AlignCenter);
    row->addWidget(iconBox_);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new Label(label, TextRole::small, ColorRole::mutedForeground));
    value_ = new Label(value, TextRole::titleMedium);
    value_->setWeight(700);
    value_->setObjectName(QStringLiteral("summary-tile-value"));
    column->addWidget(value_);
    // With the only stretch in the row, the text column takes all width that the fixed icon box
    // leaves.
    row->addLayout(column, 1);
}

QString SummaryTile::valueText() const { return value_->text(); }

// Fill, border and icon square are painted in that order, each over the last. Qt paints child
// widgets after their parent, so the icon and labels end up on top.
void SummaryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    QPainterPath card;
    // A 1 pixel pen is centred on its path, hence the half pixel inset: on a tile 100 wide the
    // path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100, inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, colors.card);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(card);
    QPainterPath box;
    // The box is a direct child of the tile, so its geometry is already in the coordinates this
    // painter uses.
    box.addRoundedRect(QRectF(iconBox_->geometry()), 10, 10);
    painter.fillPath(box, colors.secondary);
}

// The row starts stacked, so isSideBySide() is false until a resize reaches the threshold.
WidthSwitchRow::WidthSwitchRow(int threshold, int spacing, QWidget* parent)
    : QWidget(parent), threshold_(threshold), layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

// The same stretch for every child shares out the space along the current direction: width when
// side by side, height when stacked.
void WidthSwitchRow::addChild(QWidget* child) { layout_->addWidget(child, 1); }

bool WidthSwitchRow::isSideBySide() const { return layout_->direction() == QBoxLayout::LeftToRight; }

void WidthSwitchRow::resizeEvent(QResizeEvent* event) {
    // The threshold itself counts as wide: with 600, a width of 600 gives a row and 599 a column.
    const auto direction = event->size().width() >= threshold_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() != direction) layout_->setDirection(direction);
    QWidget::resizeEvent(event);
}

QWidget* equalStatRow(const std::vector<std::pair<QString, std::int64_t>>& figures) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Numbers are written as plain digits without grouping, so 12345 shows as "12345". An empty
    // list gives an empty box.
    for (const auto& [label, value] : figures) row->addWidget(new StatTile(label, QString::number(value)), 1);
    return box;
}

QWidget* emptyNote(const QString& text) {
    return new app::shared_views::EmptyStateView({.title = text, .compact = true});
}

QWidget* spectrumCardOf(platform::state::Container& container, const protocol::models::Spectrum& spectrum,
                        std::function<void()> onActivated) {
    // The description is stored as delta JSON and has to be flattened to plain text for the card;
    // the name is passed as it is.
    auto* card = new learning::views::SpectrumCard(
        learning::views::SpectrumCardContent{.name = spectrum.spectrumName(),
                                             .description = content::format::deltaJsonToPlainText(spectrum.description()),
                                             .spectrumId = spectrum.id(),
                                             .themeImage = spectrum.themeImage()},
        std::move(onActivated));
    card->setCoverSource(learning::views::spectrumCoverSourceFor(container, spectrum.id(), spectrum.themeImage(), true));
    return card;
}

QVBoxLayout* bareColumn(QWidget* owner, int spacing) {
    // Constructing the layout with an owner installs it there, so the owner must not have a layout
    // yet: Qt keeps the first one and refuses a second.
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

Label* heading(const QString& text) {
    auto* label = new Label(text, TextRole::titleMedium);
    label->setWeight(600);
    return label;
}

QWidget* framed(QWidget* content) {
    auto* card = new platform::ui::Card;
    card->setContent(content);
    return card;
}

void pushRoute(const QWidget* from, const QString& location) {
    // The router is looked up at the moment of the call. When none is found, the push is silently
    // dropped.
    if (auto* router = platform::router::PageHost::routerOf(from)) router->push(location);
}

QWidget* errorBody(std::exception_ptr error, const platform::StackTrace& stack) {
    return new app::shared_views::AsyncErrorView(std::move(error), stack);
}

}  // namespace commerce::analytics::views
