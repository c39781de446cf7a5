/*
 * Keeps a widget's mark in the registry of its closest enclosing scope by filtering events on the
 * whole parent chain and searching it again after a reparenting.
 */
#include "platform/ui/interactive_region.h"

#include <QEvent>

namespace platform::ui {

InteractiveRegion::InteractiveRegion(QWidget* widget, RegionKind kind, QString key)
    : QObject(widget), widget_(widget), key_(std::move(key)), mark_(kind) {
    refresh();
}

void InteractiveRegion::setKey(QString key) {
    key_ = std::move(key);
    refresh();
}

void InteractiveRegion::refresh() {
    InteractiveRegionScope* nearest = nullptr;
    // The walk starts at the parent, so a widget that is itself a scope registers in the one above
    // it.
    for (QWidget* w = widget_ ? widget_->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<InteractiveRegionScope*>(w)) {
            nearest = scope;
            break;
        }
    }
    mark_.update(nearest ? &nearest->registry() : nullptr, key_);
    watchAncestors();
}

void InteractiveRegion::watchAncestors() {
    // A move of the widget or of any view above it can bring another scope.
    for (const auto& w : watched_) {
        // An ancestor destroyed since the last walk has left a null pointer here.
        if (w) w->removeEventFilter(this);
    }
    watched_.clear();
    for (QWidget* w = widget_; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.emplace_back(w);
    }
}

bool InteractiveRegion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange) refresh();
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
