#include "app/shell/app_resume_watcher.h"

#include "app/version/resume_watcher.h"
#include "app/version/version_gate_provider.h"
#include "platform/state/container.h"

#include <QResizeEvent>

namespace app::shell {

AppResumeWatcher::AppResumeWatcher(platform::state::Container& container, QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    if (child_) child_->setParent(this);
    watcher_ = new app::version::ResumeWatcher([&container] { app::version::startVersionGateRefresh(container); }, this);
}

void AppResumeWatcher::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
}

}  // namespace app::shell
