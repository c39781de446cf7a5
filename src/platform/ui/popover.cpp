/*
 * Shows a floating panel beside an anchor widget and builds menus with submenus out of such
 * panels. The controller holds the open state; its signal makes the popover place, raise and fade
 * in the panel, or fade it out, and the end of the fade out hides it. An event filter on the
 * anchor keeps the panel in step with it, and one on the application, installed only while open,
 * closes it on a press outside. Menus link to their submenus as companions and to their owner, so
 * that a choice in a submenu closes the whole chain.
 */
#include "platform/ui/popover.h"

#include "platform/ui/button.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/surface.h"
#include "platform/ui/themed.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {
namespace {

// The panel lies in an overlay layer that may belong to another theme than
// its anchor, so it carries the anchor's palette itself.
class PopoverPanel : public Themed<QWidget> {
public:
    using Themed<QWidget>::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = this->theme();
        QPainter painter(this);
        paintSurface(painter, QRectF(rect()), theme.colors.popover, theme.colors.border, theme.metrics.borderWidth,
                     theme.metrics.radius);
    }
};

}  // namespace

// The state changes before the signal goes out, so a slot that calls back sees the new value.
// Repeated calls emit nothing, which lets menus hide one another without looping.
void PopoverController::setOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    emit openChanged(open);
}

