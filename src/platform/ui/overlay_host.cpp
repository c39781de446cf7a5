#include "platform/ui/overlay_host.h"

#include "platform/ui/surface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace platform::ui {

namespace {

// Runs `relayout` whenever the watched widget's layout asks for a new size.
class LayoutRequestFilter final : public QObject {
public:
    LayoutRequestFilter(QObject* parent, std::function<void()> relayout)
        : QObject(parent), relayout_(std::move(relayout)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::LayoutRequest) relayout_();
        return false;
    }

private:
    std::function<void()> relayout_;
};

}  // namespace

OverlayHost::OverlayHost(QWidget* parent) : Themed<QWidget>(parent) {}

OverlayHost::~OverlayHost() {
    // Routes end first, so that their awaiting callers hear of it while the
    // page they were opened from still exists.
    const auto routes = routes_;
    routes_.clear();
    for (const auto& route : routes) delete route.data();
}

void OverlayHost::setChild(QWidget* child) { setFillingChild(this, child_, child); }

OverlayHost* OverlayHost::of(const QWidget* widget) { return nearestAncestor<OverlayHost>(widget); }

QWidget* overlayLayerFor(const QWidget* widget) {
    if (OverlayHost* host = OverlayHost::of(widget)) return host;
    return widget ? widget->window() : nullptr;
}

void OverlayHost::addFloating(QWidget* overlay) {
    overlay->setParent(this);
    overlay->raise();
    overlay->show();
}

std::vector<ModalRoute*> OverlayHost::modalRoutes() const {
    std::vector<ModalRoute*> routes;
    for (const auto& route : routes_) {
        if (route) routes.push_back(route.data());
    }
    return routes;
}

ModalRoute* OverlayHost::topModal() const {
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (*it && !(*it)->isClosing()) return it->data();
    }
    return nullptr;
}

bool OverlayHost::maybePop() {
    ModalRoute* top = topModal();
    if (!top || !top->options().escapeCloses) return false;
    top->close();
    return true;
}

void OverlayHost::attach(ModalRoute* route) {
    routes_.emplace_back(route);
    route->setGeometry(rect());
    route->raise();
    route->show();
    emit modalRoutesChanged();
}

void OverlayHost::detach(ModalRoute* route) {
    const auto it = std::find(routes_.begin(), routes_.end(), route);
    if (it == routes_.end()) return;
    routes_.erase(it);
    emit modalRoutesChanged();
}

void OverlayHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
    for (const auto& route : routes_) {
        if (route) route->setGeometry(rect());
    }
}

ModalRoute::ModalRoute(OverlayHost* host, QWidget* content, ModalOptions options)
    : Themed<QWidget>(host),
      host_(host),
      content_(content),
      options_(options),
      presence_(
          [this](double opacity) {
              if (fade_) fade_->setOpacity(opacity);
              layoutContent();
              update();
          },
          [this] {
              if (closing_) {
                  finish();
              } else if (fade_) {
                  // Fully shown: drawing through the effect is no longer needed.
                  content_->setGraphicsEffect(nullptr);
                  fade_ = nullptr;
              }
          }) {
    static std::uint64_t opened = 0;
    openedAt_ = ++opened;
    setFocusPolicy(Qt::StrongFocus);
    focusBefore_ = QApplication::focusWidget();
    content_->setParent(this);
    if (options_.placement == ModalPlacement::centre) {
        fade_ = new QGraphicsOpacityEffect(content_);
        fade_->setOpacity(0);
        content_->setGraphicsEffect(fade_);
    }
    host->attach(this);
    content_->show();
    // Content whose size hint changes (an error line that appears) is laid
    // out again, instead of being squeezed into its first size.
    content_->installEventFilter(new LayoutRequestFilter(content_, [route = QPointer<ModalRoute>(this)] {
        if (route) route->layoutContent();
    }));
    layoutContent();

    focusFirstControl();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now) return keepFocusInside(now);
        // A focused control of the route deleted leaves no focus at all:
        // once its deletion is over, the keyboard comes back inside.
        if (old && isAncestorOf(old))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!closing_ && !QApplication::focusWidget() && isActiveWindow()) focusFirstControl();
                },
                Qt::QueuedConnection);
    });

    presence_.animateTo(1, options_.transition, options_.curve);
}

bool ModalRoute::takesTab(const QWidget* widget) const {
    return widget != this && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(this) &&
           widget->isEnabled() && isAncestorOf(widget);
}

void ModalRoute::focusFirstControl() {
    // The first control of the content that takes the keyboard, unless that
    // is a button and the content marks its main choice: then the last
    // marked one.
    QWidget* first = nullptr;
    QWidget* marked = nullptr;
    for (QWidget* w : content_->findChildren<QWidget*>()) {
        if (!takesTab(w)) continue;
        if (!first) first = w;
        if (w->property(kModalDefaultFocus).toBool()) marked = w;
    }
    if (marked && qobject_cast<QAbstractButton*>(first)) first = marked;
    (first ? first : static_cast<QWidget*>(this))->setFocus(Qt::OtherFocusReason);
}

