#include "platform/ui/toaster.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/surface.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::ui {
namespace {
constexpr int kMaxToasts = 3;
constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kWidth = 356;
}  // namespace

Toaster::Toaster(QWidget* parent) : Themed<QWidget>(parent) {
    // The stack keeps clear of the focused control, wherever the focus goes;
    // after the event, since the focus also moves while widgets are deleted.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!views_.empty()) QMetaObject::invokeMethod(this, &Toaster::layoutToasts, Qt::QueuedConnection);
    });
}

Toaster::~Toaster() {
    // The toasts go before the list that tracks them.
    const auto views = std::move(views_);
    views_.clear();
    for (const auto& view : views) delete view.data();
}

void Toaster::setChild(QWidget* child) { setFillingChild(this, child_, child); }

Toaster* Toaster::of(const QWidget* widget) { return nearestAncestor<Toaster>(widget); }

int Toaster::show(Toast toast) {
    const int id = nextId_++;
    auto* view = new ToastView(this, id, std::move(toast));
    views_.emplace_back(view);
    auto shown = toasts();
    if (static_cast<int>(shown.size()) > kMaxToasts) shown.front()->close();
    layoutToasts();
    view->raise();
    view->QWidget::show();
    return id;
}

void Toaster::dismiss(int id) {
    for (const auto& view : views_) {
        if (view && view->id() == id) view->close();
    }
}

std::vector<ToastView*> Toaster::toasts() const {
    std::vector<ToastView*> shown;
    for (const auto& view : views_) {
        if (view && !view->isClosing()) shown.push_back(view.data());
    }
    return shown;
}

void Toaster::removed(ToastView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    layoutToasts();
}

QRect Toaster::contentArea() const {
    QWidget* anchor = nullptr;
    for (auto it = views_.rbegin(); it != views_.rend() && !anchor; ++it) {
        if (*it && (*it)->toast().anchor && (*it)->toast().anchor->isVisible()) anchor = (*it)->toast().anchor;
    }
    if (!anchor || (anchor != this && !isAncestorOf(anchor) && anchor->window() != window())) return rect();
    QRect area(anchor->mapTo(window(), QPoint(0, 0)), anchor->size());
    area.moveTopLeft(mapFrom(window(), area.topLeft()));
    // A header along the page's top edge is not content.
    for (const PageHeader* header : anchor->findChildren<PageHeader*>()) {
        if (!header->isVisible()) continue;
        const QRect box(mapFrom(header->window(), header->mapTo(header->window(), QPoint(0, 0))), header->size());
        if (std::abs(box.top() - area.top()) <= 4 && box.bottom() < area.bottom()) area.setTop(box.bottom() + 1);
    }
    area = area.intersected(rect());
    return area.isEmpty() ? rect() : area;
}

void Toaster::layoutToasts() {
    const QRect area = contentArea();
    const int width = std::min(kWidth, std::max(0, this->width() - 2 * kMargin));
    std::vector<std::pair<ToastView*, int>> stack;
    int total = 0;
    for (const auto& view : views_) {
        if (!view) continue;
        const int height = view->heightForWidth(width) > 0 ? view->heightForWidth(width) : view->sizeHint().height();
        total += (stack.empty() ? 0 : kGap) + height;
        stack.emplace_back(view.data(), height);
    }
    if (stack.empty()) return;
    const int left = std::clamp(area.center().x() - width / 2, kMargin, std::max(kMargin, this->width() - kMargin - width));
    int top = area.top() + kMargin;
    // Clear of the focused control: below it, else above it.
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr;
        focused && focused->isVisible() && isAncestorOf(focused) && !ToastView::isInToast(focused)) {
        const QRect control(mapFrom(window(), focused->mapTo(window(), QPoint(0, 0))), focused->size());
        const QRect box(left, top, width, total);
        if (box.intersects(control)) {
            top = control.bottom() + 1 + kGap;
            if (top + total > height() - kMargin) top = control.top() - kGap - total;
        }
    }
    top = std::clamp(top, kMargin, std::max(kMargin, height() - kMargin - total));
    for (const auto& [view, height] : stack) {
        view->setGeometry(left, top, width, height);
        top += height + kGap;
    }
}

void Toaster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
    layoutToasts();
}

ToastView::ToastView(Toaster* toaster, int id, Toast toast)
    : Themed<QWidget>(toaster),
      toaster_(toaster),
      id_(id),
      toast_(std::move(toast)),
      presence_([this](double value) { fade_->setOpacity(value); },
                [this] {
                    if (!closing_) return;
                    if (toaster_) toaster_->removed(this);
                    hide();
                    deleteLater();
                }) {
    const bool destructive = toast_.variant == ToastVariant::destructive;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    if (!toast_.icon.isEmpty()) {
        auto* icon = new IconView(toast_.icon, 18, this);
        if (toast_.iconColor.isValid()) icon->setColor(toast_.iconColor);
        else if (destructive) icon->setColor(theme().colors.destructiveForeground);
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const ColorRole textRole = destructive ? ColorRole::destructiveForeground : ColorRole::popoverForeground;
    auto* title = new Label(toast_.title, TextRole::label, textRole, this);
    title->setWordWrap(true);
    texts->addWidget(title);
    if (!toast_.description.isEmpty()) {
        auto* description = new Label(toast_.description, TextRole::bodySmall,
                                      destructive ? ColorRole::destructiveForeground : ColorRole::mutedForeground, this);
        description->setWordWrap(true);
        texts->addWidget(description);
    }
    row->addLayout(texts, 1);
    if (!toast_.actionLabel.isEmpty()) {
        auto* action = new Button(toast_.actionLabel, ButtonVariant::outline, this);
        action->setSize(ButtonSize::small);
        connect(action, &QAbstractButton::clicked, this, [this] {
            if (toast_.action) toast_.action();
            close();
        });
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    fade_ = new QGraphicsOpacityEffect(this);
    fade_->setOpacity(0);
    setGraphicsEffect(fade_);
    presence_.animateTo(1, milliseconds(200), Curve::easeOut);
    if (toast_.duration > milliseconds(0)) timeout_.start(toast_.duration, [this] { close(); });
}

bool ToastView::isInToast(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (qobject_cast<const ToastView*>(at)) return true;
    }
    return false;
}

ToastView::~ToastView() {
    if (toaster_ && !closing_) toaster_->removed(this);
}

void ToastView::close() {
    if (closing_) return;
    closing_ = true;
    timeout_.cancel();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presence_.animateTo(0, milliseconds(200), Curve::easeOut);
}

void ToastView::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    const bool destructive = toast_.variant == ToastVariant::destructive;
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), destructive ? theme.colors.destructive : theme.colors.popover,
                 destructive ? theme.colors.destructive : theme.colors.border, theme.metrics.borderWidth,
                 theme.metrics.radius);
}

}  // namespace platform::ui