Popover::Popover(QWidget* anchor, QWidget* content)
    : QObject(anchor),
      anchor_(anchor),
      content_(content),
      controller_(new PopoverController(this)),
      presence_(
          [this](double value) {
              if (fade_) fade_->setOpacity(value);
          },
          [this] {
              // The end of a fade in comes here too, so the panel is hidden only if the controller
              // is closed by now.
              if (!controller_->isOpen() && panel_) {
                  panel_->hide();
                  emit hidden();
              }
          }) {
    auto* panel = new PopoverPanel(overlayLayerFor(anchor));
    carryTheme(anchor, panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(content);
    // Shown now, so that sizes are right before the first event loop pass.
    content->show();
    panel->hide();
    panel_ = panel;
    fade_ = new QGraphicsOpacityEffect(panel);
    // Starts transparent, so the first opening fades in from nothing.
    fade_->setOpacity(0);
    panel->setGraphicsEffect(fade_);
    anchor->installEventFilter(this);
    connect(controller_, &PopoverController::openChanged, this, &Popover::apply);
}

Popover::~Popover() {
    qApp->removeEventFilter(this);
    // The panel is a child of the overlay layer, not of this object, so it has to be deleted here.
    // If the layer went first, panel_ is already null and this does nothing.
    delete panel_.data();
}

void Popover::setPlacement(PopoverPlacement placement) {
    placement_ = placement;
    place();
}

void Popover::setGap(int gap) {
    gap_ = gap;
    place();
}

void Popover::setWidthRange(int minimum, int maximum) {
    minWidth_ = minimum;
    maxWidth_ = maximum;
    place();
}

bool Popover::isShown() const { return panel_ && panel_->isVisible(); }

void Popover::addCompanion(Popover* companion) { companions_.emplace_back(companion); }

void Popover::apply(bool open) {
    if (!panel_ || !anchor_) return;
    if (open) {
        QWidget* layer = overlayLayerFor(anchor_);
        // The anchor may have moved to another host since the last opening. This must come before
        // place(), which works in the parent's coordinates, and before show(), as setParent hides
        // the widget.
        if (panel_->parentWidget() != layer) panel_->setParent(layer);
        carryTheme(anchor_, panel_);
        place();
        panel_->raise();
        panel_->show();
        // Application-wide, because an outside press goes to some other widget.
        qApp->installEventFilter(this);
        presence_.animateTo(1, milliseconds(150), Curve::easeOut);
    } else {
        qApp->removeEventFilter(this);
        // Only starts the fade; the panel stays visible until the animation's end callback hides
        // it.
        presence_.animateTo(0, milliseconds(150), Curve::easeOut);
    }
}

// Computes the panel's size from the content, then its position in the layer's coordinates: the
// wanted side first, the opposite one if the panel would run out of the layer. The layer must be
// an ancestor of the anchor for mapTo to work.
void Popover::place() {
    if (!panel_ || !anchor_) return;
    QWidget* layer = panel_->parentWidget();
    // Measured from the content itself: the panel's layout may not have
    // heard yet of what was added to the content.
    const QMargins margins = panel_->layout()->contentsMargins();
    const QSize hint = content_->sizeHint().grownBy(margins);
    // The inner max keeps the bounds in order, as std::clamp requires, even when the maximum is
    // below the minimum. With a menu's range of 160 to 320, a hint of 100 gives 160 and one of 500
    // gives 320.
    const int width = std::clamp(hint.width(), minWidth_, std::max(minWidth_, maxWidth_));
    const int inner = width - margins.left() - margins.right();
    // A content's own height limit holds over its height for the width: a
    // scroll area taking its widget's height for the width would otherwise
    // leave bands around its capped viewport.
    const int contentHeight = std::clamp(content_->hasHeightForWidth() ? content_->heightForWidth(inner)
                                                                       : hint.height() - margins.top() - margins.bottom(),
                                         content_->minimumHeight(), content_->maximumHeight());
    const int height = contentHeight + margins.top() + margins.bottom();
    const QRect anchor(anchor_->mapTo(layer, QPoint(0, 0)), anchor_->size());
    if (placement_ == PopoverPlacement::rightStart) {
        // QRect::right() is the last pixel inside, hence the + 1. For an anchor from 500 to 659,
        // no gap, a panel 200 wide and a layer of 800, x is 660; 860 would overrun, so the panel
        // flips to 300, left of the anchor.
        int x = anchor.right() + 1 + gap_;
        if (x + width > layer->width() && anchor.left() - gap_ - width >= 0) x = anchor.left() - gap_ - width;
        const int y = std::clamp(anchor.top(), 0, std::max(0, layer->height() - height));
        panel_->setGeometry(std::clamp(x, 0, std::max(0, layer->width() - width)), y, width, height);
        // Gives the content its new geometry now instead of on a later event loop pass.
        panel_->layout()->activate();
        return;
    }
    const bool center = placement_ == PopoverPlacement::belowCenter;
    const bool below = center || placement_ == PopoverPlacement::belowStart || placement_ == PopoverPlacement::belowEnd;
    const bool start = placement_ == PopoverPlacement::belowStart || placement_ == PopoverPlacement::aboveStart;
    // The + 1 makes up for the integer centre: an anchor at 100, 80 wide, has center() 139 but its
    // middle at 140, so a panel 200 wide starts at 40.
    int x = center ? anchor.center().x() + 1 - width / 2 : start ? anchor.left() : anchor.right() + 1 - width;
    int y = below ? anchor.bottom() + 1 + gap_ : anchor.top() - gap_ - height;
    // Flips up only if there is room above. In a layer 600 high, an anchor from 520 to 559 with
    // gap 4 puts a panel of height 200 at 564, past the end, so it goes to 316.
    if (below && y + height > layer->height() && anchor.top() - gap_ - height >= 0) y = anchor.top() - gap_ - height;
    if (!below && y < 0) y = anchor.bottom() + 1 + gap_;
    x = std::clamp(x, 0, std::max(0, layer->width() - width));
    panel_->setGeometry(x, y, width, height);
    panel_->layout()->activate();
}

// Serves both the anchor's filter and the application's. It returns false on every path, so events
// go on to their targets: a press that closes the popover still acts on what it hit.
bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) place();
    // The panel lives in another parent and would otherwise stay on screen without its anchor.
    if (watched == anchor_ && event->type() == QEvent::Hide) controller_->hide();
    if (watched == anchor_ && event->type() == QEvent::PaletteChange && panel_) carryTheme(anchor_, panel_);
    if (event->type() != QEvent::MouseButtonPress || !closeOnOutsidePress_ || !controller_->isOpen()) return false;
    // The application's filter also sees presses sent to objects that are not widgets, such as the
    // native window; those are passed over.
    if (!qobject_cast<QWidget*>(watched) || !panel_) return false;
    // The press reaches the filter once for each widget it passes on its
    // way up; the answer is the same each time.
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const auto contains = [&global](const QWidget* widget) {
        return widget && widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global);
    };
    // The anchor counts as inside, so that a click on it can toggle the popover; closing at the
    // press would make the click open it again.
    bool inside = contains(panel_) || contains(anchor_);
    for (const auto& companion : companions_)
        if (companion && contains(companion->panel_)) inside = true;
    if (!inside) controller_->hide();
    return false;
}