void ModalRoute::keepFocusInside(QWidget* focused) {
    // Popups and other windows have their own keyboard; a route opened later
    // (in this host or another of the window) holds it instead of this one.
    if (closing_ || !focused || focused->window() != window() || focused == this || isAncestorOf(focused)) return;
    for (const auto* route : window()->findChildren<ModalRoute*>())
        if (route != this && !route->isClosing() && route->openedAt_ > openedAt_) return;
    if (ModalRoute::of(focused) != nullptr) return;
    focusFirstControl();
}

bool ModalRoute::focusNextPrevChild(bool next) {
    QWidget* const start = QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())
                               ? QApplication::focusWidget()
                               : this;
    // The focus chain is a ring through the whole window: the next control
    // of this route along it, or the keyboard stays where it is.
    for (QWidget* w = start;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return true;
        if (takesTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

ModalRoute::~ModalRoute() {
    if (host_) host_->detach(this);
    if (!outcome_->done.isComplete()) outcome_->done.complete();
}

ModalRoute* ModalRoute::of(const QWidget* widget) { return nearestAncestor<ModalRoute>(widget); }

void ModalRoute::close(QVariant value) {
    if (closing_) return;
    closing_ = true;
    outcome_->value = std::move(value);
    // Input stops reaching the route at once; only the picture fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    content_->setEnabled(false);
    if (focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
    emit closing(outcome_->value);
    if (options_.placement == ModalPlacement::centre && !fade_) {
        fade_ = new QGraphicsOpacityEffect(content_);
        fade_->setOpacity(presence_.value());
        content_->setGraphicsEffect(fade_);
    }
    // With no transition the finish runs at once, inside this call.
    presence_.animateTo(0, options_.transition, options_.curve);
}

void ModalRoute::finish() {
    if (host_) host_->detach(this);
    host_ = nullptr;
    hide();
    outcome_->done.complete();
    emit closed(outcome_->value);
    deleteLater();
}

QRect ModalRoute::contentGeometry() const { return content_->geometry(); }

void ModalRoute::layoutContent() {
    const QRect area = rect();
    const double t = presence_.value();
    const QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint());
    const QSize maxSize = content_->maximumSize();
    switch (options_.placement) {
    case ModalPlacement::centre: {
        const int margin = options_.margin;
        const int width = std::min({std::max(hint.width(), content_->minimumWidth()), maxSize.width(),
                                    std::max(0, area.width() - 2 * margin)});
        const int wanted = content_->hasHeightForWidth() ? content_->heightForWidth(width) : hint.height();
        const int height = std::min({std::max(wanted, content_->minimumHeight()), maxSize.height(),
                                     std::max(0, area.height() - 2 * margin)});
        QRect box(0, 0, width, height);
        box.moveCenter(area.center());
        content_->setGeometry(box);
        break;
    }
    case ModalPlacement::left:
    case ModalPlacement::right: {
        const int wanted = options_.sheetExtent > 0 ? options_.sheetExtent : hint.width();
        const int width = std::min(wanted, area.width());
        const int hidden = qRound((1 - t) * width);
        const int x = options_.placement == ModalPlacement::left ? -hidden : area.width() - width + hidden;
        content_->setGeometry(x, 0, width, area.height());
        break;
    }
    case ModalPlacement::top:
    case ModalPlacement::bottom: {
        const int wanted = options_.sheetExtent > 0
                               ? options_.sheetExtent
                               : (content_->hasHeightForWidth() ? content_->heightForWidth(area.width()) : hint.height());
        // Never shorter than the content allows, as a centred dialog.
        const int height = std::min(std::max(wanted, content_->minimumHeight()), area.height());
        const int hidden = qRound((1 - t) * height);
        const int y = options_.placement == ModalPlacement::top ? -hidden : area.height() - height + hidden;
        content_->setGeometry(0, y, area.width(), height);
        break;
    }
    }
}

void ModalRoute::paintEvent(QPaintEvent*) {
    QColor barrier = options_.barrierColor;
    if (!barrier.isValid()) barrier = withOpacity(QColor(Qt::black), theme().isDark() ? 0.6 : 0.5);
    barrier.setAlphaF(barrier.alphaF() * static_cast<float>(presence_.value()));
    QPainter painter(this);
    painter.fillRect(rect(), barrier);
}

void ModalRoute::mousePressEvent(QMouseEvent* event) {
    // Presses inside the content that no control took end up here too.
    event->accept();
    if (closing_ || content_->geometry().contains(event->position().toPoint())) return;
    if (options_.barrierDismissible) close();
}

void ModalRoute::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt makes the second press of a double click a double-click event. On
    // the barrier it is the second half of the click that opened this
    // route (its first press already closed any route it fell on), so it
    // must not close what the first half just opened.
    event->accept();
}

void ModalRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (options_.escapeCloses) close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalRoute::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

}  // namespace platform::ui
