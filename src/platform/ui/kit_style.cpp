/*
 * Wraps Qt's Fusion style to give scroll bars, focus rings and calendars the theme's look and to
 * keep secondary windows in the theme of their parent widget. polish() prepares widgets and
 * installs the style as an event filter; eventFilter() then repaints scroll bars as the pointer
 * enters or leaves an area, and passes palette changes on to calendars and marked windows. Scroll
 * bar hit testing and painting share the geometry from scrollBarPart(), so they agree on where the
 * handle is. Requests not handled here go to the base style.
 */
#include "platform/ui/kit_style.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme_scope.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kScrollBarExtent = 10;
constexpr int kScrollBarSliderMin = 32;
// Marks a window whose palette the style carries from its parent.
constexpr char kCarriedWindow[] = "kitStyleCarriesTheme";

// Finds the scroll area a bar belongs to, or null for a free-standing bar or a null pointer.
[[nodiscard]] const QAbstractScrollArea* scrollAreaOf(const QWidget* bar) {
    // A scroll bar lies in its area's scroll bar container.
    for (const QWidget* w = bar ? bar->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) return area;
        // Checked after the cast, so a scroll area that is itself a window is still found, but the
        // walk never crosses from a popup into the window that owns it.
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Splits the groove into page-up, handle and page-down parts, in left-to-right coordinates. With a
// groove of 200, a range of 0 to 300 and a page step of 100, the handle is 100 * 200 / 400 = 50
// long. At position 150 it starts at 75, halfway along the 150 it can travel, and 75 remain after
// it.
[[nodiscard]] QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part) {
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect groove = bar.rect;
    const int length = horizontal ? groove.width() : groove.height();
    // Taken in 64 bits, since the distance between two int limits and the product below can exceed
    // an int. A range of zero leaves the handle filling the groove.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int handle = length;
    if (range > 0) {
        handle = static_cast<int>(qint64(bar.pageStep) * length / (range + std::max(1, bar.pageStep)));
        // In a groove shorter than the minimum, say 20, the lower bound drops to 20 as well;
        // std::clamp requires it not to exceed the upper one.
        handle = std::clamp(handle, std::min(kScrollBarSliderMin, length), length);
    }
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(groove.left() + from, groove.top(), size, groove.height())
                          : QRect(groove.left(), groove.top() + from, groove.width(), size);
    };
    switch (part) {
    case QStyle::SC_ScrollBarGroove: return groove;
    case QStyle::SC_ScrollBarSlider: return span(start, handle);
    case QStyle::SC_ScrollBarSubPage: return span(0, start);
    case QStyle::SC_ScrollBarAddPage: return span(start + handle, length - start - handle);
    default: return {};  // no arrow buttons
    }
}

void carryApplicationTheme(QWidget* window) {
    const Theme& theme = applicationTheme();
    window->setFont(theme.font(theme.text.bodyMedium));
    window->setPalette(paletteFor(theme));
}

}  // namespace

KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QPalette KitStyle::standardPalette() const { return paletteFor(applicationTheme()); }

void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) bar->setAttribute(Qt::WA_Hover);
    // The filter reports the pointer entering and leaving the area, on which the handles'
    // visibility depends.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->installEventFilter(this);
    if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) {
        calendar->installEventFilter(this);
        restyleCalendar(calendar);
    }
    // Qt hands no palette to windows: popups, menus and message boxes take
    // that of the widget they belong to.
    if (widget->isWindow() && !widget->property(kCarriedWindow).toBool()) {
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet) {
            widget->setProperty(kCarriedWindow, true);
            if (QWidget* owner = widget->parentWidget()) {
                carryTheme(owner, widget);
                // Watching the owner lets a later palette change on it reach this window.
                owner->installEventFilter(this);
            } else {
                carryApplicationTheme(widget);
            }
        }
    }
}

void KitStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QAbstractScrollArea*>(widget) || qobject_cast<QCalendarWidget*>(widget)) {
        widget->removeEventFilter(this);
    }
    QProxyStyle::unpolish(widget);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return QProxyStyle::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // The handles show while the pointer is over the area.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            // Painting reads the area's underMouse(), so both bars need a repaint when that
            // changes, even though the pointer may not have touched them.
            area->verticalScrollBar()->update();
            area->horizontalScrollBar()->update();
        }
        break;
    case QEvent::PaletteChange:
        // Restyling sets palettes on the calendar's inner widgets, not on the calendar itself, so
        // it does not set off this branch for the same calendar again.
        if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) restyleCalendar(calendar);
        // Direct children suffice, because polish() installs the filter on a window's immediate
        // parent widget.
        for (QObject* child : widget->children()) {
            auto* window = qobject_cast<QWidget*>(child);
            if (window && window->isWindow() && window->property(kCarriedWindow).toBool()) carryTheme(widget, window);
        }
        break;
    default: break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent: return kScrollBarExtent;
    case PM_ScrollBarSliderMin: return kScrollBarSliderMin;
    case PM_ScrollView_ScrollBarSpacing: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ScrollBar_ContextMenu: return 0;
    // A left click in the groove moves the handle to that point instead of scrolling by a page.
    case SH_ScrollBar_LeftClickAbsolutePosition: return 1;
    case SH_ScrollView_FrameOnlyAroundContents: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                               const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // Mirrors the parts for right-to-left layouts. A vertical bar's parts span its full
            // width, so mirroring leaves them unchanged.
            return visualRect(bar->direction, bar->rect, scrollBarPart(*bar, part));
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (control != CC_ScrollBar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // With nothing to scroll the bar stays blank, though it keeps its space.
    if (!bar || bar->maximum <= bar->minimum) return;
    // No groove: the area's own background shows. The handle shows while
    // the pointer is over the bar or its area, and while it is dragged.
    const bool overBar = option->state & State_MouseOver;
    // Tested apart from hovering, because the pointer can stray off the bar during a drag and the
    // handle must stay visible.
    const bool dragging = (bar->activeSubControls & SC_ScrollBarSlider) && (option->state & State_Sunken);
    const QAbstractScrollArea* area = scrollAreaOf(widget);
    const bool overArea = area && area->underMouse();
    if (!overBar && !dragging && !overArea) return;
    const Theme& theme = *themeForPalette(option->palette);
    const bool strong = overBar || dragging;
    // The handle is 10 - 4 = 6 thick when hovered or dragged, and 4 when the pointer is merely
    // over the area.
    const int thickness = strong ? kScrollBarExtent - 4 : 4;
    QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    // Inset along the bar and kept to the far edge across it.
    if (bar->orientation == Qt::Horizontal) {
        // bottom() is the last row inside the rectangle. For rows 0 to 9 and a thickness of 4, the
        // top is 9 - 1 - 4 = 4, so rows 4 to 7 are filled and two stay free at the edge. A
        // thickness of 6 fills rows 2 to 7, so the handle grows inwards. Along the bar, a handle
        // of 50 is drawn 46 long.
        handle = QRect(handle.left() + 2, handle.bottom() - 1 - thickness, handle.width() - 4, thickness);
    } else {
        handle = QRect(handle.right() - 1 - thickness, handle.top() + 2, thickness, handle.height() - 4);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(theme.colors.mutedForeground, strong ? 0.75 : 0.45));
    painter->drawRoundedRect(QRectF(handle), thickness / 2.0, thickness / 2.0);
    painter->restore();
}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // A calendar asks for its month arrows here whenever its style changes.
    if (qobject_cast<const QCalendarWidget*>(widget) && (icon == SP_ArrowLeft || icon == SP_ArrowRight)) {
        return makeIcon(icon == SP_ArrowLeft ? icons::chevronLeft : icons::chevronRight, themeOf(widget).colors.foreground,
                        20);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        const Theme& theme = *themeForPalette(option->palette);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme.colors.ring, 1));
        painter->setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path, so the half-pixel inset puts the stroke on
        // whole pixels inside the rectangle: a width of 10 is traced from 0.5 to 9.5.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void installKitStyle() {
    // Makes repeated calls harmless; setting a style again would polish the application's widgets
    // anew. QApplication takes ownership of the style it is given.
    if (qobject_cast<KitStyle*>(QApplication::style())) return;
    QApplication::setStyle(new KitStyle);
}

// Applies the theme to a calendar's formats and inner widgets. It runs at polish and again on each
// palette change of the calendar, so every step overwrites earlier values rather than adding to
// them. The inner widgets are looked up by Qt's internal object names, and a part that is not
// found is skipped.
void restyleCalendar(QCalendarWidget* calendar) {
    const Theme& theme = themeOf(calendar);
    // Weekends in the text colour like every other day, not red.
    calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat header;
    header.setForeground(theme.colors.mutedForeground);
    header.setFont(theme.font(theme.text.small));
    calendar->setHeaderTextFormat(header);
    // The month bar and the days lie on the card or dialog around them
    // instead of Qt's highlight bar and the page's background.
    calendar->setAutoFillBackground(false);
    // The bar's palette is Qt's highlight look, and its buttons draw their
    // text in the highlighted-text colour whenever they paint; the bar
    // hands them the theme's text colour in both roles instead.
    if (auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        bar->setAutoFillBackground(false);
        QPalette palette = bar->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText}) {
                palette.setColor(group, role, theme.colors.foreground);
            }
        }
        bar->setPalette(palette);
        // The year editor sits inside the bar and would inherit its altered roles, where
        // highlighted text equals normal text, so it gets the full theme palette back.
        for (auto* year : bar->findChildren<QAbstractSpinBox*>()) year->setPalette(paletteFor(theme));
    }
    if (auto* view = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"))) {
        QPalette palette = view->palette();
        // Each colour group is set, so the days stay transparent when the window loses focus or
        // the calendar is disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, Qt::transparent);
            palette.setColor(group, QPalette::Window, Qt::transparent);
            palette.setColor(group, QPalette::AlternateBase, Qt::transparent);
        }
        view->setPalette(palette);
    }
    // In a right-to-left layout the previous month lies to the right, so the two chevrons swap.
    const bool mirrored = calendar->layoutDirection() == Qt::RightToLeft;
    const QColor arrows = theme.colors.foreground;
    if (auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(makeIcon(mirrored ? icons::chevronRight : icons::chevronLeft, arrows, 20));
    }
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(makeIcon(mirrored ? icons::chevronLeft : icons::chevronRight, arrows, 20));
    }
}

}  // namespace platform::ui
