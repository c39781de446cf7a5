#include "app/version/resume_watcher.h"

#include <QGuiApplication>

namespace app::version {

ResumeWatcher::ResumeWatcher(std::function<void()> onResumed, QObject* parent)
    : QObject(parent), onResumed_(std::move(onResumed)) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        last_ = QGuiApplication::applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, &ResumeWatcher::applicationStateChanged);
    }
}

void ResumeWatcher::applicationStateChanged(Qt::ApplicationState state) {
    // Only a change into the active state counts; repeated reports of it
    // (focus moving between our own windows) are not a return.
    const bool resumed = state == Qt::ApplicationActive && last_ != Qt::ApplicationActive;
    last_ = state;
    if (resumed && onResumed_) onResumed_();
}

}  // namespace app::version
