/*
 * Hands the child to the single-child base and ties a version gate refresh to the resume watcher.
 * The captured container must outlive this widget.
 */
#include "app/shell/app_resume_watcher.h"

#include "app/version/resume_watcher.h"
#include "app/version/version_gate_provider.h"
#include "platform/state/container.h"


namespace app::shell {

AppResumeWatcher::AppResumeWatcher(platform::state::Container& container, QWidget* child, QWidget* parent)
    : SingleChildWidget(parent) {
    setChild(child);
    watcher_ = new app::version::ResumeWatcher([&container] { app::version::startVersionGateRefresh(container); }, this);
}

}  // namespace app::shell
