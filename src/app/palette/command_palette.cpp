/*
 * Shows a searchable list of commands in a modal layer and runs the entry picked. CommandPalette
 * owns the entries and, on opening, builds a panel that refers to that same vector; the panel
 * filters it into pointers that the list paints and selects from. Arrow keys and Enter come
 * through the search field and clicks through the list, and both picks end in the panel's chosen
 * signal, which leads to choose. The panel and the list copy no entries, so replacing the vector
 * calls for a new filter pass before the list is used again.
 */
#include "app/palette/command_palette.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/surface.h"
#include "platform/ui/text_field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace app::palette {

namespace {
constexpr int kRowHeight = 40;
constexpr int kVisibleRows = 8;
constexpr int kPanelWidth = 560;
}  // namespace

CommandPaletteList::CommandPaletteList(QWidget* parent) : Themed<QWidget>(parent) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // select.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A new list starts at the top with row 0 selected, so neither index can be left past the end of a
// shorter list. For an empty list selected_ is 0 too: check for emptiness before indexing with it.
void CommandPaletteList::setItems(std::vector<const CommandPaletteItem*> items) {
    items_ = std::move(items);
    selected_ = 0;
    first_ = 0;
    updateGeometry();
    update();
}

// Stops at both ends instead of wrapping, then scrolls just far enough to show the selection. With
// first_ 0 and selected_ 7, one step down gives selected_ 8 and first_ 8 - 8 + 1 = 1.
void CommandPaletteList::moveSelection(int delta) {
    // std::clamp needs an upper bound not below the lower one, and an empty list would give -1.
    if (items_.empty()) return;
    selected_ = std::clamp(selected_ + delta, 0, static_cast<int>(items_.size()) - 1);
    if (selected_ < first_) first_ = selected_;
    if (selected_ >= first_ + kVisibleRows) first_ = selected_ - kVisibleRows + 1;
    update();
}

QSize CommandPaletteList::sizeHint() const {
    // A fixed height, so the panel keeps its place while the list filters.
    return {kPanelWidth, kVisibleRows * kRowHeight};
}

// Gives an index into items_, or -1 below the last entry. With first_ 3, y 85 is row 3 + 85 / 40 =
// 5; with three entries and first_ 0, y 130 gives 3, hence -1.
int CommandPaletteList::rowAt(int y) const {
    const int row = first_ + y / kRowHeight;
    return row >= 0 && row < static_cast<int>(items_.size()) ? row : -1;
}

void CommandPaletteList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& t = theme();
    if (items_.empty()) {
        painter.setFont(t.font(t.text.bodyMedium));
        painter.setPen(t.colors.mutedForeground);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("没有匹配的命令"));
        return;
    }
    for (int row = first_; row < std::min<int>(items_.size(), first_ + kVisibleRows); ++row) {
        const auto& item = *items_[row];
        // Placed relative to first_: row 3 with first_ 1 starts at 2 * 40 + 2 = 82 and is 36 high,
        // which leaves 4 pixels between neighbouring boxes.
        const QRectF box(4, (row - first_) * kRowHeight + 2, width() - 8, kRowHeight - 4);
        const bool selected = row == selected_;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(t.colors.accent);
            painter.drawRoundedRect(box, t.metrics.radius - 2, t.metrics.radius - 2);
        }
        const QColor text = selected ? t.colors.accentForeground : t.colors.foreground;
        qreal x = box.left() + 10;
        if (!item.icon.isEmpty()) {
            platform::ui::paintIcon(painter, QRectF(x, box.center().y() - item.iconSize / 2, item.iconSize, item.iconSize),
                                    item.icon, text, item.iconSize);
            x += item.iconSize + 10;
        }
        // Key names as small caps on the right.
        qreal right = box.right() - 8;
        if (item.shortcut) {
            painter.setFont(t.font(t.text.small));
            const QFontMetricsF metrics(painter.font());
            // Drawn from the last key leftwards, so "Ctrl", "K" still reads in order with K at the
            // edge. Each key moves `right`, which then bounds the label's width.
            for (auto it = item.shortcut->crbegin(); it != item.shortcut->crend(); ++it) {
                const qreal w = std::max<qreal>(20, metrics.horizontalAdvance(*it) + 10);
                const QRectF key(right - w, box.center().y() - 10, w, 20);
                painter.setPen(t.colors.border);
                painter.setBrush(t.colors.muted);
                painter.drawRoundedRect(key, 4, 4);
                painter.setPen(t.colors.mutedForeground);
                painter.drawText(key, Qt::AlignCenter, *it);
                right = key.left() - 4;
            }
        }
        painter.setFont(t.font(t.text.bodyMedium));
        painter.setPen(text);
        const QRectF labelBox(x, box.top(), right - x - 8, box.height());
        painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(painter.font()).elidedText(item.label, Qt::ElideRight, labelBox.width()));
    }
}

void CommandPaletteList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(static_cast<int>(event->position().y()));
    // Hovering moves the same selection as the arrow keys; first_ stays, since a row under the
    // pointer is already in view.
    if (row >= 0 && row != selected_) {
        selected_ = row;
        update();
    }
}

void CommandPaletteList::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(static_cast<int>(event->position().y()));
    if (row >= 0) emit chosen(row);
}

