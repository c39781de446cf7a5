#pragma once

#include <QObject>

namespace platform::router {

// A change notifier without state: whoever holds it calls notifyListeners()
// when something the redirect reads has changed, and the router runs the
// redirect again for its current location.
class RefreshListenable : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};

}  // namespace platform::router
