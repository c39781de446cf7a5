#pragma once

#include <QObject>

#include <functional>

namespace app::version {

// Calls `onResumed` each time the application becomes active again, the
// desktop's form of returning to the foreground. The gate's refresh is
// started from it without being awaited.
class ResumeWatcher : public QObject {
    Q_OBJECT

public:
    explicit ResumeWatcher(std::function<void()> onResumed, QObject* parent = nullptr);

    // The lifecycle change as the application reports it; public so that a
    // test can drive it without a window system.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    std::function<void()> onResumed_;
    Qt::ApplicationState last_ = Qt::ApplicationActive;
};

}  // namespace app::version