CommandPalettePanel::CommandPalettePanel(const CommandPaletteConfig& config,
                                         const std::vector<CommandPaletteItem>& items, QWidget* parent)
    : Themed<QWidget>(parent), items_(items), search_(new platform::ui::TextField(this)),
      list_(new CommandPaletteList(this)) {
    setObjectName(QStringLiteral("command-palette"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    search_->setPlaceholderText(config.hintText);
    search_->setLeadingIcon(platform::ui::icons::search);
    column->addWidget(search_);
    column->addWidget(list_);
    setFixedWidth(kPanelWidth);
    // Focus stays in the search field, so the arrow keys have to be caught on its line edit.
    search_->lineEdit()->installEventFilter(this);
    connect(search_, &platform::ui::TextField::textChanged, this, &CommandPalettePanel::filter);
    connect(search_, &platform::ui::TextField::returnPressed, this, [this] {
        const auto& shown = list_->items();
        // When nothing matches, selectedIndex is 0 with no element behind it, so Enter does
        // nothing.
        if (!shown.empty()) emit chosen(shown[list_->selectedIndex()]);
    });
    connect(list_, &CommandPaletteList::chosen, this, [this](int index) { emit chosen(list_->items()[index]); });
    // Lists every entry before anything is typed.
    filter({});
}

void CommandPalettePanel::filter(const QString& text) {
    const auto needle = text.trimmed();
    std::vector<const CommandPaletteItem*> shown;
    // By reference, because the list keeps these addresses; a copy would leave it pointing at a
    // dead loop variable.
    for (const auto& item : items_) {
        if (needle.isEmpty() || item.label.contains(needle, Qt::CaseInsensitive) ||
            item.id.contains(needle, Qt::CaseInsensitive) ||
            (item.description && item.description->contains(needle, Qt::CaseInsensitive)))
            shown.push_back(&item);
    }
    // Also puts the selection back on the first match, so Enter after typing picks the top row.
    list_->setItems(std::move(shown));
}

bool CommandPalettePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            list_->moveSelection(key == Qt::Key_Down ? 1 : -1);
            // Consumed here, so the line edit does not handle the key as well.
            return true;
        }
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

void CommandPalettePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& t = theme();
    painter.setPen(QPen(t.colors.border, t.metrics.borderWidth));
    painter.setBrush(t.colors.popover);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), t.metrics.radius + 4, t.metrics.radius + 4);
}

// The parameter is moved from first, so the shortcut reads its keys from config_, which is
// declared, and so initialised, before openShortcut_.
CommandPalette::CommandPalette(CommandPaletteConfig config, QWidget* parent)
    : SingleChildWidget(parent), config_(std::move(config)), openShortcut_(new QShortcut(config_.openKeys, this)) {
    // The keys work only while the focus is on this widget or one of its descendants.
    openShortcut_->setContext(Qt::WidgetWithChildrenShortcut);
    connect(openShortcut_, &QShortcut::activated, this, [this] { setOpen(true); });
}

CommandPalette::~CommandPalette() {
    // The open panel refers to our entries: it goes first.
    if (route_) delete route_.data();
}

void CommandPalette::setItems(std::vector<CommandPaletteItem> items) {
    items_ = std::move(items);
    // Reruns the current search, which replaces the list's pointers into the old entries and
    // selects the first match again.
    if (auto* shown = panel()) shown->filter(shown->searchField()->text());
}

// A route that is still closing counts as closed, so panel() gives nullptr during that time.
bool CommandPalette::isOpen() const { return route_ && !route_->isClosing(); }

CommandPalettePanel* CommandPalette::panel() const {
    return isOpen() ? qobject_cast<CommandPalettePanel*>(route_->content()) : nullptr;
}

void CommandPalette::setOpen(bool open) {
    if (open == isOpen()) return;
    if (!open) {
        route_->close();
        emit openChanged(false);
        return;
    }
    auto* host = platform::ui::OverlayHost::of(this);
    // With no overlay host the palette stays closed and openChanged is not emitted.
    if (!host) return;
    auto* content = new CommandPalettePanel(config_, items_);
    connect(content, &CommandPalettePanel::chosen, this, &CommandPalette::choose);
    platform::ui::ModalOptions options;
    options.transition = std::chrono::milliseconds(config_.transitionMs);
    options.curve = platform::ui::Curve::linear;
    options.barrierColor = QColor(0, 0, 0, 80);
    route_ = new platform::ui::ModalRoute(host, content, options);
    connect(route_, &platform::ui::ModalRoute::closed, this, [this] { emit openChanged(false); });
    content->searchField()->lineEdit()->setFocus();
    emit openChanged(true);
}

void CommandPalette::choose(const CommandPaletteItem* item) {
    // Copied before the panel closes: the entry may be replaced meanwhile.
    const auto run = item->onSelect;
    setOpen(false);
    // Calling an empty std::function would throw std::bad_function_call.
    if (run) run();
}

CommandPalette* CommandPalette::of(const QWidget* widget) { return platform::ui::nearestAncestor<CommandPalette>(widget); }

bool openCommandPaletteAround(const QWidget* view) {
    auto* palette = CommandPalette::of(view);
    if (!palette) return false;
    palette->setOpen(true);
    // Asks again because setOpen may have found no overlay host; a palette that was already open
    // gives true.
    return palette->isOpen();
}

}  // namespace app::palette
