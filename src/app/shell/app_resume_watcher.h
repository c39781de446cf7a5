#pragma once

#include <QWidget>

namespace platform::state {
class Container;
}

namespace app::version {
class ResumeWatcher;
}

namespace app::shell {

// Shows its child unchanged and starts the version gate's refresh, without
// waiting for it, each time the application returns to the foreground.
class AppResumeWatcher : public QWidget {
    Q_OBJECT

public:
    AppResumeWatcher(platform::state::Container& container, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] app::version::ResumeWatcher* lifecycle() const { return watcher_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    app::version::ResumeWatcher* watcher_;
};

}  // namespace app::shell