PopoverMenu::PopoverMenu(QWidget* anchor, std::vector<PopoverMenuItem> items)
    : PopoverMenu(anchor, std::move(items), nullptr) {}

// Returns null if the index is out of range or the entry already has a submenu. The new menu is a
// child of its entry and is deleted with it.
PopoverMenu* PopoverMenu::setSubmenu(int index, std::vector<PopoverMenuItem> items) {
    if (index < 0 || index >= entries_.size() || submenus_.count(index)) return nullptr;
    auto* entry = static_cast<Button*>(entries_[index]);
    // Must be read before the items are moved into the submenu below.
    const bool anyEnabled =
        std::any_of(items.begin(), items.end(), [](const PopoverMenuItem& item) { return bool(item.action); });
    // The entry no longer runs its own action.
    entry->disconnect(this);
    entry->setTrailingIcon(QStringLiteral("chevron_right"));
    entry->setEnabled(anyEnabled);
    auto* submenu = new PopoverMenu(entry, std::move(items), this);
    submenu->popover()->setPlacement(PopoverPlacement::rightStart);
    submenu->popover()->setGap(0);
    // Presses inside either menu stay inside; the submenu goes with its menu.
    popover_->addCompanion(submenu->popover());
    submenu->popover()->addCompanion(popover_);
    // With the submenu as context, the connection ends when the submenu is destroyed. Closing
    // passes down level by level, as each submenu's own signal closes those below it.
    connect(popover_->controller(), &PopoverController::openChanged, submenu, [submenu](bool open) {
        if (!open) submenu->controller()->hide();
    });
    connect(entry, &QAbstractButton::clicked, submenu, [submenu] { submenu->controller()->show(); });
    submenus_[index] = submenu;
    return submenu;
}

PopoverMenu* PopoverMenu::submenuAt(int index) const {
    const auto it = submenus_.find(index);
    return it == submenus_.end() ? nullptr : it->second;
}

// Walks up to the outermost menu, hiding each level's submenus on the way; a menu with an owner is
// hidden by that owner's loop. The outermost one has no owner and hides itself, which ends the
// walk.
void PopoverMenu::closeAll() {
    for (const auto& [index, submenu] : submenus_) submenu->controller()->hide();
    if (owner_) {
        owner_->closeAll();
    } else {
        popover_->controller()->hide();
    }
}

PopoverMenu::PopoverMenu(QWidget* anchor, std::vector<PopoverMenuItem> items, PopoverMenu* owner)
    : QObject(anchor), owner_(owner) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The popover is a child of the anchor, not of this menu, and takes the list into its panel.
    popover_ = new Popover(anchor, list);
    popover_->setWidthRange(160, 320);
    connect(popover_, &Popover::hidden, this, &PopoverMenu::hidden);
    for (auto& item : items) {
        auto* entry = new Button(item.label, ButtonVariant::ghost, list);
        entry->setContentAlignment(Qt::AlignLeft);
        entry->setLeadingIcon(item.icon);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(entry);
        entry->show();
        entries_.push_back(entry);
        // Has to read the action before the connection below moves it out of the item.
        entry->setEnabled(static_cast<bool>(item.action));
        connect(entry, &QAbstractButton::clicked, this, [this, action = std::move(item.action)] {
            // Closing comes first, so the controllers already report closed when the action runs;
            // the fade goes on meanwhile.
            closeAll();
            if (action) action();
        });
    }
}

}  // namespace platform::ui
