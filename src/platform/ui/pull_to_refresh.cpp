/*
 * Watches the wheel and mouse events of a scroll area's viewport, turns them into a pull distance,
 * and starts the refresh once that distance is long enough. Pulls and shortcuts meet in
 * triggerRefresh(), where refreshing_ lets one task run at a time. The task runs detached from the
 * caller, and its end, by success or exception, hides the indicator and emits refreshFinished.
 */
#include "platform/ui/pull_to_refresh.h"

#include "platform/async/unawaited.h"
#include "platform/ui/progress_spinner.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace platform::ui {

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, Refresh refresh, QWidget* parent)
    : Themed(parent), area_(area), refresh_(std::move(refresh)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The spinner is made without a parent; adding it to the layout below makes it a child of this
    // widget.
    indicator_ = new ProgressSpinner(SpinnerSize::medium);
    indicator_->setObjectName(QStringLiteral("pull-to-refresh-indicator"));
    indicator_->setVisible(false);
    column->addWidget(indicator_, 0, Qt::AlignHCenter);
    column->addWidget(area_, 1);
    // Wheel and mouse events go to the viewport rather than to the scroll area itself, so the
    // filter has to sit there.
    area_->viewport()->installEventFilter(this);
    for (const auto& keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PullToRefresh::triggerRefresh);
    }
}

bool PullToRefresh::atTop() const {
    const auto* bar = area_->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

// Wheel events pass a running total, drags the whole distance since the press. With wheel notches
// of 30 the total goes 30, 60, 90; the third reaches 64, clears the total and triggers.
void PullToRefresh::pulled(double distance) {
    pull_ = distance;
    if (pull_ >= kPullDistance) {
        pull_ = 0;
        triggerRefresh();
    }
}

void PullToRefresh::triggerRefresh() {
    if (refreshing_ || !refresh_) return;
    refreshing_ = true;
    indicator_->setVisible(true);
    // The lambda captures nothing and takes its state as parameters, because a coroutine keeps its
    // parameters in its own frame while captures would die with this function's lambda. The
    // QPointer turns null if the widget is destroyed during the wait.
    auto run = [](QPointer<PullToRefresh> self, QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            if (self) {
                self->refreshing_ = false;
                self->indicator_->setVisible(false);
                emit self->refreshFinished();
            }
            // Thrown on after the state is reset, so the failure still reaches the detached
            // runner.
            throw;
        }
        if (!self) co_return;
        self->refreshing_ = false;
        self->indicator_->setVisible(false);
        emit self->refreshFinished();
    };
    async::startDetached(run(this, refresh_()), QStringLiteral("PullToRefresh"));
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport()) {
        switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Touchpads usually give pixels; a plain wheel gives angles, where a notch of 120 / 4
            // counts as 30 pixels.
            const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
            if (delta.y() > 0 && atTop()) {
                pulled(pull_ + delta.y());
                // Consumed, so the area does not also scroll on an upward turn at the top.
                return true;
            }
            if (delta.y() < 0) pull_ = 0;
            break;
        }
        case QEvent::MouseButtonPress:
            // Only a press made at the top can become a pull. The press is passed on, so the
            // content still receives it.
            dragging_ = atTop();
            dragStartY_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
            break;
        case QEvent::MouseMove:
            if (dragging_) {
                const double down = static_cast<QMouseEvent*>(event)->globalPosition().y() - dragStartY_;
                if (down > 0 && atTop()) pulled(down);
            }
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            pull_ = 0;
            break;
        default:
            break;
        }
    }
    return Themed::eventFilter(watched, event);
}

}  // namespace platform::ui
