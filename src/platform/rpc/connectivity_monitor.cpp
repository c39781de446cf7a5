#include "platform/rpc/connectivity_monitor.h"

#include "platform/async/frame_scheduler.h"

#include <QNetworkInformation>
#include <QPointer>

namespace platform::rpc {

void ConnectivityMonitor::setReachable(bool reachable) {
    if (reachable == reachable_) return;
    reachable_ = reachable;
    emit reachabilityChanged(reachable);
}

namespace {

bool counts(QNetworkInformation::Reachability reachability) {
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace

NetworkInformationMonitor::NetworkInformationMonitor(BackendLoad load, QObject* parent) : ConnectivityMonitor(parent) {
    if (load == BackendLoad::now) {
        loadBackend();
        return;
    }
    platform::async::addPostFrameCallback([self = QPointer<NetworkInformationMonitor>(this)] {
        if (self) self->loadBackend();
    });
}

void NetworkInformationMonitor::loadBackend() {
    hasBackend_ = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (!hasBackend_) return;
    auto* information = QNetworkInformation::instance();
    setReachable(counts(information->reachability()));
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { setReachable(counts(reachability)); });
}

}  // namespace platform::rpc
