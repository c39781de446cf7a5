#include "platform/rpc/connectivity_monitor.h"

#include <QNetworkInformation>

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

NetworkInformationMonitor::NetworkInformationMonitor(QObject* parent) : ConnectivityMonitor(parent) {
    hasBackend_ = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (!hasBackend_) return;
    auto* information = QNetworkInformation::instance();
    setReachable(counts(information->reachability()));
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { setReachable(counts(reachability)); });
}

}  // namespace platform::rpc
