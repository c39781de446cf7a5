#pragma once

#include <QObject>

namespace platform::rpc {

// Tells the client whether the network can be reached and when that
// changes.
class ConnectivityMonitor : public QObject {
    Q_OBJECT

public:
    explicit ConnectivityMonitor(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] bool isReachable() const { return reachable_; }

signals:
    void reachabilityChanged(bool reachable);

protected:
    // Records the new state and tells the listeners when it changed.
    void setReachable(bool reachable);

private:
    bool reachable_ = true;
};

// The platform's monitor, over QNetworkInformation. Where no backend loads
// (a headless machine, a container) it counts the network as reachable, so
// that calls are simply tried; an unknown reachability counts the same.
class NetworkInformationMonitor final : public ConnectivityMonitor {
    Q_OBJECT

public:
    // Loading the backend opens plugins and the system bus, milliseconds
    // that start-up's first window should not wait for: `afterNextFrame`
    // loads it once the next frame is painted, and until then the network
    // counts as reachable, as with an unknown reachability.
    enum class BackendLoad { now, afterNextFrame };

    explicit NetworkInformationMonitor(BackendLoad load = BackendLoad::now, QObject* parent = nullptr);

    [[nodiscard]] bool hasBackend() const { return hasBackend_; }

private:
    void loadBackend();

    bool hasBackend_ = false;
};

}  // namespace platform::rpc
