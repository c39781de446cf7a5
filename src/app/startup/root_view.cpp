#include "app/startup/root_view.h"

#include "app/state/root_container_holder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace app::startup {

namespace {
RootViewFactory& factory() {
    static RootViewFactory registered;
    return registered;
}
}  // namespace

void setRootViewFactory(RootViewFactory next) { factory() = std::move(next); }

bool hasRootViewFactory() { return static_cast<bool>(factory()); }

std::unique_ptr<QWidget> makeRootView(app::state::RootContainerHolder& holder) {
    if (factory()) return factory()(holder);
    return std::make_unique<BareRootWindow>(holder);
}

BareRootWindow::BareRootWindow(app::state::RootContainerHolder& holder) : holder_(holder) {
    setWindowTitle(QStringLiteral("题谱"));
    resize(1280, 800);
    setLayout(new QVBoxLayout);
    listenerId_ = holder_.addListener([this](platform::state::Container&) { rebuild(); });
    // The hook is held outside this object, so it checks a QPointer instead of trusting a captured
    // this.
    platform::async::setRepaintRequestHook([self = QPointer<BareRootWindow>(this)] {
        if (self) self->update();
    });
    rebuild();
}

BareRootWindow::~BareRootWindow() {
    listenerId_.close();
    platform::async::setRepaintRequestHook({});
}

void BareRootWindow::rebuild() {
    // Deleting the label also takes it out of the layout; on the first call content_ is null and
    // nothing happens.
    delete content_;
    auto* label = new QLabel(QStringLiteral("题谱"), this);
    label->setAlignment(Qt::AlignCenter);
    content_ = label;
    layout()->addWidget(content_);
    ++rebuilds_;
}

void BareRootWindow::paintEvent(QPaintEvent* event) {
    // The painter is a temporary, so painting has ended before the callbacks are queued.
    QPainter(this).fillRect(event->rect(), palette().window());
    // After the frame is on screen, not inside the paint.
    platform::async::scheduleMicrotask([] { platform::async::runPostFrameCallbacks(); });
}

}  // namespace app::startup
