/*
 * Keeps one process-wide flag and lets coroutines wait for it to turn false.
 */
#include "app/shared_views/first_use_manifesto.h"

#include <qcoro/qcorosignal.h>

namespace app::shared_views {

FirstUseManifesto& FirstUseManifesto::instance() {
    // Allocated and not deleted, so it is not torn down with the other statics at exit.
    static FirstUseManifesto* manifesto = new FirstUseManifesto();
    return *manifesto;
}

void FirstUseManifesto::setVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    emit visibleChanged(visible);
}

bool firstUseManifestoVisible() { return FirstUseManifesto::instance().visible(); }

void setFirstUseManifestoVisible(bool visible) { FirstUseManifesto::instance().setVisible(visible); }

QCoro::Task<> waitForFirstUseManifestoClosed() {
    auto& manifesto = FirstUseManifesto::instance();
    // Tested again after each signal, since another listener may have shown the dialog again.
    while (manifesto.visible()) {
        co_await qCoro(&manifesto, &FirstUseManifesto::visibleChanged);
    }
}

}  // namespace app::shared_views
